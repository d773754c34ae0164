// The display name of a linked player, the profile the menu shows, and the first-start note.

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "online/AccountFollowers.h"
#include "online/BackendError.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "online/NameRefusal.h"

namespace vantor {
namespace {

// Asks for the display name in the profile reply. NickChk and GetPlayerProfile send this same body
// and read the answer through profileText.
const nlohmann::json kShowDisplayName = {{"ProfileConstraints", {{"ShowDisplayName", true}}}};

// Reads one text out of the reply's PlayerProfile. A missing profile, one that is no object, a
// missing key and a value that is no string (null, for instance) all give "", so callers have one
// case for "no value".
std::string profileText(const nlohmann::json& data, const char* key) {
    const auto profile = data.find("PlayerProfile");
    if (profile == data.end() || !profile->is_object()) return {};
    const auto value = profile->find(key);
    return value != profile->end() && value->is_string() ? value->get<std::string>()
                                                         : std::string();
}

}  // namespace

void LoginManager::NickChk() {
    request(
        "GetPlayerProfile", kShowDisplayName,
        [this](const nlohmann::json& data) {
            if (profileText(data, "DisplayName").empty()) {
                show("waitUI", false);
                showForTyping("NickNameUI", "inputDisplay");
            } else if (ChangeScene::instance) {
                ChangeScene::instance->InFade();
            }
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            // Not left waiting on a check that has failed: the start button tries again.
            showError();
        });
}

void LoginManager::DisplaynameSet() {
    displayname = fieldText("inputDisplay");
    DataController::Instance().gameData().DisplayName = displayname;
    // From the menu's profile box the account exists with all it has earned: only the name
    // changes. A new account, on the title screen, goes on to its statistics and keys.
    const bool rename = inScene("menu");
    request(
        "UpdateUserTitleDisplayName", {{"DisplayName", displayname}},
        [this, rename](const nlohmann::json&) {
            if (rename) {
                show("waitUI", false);
                show("NickNameUI", false);
                myname = displayname;
                setText("displaynameTxt", displayname);
                return;
            }
            show("waitUI", true);
            if (RecordsLoader::current) RecordsLoader::current->SetStat();
            handBack("NickChk");
        },
        [this](const BackendError& error) {
            Log::info(error.GenerateErrorReport());
            // The name panel stays, so another name can be tried; the error says why.
            setObjectTextKey(engine(), "NickErrorUIBody", nameRefusalKey(error, displayname));
            show("NickErrorUI", true);
        });
}

// Registers a linked account under the typed name. For a guest or with no account kind chosen, the
// name is stored and nothing is sent.
void LoginManager::PlayFabRegister() {
    displayname = fieldText("inputDisplay");
    DataController::Instance().gameData().DisplayName = displayname;
    if (login == kGoogleLogin || login == kFacebookLogin) linkedRegister(login);
}

// Judges by the label on screen and asks no backend. A missing object or Text counts as nothing to
// ask for; only an existing, empty text opens the name panel.
void LoginManager::nameChk() {
    GameObject* o = object("displaynameTxt");
    Text* shown = o ? o->getComponentInChildren<Text>() : nullptr;
    if (shown && shown->text.empty()) showForTyping("NickNameUI", "inputDisplay");
}

void LoginManager::GetPlayerProfile() {
    if (!loggedIn()) return;
    request(
        "GetPlayerProfile", kShowDisplayName,
        [this](const nlohmann::json& data) {
            setText("PlayerIdTxt", profileText(data, "PlayerId"));
            // A guest's word follows a later language switch; a name is no text of the table.
            if (login == kGuestLogin) {
                setObjectTextKey(engine(), "displaynameTxt", "rank_guest");
                setText("displaynameTxt",
                        engine().prefs().getInt("Lang", 0) != 0 ? "손님" : "Guest");
            } else {
                myname = profileText(data, "DisplayName");
                setObjectTextKey(engine(), "displaynameTxt", "");
                setText("displaynameTxt", myname);
            }
        },
        [](const BackendError& error) { Log::info(error.GenerateErrorReport()); });
}

void LoginManager::GetStart() {
    request("UpdateUserData", {{"Data", {{"getstart", "1"}}}}, nullptr, nullptr);
}

void LoginManager::SaveKey() {
    GameData& data = DataController::Instance().gameData();
    data.CHK = 1;
    // Google and Facebook texts have separate slots in the record, so remembering one keeps the
    // other. A guest has no texts to keep, only the tick.
    if (login == kGoogleLogin || login == kFacebookLogin) {
        emailText = fieldText("inputEmail");
        passText = fieldText("inputPass");
        (login == kGoogleLogin ? data.GGKeyEmail : data.FBKeyEmail) = emailText;
        (login == kGoogleLogin ? data.GGKeyPass : data.FBKeyPass) = passText;
    }
}

void LoginManager::DelKey() {
    // Not remembered any more: the passwords go from the record at once. The e-mail texts stay;
    // they are just no longer put into the fields.
    GameData& data = DataController::Instance().gameData();
    data.CHK = 0;
    data.GGKeyPass.clear();
    data.FBKeyPass.clear();
    DataController::Instance().SaveGameData();
}

void LoginManager::LoadKey() {
    GameData& data = DataController::Instance().gameData();
    // Any value but 1 means nothing is remembered: the tick is hidden and the input fields keep
    // what they hold.
    if (data.CHK != 1) {
        show("CHK", false);
        return;
    }
    show("CHK", true);
    if (login == kGoogleLogin || login == kFacebookLogin) {
        emailText = login == kGoogleLogin ? data.GGKeyEmail : data.FBKeyEmail;
        passText = login == kGoogleLogin ? data.GGKeyPass : data.FBKeyPass;
        setFieldText("inputEmail", emailText);
        setFieldText("inputPass", passText);
    }
    DataController::Instance().SaveGameData();
}

}  // namespace vantor
