// The guest account: registration with a random guest number and secret, and the login with
// the credentials kept in the record.

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/BackendError.h"
#include "online/GuestRegistration.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"

namespace vantor {

// A non-zero code means that the record already holds a registered guest, so the same account is
// used again. With code 0 a new one is registered first.
void LoginManager::Login1() {
    show("waitUI", true);
    setKind(kGuestLogin);
    if (DataController::Instance().gameData().code != 0) {
        PlayerLogin();
    } else {
        PlayerRegister();
    }
}

void LoginManager::PlayerRegister() {
    // A number whose registration got no reply goes again as it was: its account may exist.
    if (!guest_ || !guest_->sentBefore) {
        guest_.reset();
        if (!drawGuest()) return;
    }
    registerGuest();
}

bool LoginManager::drawGuest() {
    const int drawn = guest_ ? guest_->numbersDrawn : 0;
    std::string secret;
    try {
        secret = guestSecret(secureRandomBytes);
    } catch (const std::exception& e) {
        Log::error(e.what());
        guest_.reset();
        showError();
        return false;
    }
    randomno = engine().random().range(kGuestNumberMin, kGuestNumberEnd);
    guest_ = PendingGuest{randomno, std::move(secret), drawn + 1, false};
    return true;
}

void LoginManager::registerGuest() {
    const BackendCredentials guest =
        guestCredentials(guest_->number, guest_->secret, Settings::current());
    RandomID = guest.email;
    RandomPW = guest.password;
    RandomName = guest.username;
    request(
        "RegisterPlayFabUser",
        {{"Email", RandomID}, {"Password", RandomPW}, {"Username", RandomName}},
        [this, guest](const nlohmann::json&) { keepGuest(guest); },
        [this, guest](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            if (!guest_) return showError();  // a later start took over
            goOnWithGuest(guest,
                          guests::afterRegistration(guests::answerOf(error), guest_->numbersDrawn,
                                                    guest_->sentBefore));
        });
}

// The number is taken, but an earlier registration of it got no reply: the account is ours
// exactly when our secret opens it.
void LoginManager::checkOwnGuest(const BackendCredentials& guest) {
    request(
        "LoginWithEmailAddress", {{"Email", guest.email}, {"Password", guest.password}},
        [this, guest](const nlohmann::json&) {
            Log::info("guest account of an unanswered registration found");
            keepGuest(guest);
        },
        [this, guest](const BackendError& error) {
            Log::info(error.GenerateErrorReport());
            if (!guest_) return showError();
            goOnWithGuest(guest,
                          guests::afterOwnCheck(guests::answerOf(error), guest_->numbersDrawn));
        });
}

void LoginManager::goOnWithGuest(const BackendCredentials& guest, guests::Next next) {
    switch (next) {
        case guests::Next::Keep:
            keepGuest(guest);
            return;
        case guests::Next::DrawAgain:
            Log::info("guest number " + guest.username + " is taken: drawing another");
            if (drawGuest()) registerGuest();
            return;
        case guests::Next::CheckOwn:
            checkOwnGuest(guest);
            return;
        case guests::Next::RetrySame:
            guest_->sentBefore = true;
            showError();
            return;
        case guests::Next::GiveUp:
            guest_.reset();
            showError();
            return;
    }
}

void LoginManager::keepGuest(const BackendCredentials& guest) {
    guest_.reset();
    GameData& data = DataController::Instance().gameData();
    data.playerId = guest.email;
    data.playerPw = guest.password;
    data.playerName = guest.username;
    data.code = 1;
    // The secret cannot be made again: keep it before anything else can go wrong.
    DataController::Instance().SaveGameData();
    handBack("PlayerLogin");
}

void LoginManager::RePlayerRegister() {
    PlayerRegister();
}

void LoginManager::PlayerLogin() {
    const GameData& data = DataController::Instance().gameData();
    RandomID = data.playerId;
    RandomPW = data.playerPw;
    RandomName = data.playerName;
    request(
        "LoginWithEmailAddress", {{"Email", data.playerId}, {"Password", data.playerPw}},
        [](const nlohmann::json&) {
            Log::info("손님로그인");
            if (ChangeScene::instance) ChangeScene::instance->InFade();
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            show("waitUI", false);
            // The server answered that the account is not there (a server that was reset):
            // retrying can never help, a new guest can.
            if (error.error == "AccountNotFound") {
                show("GuestGoneUI", true);
                return;
            }
            showError();
        });
}

void LoginManager::NewGuest() {
    show("GuestGoneUI", false);
    show("waitUI", true);
    setKind(kGuestLogin);
    DataController::Instance().gameData().code = 0;
    PlayerRegister();
}

}  // namespace vantor
