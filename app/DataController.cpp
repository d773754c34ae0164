#include "app/DataController.h"

#include <filesystem>
#include <stdexcept>

#include "app/SaveFile.h"
#include "app/SaveLock.h"
#include "app/SaveText.h"
#include "app/Settings.h"
#include "engine/Crypto.h"
#include "engine/Log.h"

namespace vantor {

std::unique_ptr<DataController> DataController::instance_;
std::string DataController::dataDirectory_;
unsigned long DataController::instanceNumber_ = 0;

DataController& DataController::Instance() {
    if (!instance_) {
        instance_ = std::make_unique<DataController>();
        ++instanceNumber_;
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

namespace {

SaveProblem saveProblemOf(int errorNumber) {
    switch (writeProblemOf(errorNumber)) {
        case WriteProblem::DiskFull:
            return SaveProblem::DiskFull;
        case WriteProblem::NotWritable:
            return SaveProblem::NotWritable;
        case WriteProblem::Other:
            break;
    }
    return SaveProblem::Failed;
}

}  // namespace

SaveProblem DataController::saveProblem() const {
    if (!heldElsewhere_.empty()) return SaveProblem::HeldElsewhere;
    return writeProblem_;
}

bool DataController::takeLock() {
    if (lock_) return true;
    std::string why;
    int errorNumber = 0;
    lock_ = SaveLock::acquire(saveFilePath(), why, &errorNumber);
    if (lock_) {
        heldElsewhere_.clear();
        lockFailure_.clear();
        return true;
    }
    if (errorNumber != 0) {
        // No other copy: the lock file cannot be made, so neither can the save.
        if (lockFailure_.empty())
            Log::error("the save file " + saveFilePath() + " cannot be written: " + why);
        lockFailure_ = why;
        writeProblem_ = saveProblemOf(errorNumber);
        return false;
    }
    if (heldElsewhere_.empty()) {
        Log::error("the save file " + saveFilePath() + " is in use: " + why +
                   "; this copy reads it but will not save");
    }
    heldElsewhere_ = why;
    return false;
}

void DataController::LoadGameData() {
    const std::string path = saveFilePath();
    savingBlocked_ = false;
    // Without the lock another copy is playing on this record: read what it last saved, but
    // create, move aside and write nothing.
    const bool owner = takeLock();
    // A copy killed while it saved leaves its temporary behind; with the lock held no writer
    // is using one, so whatever is there is left over.
    if (owner) {
        if (const std::size_t removed = removeTemporaries(path))
            Log::info("removed " + std::to_string(removed) +
                      " temporary save file(s) left by an "
                      "earlier run");
    }
    FileRead file = readFile(path);
    if (file.outcome == ReadOutcome::Missing) {
        if (!owner) {
            gameData_ = GameData{};
            return;
        }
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

    Decoded decoded;
    if (file.outcome == ReadOutcome::NotRegular || file.outcome == ReadOutcome::TooLarge) {
        decoded.damage = file.error;
    } else {
        decoded = decodeSaveText(file.content, KEY());
    }
    if (!decoded.damage.empty()) {
        if (!owner) {
            Log::error("save file " + decoded.damage + "; left to the copy that holds it");
            gameData_ = GameData{};
            return;
        }
        std::string error;
        if (auto keptAt = moveAside(path, error)) {
            Log::error("save file " + decoded.damage + "; kept as " + *keptAt +
                       ", starting with defaults");
            Log::info("새로운 파일 생성");
            startWithDefaults();
        } else {
            Log::error("save file " + decoded.damage + " and could not be kept aside (" + error +
                       "); starting with defaults, saving disabled");
            gameData_ = GameData{};
            savingBlocked_ = true;
        }
        return;
    }

    GameDataParse& parsed = decoded.parsed;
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
    // Only a load takes the lock from another copy: a copy that started while another held
    // it holds a record that copy may have changed since, and must not write it over that
    // copy's progress. A lock that failed only because the folder could not be written is
    // tried again: no copy could hold it then.
    if (!lock_ && (!heldElsewhere_.empty() || !takeLock())) {
        Log::error("save refused: " + (heldElsewhere_.empty() ? lockFailure_ : heldElsewhere_));
        return false;
    }
    const std::string path = saveFilePath();
    int errorNumber = 0;
    if (auto failure =
            replaceFileAtomically(path, AESEncrypt128(gameDataToJson(data)), &errorNumber)) {
        Log::error("save failed: " + *failure);
        writeProblem_ = saveProblemOf(errorNumber);
        return false;
    }
    writeProblem_ = SaveProblem::None;
    Log::info("저장 완료");
    return true;
}

std::optional<std::string> DataController::clearForFreshStart() {
    const std::string path = saveFilePath();
    namespace fs = std::filesystem;
    // The save file lies beside the data directory: with no folder to hold it there is nothing
    // to clear yet (and no place for the lock); the start creates both.
    if (const fs::path folder = fs::path(path).parent_path();
        !folder.empty() && !fs::exists(folder))
        return std::nullopt;
    std::string why;
    auto lock = SaveLock::acquire(path, why);
    if (!lock) return why;
    std::error_code ec;
    fs::remove_all(dataDirectory_, ec);
    if (ec) return "cannot remove " + dataDirectory_ + ": " + ec.message();
    fs::remove(path, ec);
    if (ec) return "cannot remove " + path + ": " + ec.message();
    // Temporaries a crash left behind go too; files kept aside as damaged ("<save>.corrupt-…")
    // stay: they may be all that is left of a player's progress.
    removeTemporaries(path);
    return std::nullopt;
}

}  // namespace vantor
