#pragma once
// Owner of the one GameData record for the life of the app: loads it from the save file when the
// controller starts and writes it back whenever another part of the game asks.
//
// The save file is the record's JSON text, encrypted with AES-128-CBC (PKCS #7 padding; key and
// initialisation vector both the first 16 characters of the PASSWORD setting) and stored as one
// line of Base64. Its path is the data directory's path text with "Data.json" appended directly,
// so the file lies beside the directory ("…/files" gives "…/filesData.json"); players' existing
// files are found there, so the rule stays.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameData.h"
#include "app/SaveLock.h"

namespace vantor {

// Why the record is not on disk as it stands, for the player; None once a save succeeded.
enum class SaveProblem { None, HeldElsewhere, DiskFull, NotWritable, Failed };

class DataController {
public:
    static constexpr std::string_view GameDataFileName = "Data.json";

    // The single controller, created and started (so the save file is loaded) on first use.
    static DataController& Instance();
    // Ends the single controller; the next Instance() starts a new one and loads the file again.
    static void destroyInstance();
    static bool hasInstance();
    // Counts the controllers made so far: a new number is a record read afresh from the file,
    // as at the next launch (what a run remembers beside the record is then forgotten).
    static unsigned long instanceNumber() { return instanceNumber_; }

    // Set by main before the first Instance(); the save path is formed from it at every load
    // and save.
    static void setDataDirectory(std::string path);
    static const std::string& dataDirectory();
    static std::string saveFilePath();

    // A controller with no record yet. Instance() creates one and calls start().
    DataController() = default;
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // The start-up run when the controller comes into being: loads the save file.
    void start();

    // The record. If none is loaded yet it is loaded (or created) and saved first.
    GameData& gameData();
    bool hasGameData() const { return gameData_.has_value(); }

    // Replaces the record with the one in the save file. No file: a default record, saved at
    // once. A file that cannot be decoded, decrypted or parsed, that is not a regular file or
    // that is over the size limit is renamed aside ("<path>.corrupt-<time>") and a default
    // record takes its place; a file that cannot even be opened is left alone and saving is
    // refused, so it is never written over.
    //
    // The controller locks the record while it lives (SaveLock). When another copy of the game
    // holds the lock, this one reads the file as it stands but creates, moves and writes
    // nothing.
    void LoadGameData();
    // Writes the record to the save file, replacing it atomically. false (and logged) when the
    // file could not be written or another copy holds the record; the record in memory is
    // unchanged either way, and the next save tries again (taking the lock then if the folder
    // could not be written before).
    bool SaveGameData();

    // What kept the last save (or the load's lock) from the disk; None when nothing did.
    SaveProblem saveProblem() const;

    // Non-empty while another copy of the game holds the record: why this one cannot save.
    const std::string& heldElsewhere() const { return heldElsewhere_; }

    // --fresh-data: removes the data directory, the save file and leftover temporaries, but
    // never the files kept aside as damaged. Refused (with the reason) while another copy of
    // the game holds the record.
    static std::optional<std::string> clearForFreshStart();

    // The file cipher under the current PASSWORD: JSON text <-> Base64 text. Decryption gives
    // nullopt for text that is not Base64, not a whole number of blocks, or padded wrongly.
    static std::string AESEncrypt128(std::string_view text);
    static std::optional<std::string> AESDecrypt128(std::string_view text);
    // The first 16 characters of PASSWORD (std::invalid_argument when it cannot key the cipher).
    static std::string KEY();

private:
    void startWithDefaults();
    // Takes the record's lock if this controller does not hold it yet; false while another
    // copy holds it (logged once).
    bool takeLock();

    std::optional<GameData> gameData_;
    // Set when the file on disk could not be read: saving would destroy what is in it.
    bool savingBlocked_ = false;
    std::optional<SaveLock> lock_;
    std::string heldElsewhere_;
    // Set when the lock file could not be made (the folder cannot be written), not held.
    std::string lockFailure_;
    SaveProblem writeProblem_ = SaveProblem::None;

    static std::unique_ptr<DataController> instance_;
    static unsigned long instanceNumber_;
    static std::string dataDirectory_;
};

}  // namespace vantor
