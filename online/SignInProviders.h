#pragma once
// Where the game finds its sign-in providers. They outlive scenes (a sign-in made on the title
// holds on the menu); main installs the desktop stand-ins, tests scripted ones. Until something
// is installed, both are scripted providers that refuse every sign-in.

#include <memory>

namespace vantor {

class FacebookSignIn;
class GoogleSignIn;

class SignInProviders {
public:
    static GoogleSignIn& google();
    static FacebookSignIn& facebook();
    static void install(std::unique_ptr<GoogleSignIn> google,
                        std::unique_ptr<FacebookSignIn> facebook);
    static void reset();
};

}  // namespace vantor
