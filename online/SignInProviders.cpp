/*
 * Holds the process's current Google and Facebook providers, created on first access as ones that
 * refuse and replaced by install().
 */
#include "online/SignInProviders.h"

#include "online/ScriptedSignIn.h"

namespace vantor {
namespace {

// Nothing installed: providers that answer every sign-in with a refusal.
std::unique_ptr<GoogleSignIn> refusingGoogle() {
    auto google = std::make_unique<ScriptedGoogleSignIn>();
    // Refuses within the authenticate() call itself, so no caller is left waiting for an answer.
    google->autoAnswer = false;
    return google;
}

std::unique_ptr<FacebookSignIn> refusingFacebook() {
    auto facebook = std::make_unique<ScriptedFacebookSignIn>();
    facebook->autoAnswer = false;
    return facebook;
}

struct Providers {
    std::unique_ptr<GoogleSignIn> google = refusingGoogle();
    std::unique_ptr<FacebookSignIn> facebook = refusingFacebook();
};

Providers& providers() {
    static Providers p;
    return p;
}

}  // namespace

GoogleSignIn& SignInProviders::google() {
    return *providers().google;
}

FacebookSignIn& SignInProviders::facebook() {
    return *providers().facebook;
}

void SignInProviders::install(std::unique_ptr<GoogleSignIn> google,
                              std::unique_ptr<FacebookSignIn> facebook) {
    // A null argument keeps the provider in place, so one can be swapped alone. Replacing destroys
    // the old one, and references obtained earlier from google() or facebook() end with it.
    if (google) providers().google = std::move(google);
    if (facebook) providers().facebook = std::move(facebook);
}

void SignInProviders::reset() {
    providers() = Providers{};
}

}  // namespace vantor
