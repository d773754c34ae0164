#include "app/DataController.h"

#include <stdexcept>

#include "app/SaveFile.h"
#include "app/Settings.h"
#include "engine/Crypto.h"
#include "engine/Log.h"

namespace vantor {

std::unique_ptr<DataController> DataController::instance_;
std::string DataController::dataDirectory_;

DataController& DataController::Instance() {
    if (!instance_) {
        instance_ = std::make_unique<DataController>();
        instance_->start();
    }
    return *instance_;
}

void DataController::destroyInstance() {
    instance_.reset();
}
bool DataController::hasInstance() {
    return instance_ != nullptr;
}

void DataController::setDataDirectory(std::string path) {
    dataDirectory_ = std::move(path);
}
const std::string& DataController::dataDirectory() {
    return dataDirectory_;
}

std::string DataController::saveFilePath() {
    return dataDirectory_ + std::string(GameDataFileName);
}

void DataController::start() {
    LoadGameData();
}

GameData& DataController::gameData() {
    if (!gameData_) {
        LoadGameData();
        SaveGameData();
    }
    return *gameData_;
}

std::string DataController::KEY() {
    const std::string& passPhrase = Settings::current().PASSWORD;
    if (auto problem = Settings::passPhraseProblem(passPhrase))
        throw std::invalid_argument(*problem);
    return passPhrase.substr(0, 16);
}

std::string DataController::AESEncrypt128(std::string_view text) {
    const std::string key = KEY();
    return base64Encode(aes128CbcEncrypt(text, key, key));
}

std::optional<std::string> DataController::AESDecrypt128(std::string_view text) {
    auto cipher = base64Decode(text);
    if (!cipher) return std::nullopt;
    const std::string key = KEY();
    return aes128CbcDecrypt(*cipher, key, key);
}

void DataController::startWithDefaults() {
    gameData_ = GameData{};
    SaveGameData();
}

void DataController::LoadGameData() {
    const std::string path = saveFilePath();
    savingBlocked_ = false;
    FileRead file = readFile(path);
    if (file.outcome == ReadOutcome::Missing) {
        Log::info("새로운 파일 생성");
        startWithDefaults();
        return;
    }
    if (file.outcome == ReadOutcome::Failed) {
        Log::error("save file left untouched and saving disabled: " + file.error);
        gameData_ = GameData{};
        savingBlocked_ = true;
        return;
    }

    // The file is one line of Base64; forgive a line break an editor may have added.
    std::string_view text = file.content;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }

    std::string damage;
    GameDataParse parsed;
    auto cipher = base64Decode(text);
    std::optional<std::string> json;
    if (!cipher) {
        damage = "is not Base64 text";
    } else if (const std::string key = KEY(); !(json = aes128CbcDecrypt(*cipher, key, key))) {
        damage = "does not decrypt under this PASSWORD";
    } else if (parsed = gameDataFromJson(*json); !parsed.valid) {
        damage = "decrypts to " + parsed.error;
    }
    if (!damage.empty()) {
        std::string error;
        if (auto keptAt = moveAside(path, error)) {
            Log::error("save file " + damage + "; kept as " + *keptAt + ", starting with defaults");
            Log::info("새로운 파일 생성");
            startWithDefaults();
        } else {
            Log::error("save file " + damage + " and could not be kept aside (" + error +
                       "); starting with defaults, saving disabled");
            gameData_ = GameData{};
            savingBlocked_ = true;
        }
        return;
    }

    if (!parsed.missing.empty()) {
        Log::info("save file lacks " + std::to_string(parsed.missing.size()) +
                  " members; they take their defaults");
    }
    for (const std::string& name : parsed.wrongType) {
        Log::warning("save file member \"" + name + "\" has the wrong type; its default is used");
    }
    gameData_ = std::move(parsed.data);
    Log::info("불러오기 성공");
}

bool DataController::SaveGameData() {
    const GameData& data = gameData();
    if (savingBlocked_) {
        Log::error("save refused: the save file on disk could not be read and is kept as it is");
        return false;
    }
    const std::string path = saveFilePath();
    if (auto failure = replaceFileAtomically(path, AESEncrypt128(gameDataToJson(data)))) {
        Log::error("save failed: " + *failure);
        return false;
    }
    Log::info("저장 완료");
    return true;
}

}  // namespace vantor
