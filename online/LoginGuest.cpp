// The guest account: registration with a random guest number and secret, and the login with
// the credentials kept in the record.

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/BackendError.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"

namespace vantor {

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
    randomno = engine().random().range(kGuestNumberMin, kGuestNumberEnd);
    std::string secret;
    try {
        secret = guestSecret(secureRandomBytes);
    } catch (const std::exception& e) {
        Log::error(e.what());
        showError();
        return;
    }
    const BackendCredentials guest = guestCredentials(randomno, secret, Settings::current());
    RandomID = guest.email;
    RandomPW = guest.password;
    RandomName = guest.username;
    request(
        "RegisterPlayFabUser",
        {{"Email", RandomID}, {"Password", RandomPW}, {"Username", RandomName}},
        [this](const nlohmann::json&) {
            GameData& data = DataController::Instance().gameData();
            data.playerId = RandomID;
            data.playerPw = RandomPW;
            data.playerName = RandomName;
            data.code = 1;
            // The secret cannot be made again: keep it before anything else can go wrong.
            DataController::Instance().SaveGameData();
            handBack("ScoreManager", "SetPlayerData", "PlayerLogin");
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            showError();
        });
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
