/*
 * Follows the save record between memory and disk: its creation, encryption, loading, replacement,
 * damage, and the lock that lets one controller write at a time. Each fixture test has a temporary
 * directory of its own, in which the save file lies beside the data directory. A typical test
 * saves through the controller or writes raw bytes to the save path, starts again with restart,
 * and then checks the loaded record, the log and the files kept aside. A controller holds the
 * record until it is destroyed, so the order in which controllers are created and destroyed
 * matters throughout.
 */
#include "app/DataController.h"
#include "app/SaveFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Settings.h"
#include "engine/Crypto.h"
#include "engine/Log.h"
#include "tests/FileBytes.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

using testing::readBytes;

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes can be read by the
    // next one. Binary mode keeps line breaks as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool logged(std::string_view line) {
    // Searches everything logged since the last clearHistory, so a message from an earlier start
    // counts unless the history was cleared in between.
    return Log::history().find(line) != std::string::npos;
}

// A record in which every field differs from its default, with some text fields empty (the
// empty text must come back as "", not go missing).
GameData everyFieldChanged() {
    GameData data;
    int n = 0;
    for (const GameDataField& field : kGameDataFields) {
        ++n;
        if (field.isInt()) {
            // The position makes each number different, so two fields swapped on the way to disk
            // would be noticed. An int at position 1 gets 1007 and one at position 2 gets -2007,
            // which covers both signs.
            data.*field.intMember = (n % 2 ? 1 : -1) * (n * 1000 + 7);
        } else if (field.name == "TimeChk" || field.name == "DisplayName") {
            data.*field.textMember = "";
        } else {
            // The field's own name tells the texts apart. The rest is what JSON text can get
            // wrong: a letter outside ASCII, quotes, a backslash, a line break, a tab and a slash.
            data.*field.textMember = std::string(field.name) + " 룬 \"q\" \\ \n\t/";
        }
    }
    return data;
}

class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be an array of its
        // own and not a pointer to a literal.
        char pattern[] = "/tmp/vantor-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        dataDir_ = root_ / "files";
        fs::create_directory(dataDir_);
        // The controller appends its file name to the directory's path text, so ".../files" gives
        // ".../filesData.json", outside the data directory.
        savePath_ = root_ / "filesData.json";
        // The pass phrase is part of the settings, so each test begins and ends with the default
        // ones.
        Settings::install(Settings{});
        // An instance left from before would keep its old record, so it goes before the new
        // directory is set.
        DataController::destroyInstance();
        DataController::setDataDirectory(dataDir_.string());
        Log::clearHistory();
    }

    void TearDown() override {
        // The controller is dropped while its directory still exists, and the files are deleted
        // after that.
        DataController::destroyInstance();
        Settings::install(Settings{});
        fs::remove_all(root_);
    }

    // A fresh start of the app: the next use of Instance loads the file again.
    DataController& restart() {
        DataController::destroyInstance();
        // Cleared after the old instance is gone and before the new one loads, so the log holds
        // the messages of the new start alone.
        Log::clearHistory();
        return DataController::Instance();
    }

    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(root_)) {
            // rfind with position 0 can match only at the beginning, which makes this a test for
            // the prefix.
            if (entry.path().filename().string().rfind("filesData.json.corrupt-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        // The order of a directory listing is not specified, so callers may compare these files
        // but not take the first as the oldest.
        return found;
    }

    fs::path root_, dataDir_, savePath_;
};

TEST_F(DataControllerTest, FirstStartCreatesTheFileAndTheNextStartLoadsDefaults) {
    // The call alone is enough: it loads the record and, as there is no file yet, writes one.
    DataController::Instance();
    EXPECT_TRUE(logged("새로운 파일 생성"));
    EXPECT_TRUE(logged("저장 완료"));
    EXPECT_TRUE(fs::is_regular_file(savePath_));

    DataController& next = restart();
    EXPECT_TRUE(logged("불러오기 성공"));
    EXPECT_FALSE(logged("새로운 파일 생성"));
    EXPECT_EQ(next.gameData(), GameData{});
}

TEST_F(DataControllerTest, TheFileLiesBesideTheDataDirectoryNamedAfterIt) {
    DataController::Instance();
    EXPECT_EQ(DataController::saveFilePath(), savePath_.string());
    EXPECT_TRUE(fs::exists(savePath_));
    EXPECT_TRUE(fs::is_empty(dataDir_));
    EXPECT_FALSE(fs::exists(dataDir_ / "Data.json"));
}

TEST(DataControllerPath, AppendsTheFileNameToThePathTextAsItIs) {
    // Nothing is inserted or removed at the join. Without a final slash the directory's name
    // becomes part of the file's name, with one the file lies inside the directory, and an empty
    // directory gives a relative path.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/user/0/com.game/files", "/data/user/0/com.game/filesData.json"},
        {"/home/p/.local/share/vantor/", "/home/p/.local/share/vantor/Data.json"},
        {"", "Data.json"},
    };
    for (const auto& [directory, path] : cases) {
        DataController::setDataDirectory(directory);
        EXPECT_EQ(DataController::saveFilePath(), path);
    }
}

TEST_F(DataControllerTest, EveryFieldSurvivesASaveAndALoad) {
    DataController::Instance().gameData() = everyFieldChanged();
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    // The expected record is built anew, so nothing is compared with the object that was saved.
    EXPECT_EQ(restart().gameData(), everyFieldChanged());
}

TEST_F(DataControllerTest, SavingAnUnchangedRecordGivesTheSameBytes) {
    DataController::Instance().gameData() = everyFieldChanged();
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    // Comparing bytes works because encryption adds nothing random: the same record gives the same
    // text each time.
    std::string first = readBytes(savePath_);
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    EXPECT_EQ(readBytes(savePath_), first);
    ASSERT_TRUE(restart().SaveGameData());  // and after a load
    EXPECT_EQ(readBytes(savePath_), first);
}

TEST_F(DataControllerTest, TheFileIsOneLineOfBase64OverTheRecordsJson) {
    DataController::Instance().gameData().mission = 300;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    std::string bytes = readBytes(savePath_);
    EXPECT_EQ(bytes.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789+/="),
              std::string::npos);  // so no BOM and no line break either
    // AESDecrypt128 returns an optional, so a failed decryption compares unequal here instead of
    // crashing the test.
    EXPECT_EQ(DataController::AESDecrypt128(bytes),
              gameDataToJson(DataController::Instance().gameData()));
    // The mask keeps the nine read, write and execute bits, which must come to 0600: the owner may
    // read and write, others nothing.
    EXPECT_EQ(fs::status(savePath_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DataControllerTest, TheStandardOpensslToolDecryptsTheFile) {
    DataController::Instance().gameData() = everyFieldChanged();
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    std::string hexKey;
    // Two hex digits and the terminating null. openssl takes the key as hex digits, two for each
    // byte.
    char hex[3];
    for (unsigned char c : DataController::KEY()) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        hexKey += hex;
    }
    ASSERT_EQ(hexKey, "71756172747a6d6561646f7738323639");  // "quartzmeadow8269"
    // The same value serves as key and initialisation vector. The -A option makes openssl read the
    // Base64 text as one line, which the file needs because it has no line breaks.
    std::string command = "openssl enc -d -aes-128-cbc -K " + hexKey + " -iv " + hexKey +
                          " -base64 -A -in '" + savePath_.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        plain.append(buffer, got);
    }
    // The exit status is nonzero when decryption fails and also when the tool is not installed, so
    // the test needs openssl on the machine.
    ASSERT_EQ(pclose(pipe), 0) << command;
    EXPECT_EQ(plain, gameDataToJson(everyFieldChanged()));
}

TEST_F(DataControllerTest, AFileWrittenUnderOnePassPhraseDoesNotOpenUnderAnother) {
    // A value other than the default, so that the defaults found after the restart cannot be the
    // old record read successfully.
    DataController::Instance().gameData().vantorchk = 5;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    const std::string original = readBytes(savePath_);

    Settings other;
    other.PASSWORD = "meadowquartz82690";
    // Installed before the restart, because the file is decrypted with the settings in force when
    // it is loaded.
    Settings::install(other);
    EXPECT_EQ(restart().gameData(), GameData{});
    EXPECT_TRUE(logged("does not decrypt"));

    // The old file is kept whole, and opens again under its own pass phrase.
    auto aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    Settings::install(Settings{});
    EXPECT_EQ(DataController::AESDecrypt128(original).has_value(), true);
}

TEST_F(DataControllerTest, ADamagedFileIsKeptAsideAndTheGameStartsWithDefaults) {
    auto encrypted = [](const std::string& plain) { return DataController::AESEncrypt128(plain); };
    // Each case stops at a different point of loading. The ten bytes "0123456789" are less than
    // one 16-byte block. The 64 Base64 characters decode to 48 bytes, three whole blocks, so that
    // file passes the check of the block size and fails later.
    const std::pair<const char*, std::string> cases[] = {
        {"an empty file", ""},
        {"text that is not Base64", "this is not base64!"},
        {"Base64 of a partial block", base64Encode("0123456789")},
        {"a file cut short", encrypted(gameDataToJson(GameData{})).substr(0, 64)},
        {"encrypted text that is not JSON", encrypted("{\"music\": 1,")},
        {"encrypted JSON that is not an object", encrypted("[1, 2, 3]")},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        // Removes what the previous case left, so the one file counted below belongs to this case.
        for (const fs::path& old : keptAside())
            fs::remove(old);
        writeBytes(savePath_, content);

        EXPECT_EQ(restart().gameData(), GameData{});
        EXPECT_TRUE(logged("kept as"));
        auto aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), content);
        // A fresh default file took its place.
        EXPECT_EQ(DataController::AESDecrypt128(readBytes(savePath_)), gameDataToJson(GameData{}));
    }
}

TEST_F(DataControllerTest, RepeatedDamageKeepsEveryDamagedFile) {
    // The two starts may fall within the same second, so a name built from the time alone would
    // not keep both files apart.
    writeBytes(savePath_, "first damage");
    restart();
    writeBytes(savePath_, "second damage");
    restart();
    auto aside = keptAside();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readBytes(aside[0]), readBytes(aside[1]));
}

TEST_F(DataControllerTest, MembersMissingOrOfTheWrongTypeTakeDefaultsAndTheRestIsRead) {
    // "music" holds a string where a number belongs, "extra" is not a field of the record, and the
    // other fields are missing. None of this counts as damage, so the file is not moved aside.
    writeBytes(savePath_, DataController::AESEncrypt128(
                              R"({"mission": 6, "music": "off", "playerId": "9x@h", "extra": 1})"));
    GameData expected;
    expected.mission = 6;
    expected.playerId = "9x@h";
    EXPECT_EQ(restart().gameData(), expected);
    EXPECT_TRUE(logged("불러오기 성공"));
    EXPECT_TRUE(logged("\"music\" has the wrong type"));
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(DataControllerTest, ALineBreakAnEditorAddedAtTheEndIsForgiven) {
    DataController::Instance().gameData().level = 4;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    // Written in binary, so the file ends in exactly these two extra characters.
    writeBytes(savePath_, readBytes(savePath_) + "\r\n");
    EXPECT_EQ(restart().gameData().level, 4);
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(DataControllerTest, SavingReplacesTheFileInsteadOfWritingIntoIt) {
    DataController::Instance();
    const std::string before = readBytes(savePath_);
    // A second name for the old file: a write in place would change what it shows.
    fs::create_hard_link(savePath_, root_ / "old-link");
    DataController::Instance().gameData().mission = 2;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    EXPECT_EQ(readBytes(root_ / "old-link"), before);
    EXPECT_NE(readBytes(savePath_), before);
    EXPECT_FALSE(fs::exists(savePath_.string() + ".tmp"));
}

TEST_F(DataControllerTest, AFailedWriteIsReportedAndTheRecordInMemoryIsKept) {
    DataController& controller = DataController::Instance();
    controller.gameData().totalEnergy = 17;
    // A directory where the file should be: the rename over it fails, even for root.
    fs::remove(savePath_);
    fs::create_directory(savePath_);
    Log::clearHistory();

    EXPECT_FALSE(controller.SaveGameData());
    EXPECT_TRUE(logged("save failed"));
    EXPECT_FALSE(logged("저장 완료"));
    EXPECT_EQ(controller.gameData().totalEnergy, 17);
    EXPECT_FALSE(fs::exists(savePath_.string() + ".tmp"));
    // Neither a full disk nor a folder that cannot be written: told as a failed save.
    EXPECT_EQ(controller.saveProblem(), SaveProblem::Failed);

    // The blocking directory is empty, so a plain remove is enough. The same controller then saves
    // again, which shows that a failed write does not switch saving off.
    fs::remove(savePath_);
    EXPECT_TRUE(controller.SaveGameData());
    EXPECT_EQ(controller.saveProblem(), SaveProblem::None);
    EXPECT_EQ(restart().gameData().totalEnergy, 17);
}

TEST(SaveFile, AWriteErrorIsToldAsAFullDiskAFolderThatCannotBeWrittenOrOther) {
    EXPECT_EQ(writeProblemOf(ENOSPC), WriteProblem::DiskFull);
    EXPECT_EQ(writeProblemOf(EDQUOT), WriteProblem::DiskFull);
    for (int error : {EROFS, EACCES, EPERM})
        EXPECT_EQ(writeProblemOf(error), WriteProblem::NotWritable) << error;
    // EISDIR belongs to the directory in the way, as in the test above. Zero stands for no error
    // code at all and also counts as Other.
    for (int error : {EISDIR, EIO, 0})
        EXPECT_EQ(writeProblemOf(error), WriteProblem::Other) << error;
}

TEST_F(DataControllerTest, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
    // A link to itself exists but cannot be opened (ELOOP), whoever runs the test.
    fs::create_symlink(savePath_.filename(), savePath_);
    // The file may be intact although it cannot be opened, so it is not treated as damaged. The
    // game runs on defaults in memory, and saving is refused so that they cannot replace it.
    DataController& controller = restart();
    EXPECT_EQ(controller.gameData(), GameData{});
    EXPECT_FALSE(controller.SaveGameData());
    EXPECT_TRUE(logged("saving disabled"));
    EXPECT_TRUE(fs::is_symlink(savePath_));
    // The link must still point to its own name; a save that replaced it would leave a regular
    // file here.
    EXPECT_EQ(fs::read_symlink(savePath_), savePath_.filename());
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(DataControllerTest, WhatIsNotARegularFileOrIsTooLargeIsKeptAsideUnread) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* logs;
    };
    const Case cases[] = {
        {"a directory",
         [](const fs::path& at) {
             fs::create_directory(at);
             writeBytes(at / "inside", "keep");
         },
         "is not a regular file"},
        // Opening a FIFO for reading used to wait for a writer that never comes.
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "is not a regular file"},
        // Reading a device whole used to eat the memory.
        {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         "is not a regular file"},
        {"a file over 16 MiB",
         [](const fs::path& at) {
             writeBytes(at, "");
             // 16 * 1024 * 1024 is 16777216 bytes, so this file is a single byte over the limit.
             fs::resize_file(at, 16 * 1024 * 1024 + 1);  // sparse: costs no disk
         },
         "over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A kept item can be a directory with a file in it, which a plain remove would refuse.
        for (const fs::path& old : keptAside())
            fs::remove_all(old);
        fs::remove(savePath_);  // the default record the last case saved
        c.make(savePath_);
        // symlink_status does not follow links, so the link to the device reports itself as a
        // link. The same type is expected later, which shows that the link was moved and not what
        // it points to.
        const auto type = fs::symlink_status(savePath_).type();

        EXPECT_EQ(restart().gameData(), GameData{});
        EXPECT_TRUE(logged(c.logs)) << Log::history();
        EXPECT_TRUE(logged("kept as"));
        auto aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), type);
        EXPECT_EQ(DataController::AESDecrypt128(readBytes(savePath_)), gameDataToJson(GameData{}));
    }
}

TEST_F(DataControllerTest, TheLogNamesAnEmptyOrTruncatedFileAsSuch) {
    GameData data;
    data.mission = 300;
    const std::string whole = DataController::AESEncrypt128(gameDataToJson(data));
    const std::string plain = gameDataToJson(data);
    const std::string key = DataController::KEY();
    // Cut at a block boundary, padding included: the cipher is whole blocks, the end is gone.
    const std::string cipher = *base64Decode(whole);
    // Sixteen bytes are one cipher block. The blocks before it still decrypt, but the padding that
    // marks the end is gone.
    const std::string blocksCut = base64Encode(cipher.substr(0, cipher.size() - 16));
    // The last block carries valid padding over JSON text that stops mid-record.
    const std::string jsonCut = DataController::AESEncrypt128(plain.substr(0, plain.size() / 2));
    // Base64 comes in groups of four characters, so cutting three leaves an incomplete group.
    // Forty characters decode to 30 bytes, one block and 14 bytes of the next.
    const std::pair<const char*, std::pair<std::string, const char*>> cases[] = {
        {"an empty file", {"", "is empty"}},
        {"white space only", {" \n", "is empty"}},
        {"Base64 cut mid-group", {whole.substr(0, whole.size() - 3), "is truncated"}},
        {"Base64 cut mid-block", {whole.substr(0, 40), "is truncated"}},
        {"whole blocks, end missing", {blocksCut, "is truncated"}},
        {"JSON that stops early", {jsonCut, "is truncated"}},
    };
    for (const auto& [what, c] : cases) {
        SCOPED_TRACE(what);
        writeBytes(savePath_, c.first);
        EXPECT_EQ(restart().gameData(), GameData{});
        EXPECT_TRUE(logged(c.second)) << Log::history();
        // The pass phrase is right in all these cases, so the log must not blame it.
        EXPECT_FALSE(logged("does not decrypt")) << Log::history();
        EXPECT_TRUE(logged("kept as"));
    }
    // Another pass phrase is still named as the cause.
    writeBytes(savePath_, whole);
    Settings other;
    other.PASSWORD = "meadowquartz82690";
    Settings::install(other);
    restart();
    EXPECT_TRUE(logged("does not decrypt under this PASSWORD")) << Log::history();
    EXPECT_FALSE(logged("truncated"));
}

TEST_F(DataControllerTest, WhiteSpaceAroundTheBase64TextIsForgiven) {
    DataController::Instance().gameData().level = 4;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    const std::string text = readBytes(savePath_);
    // The three texts cover white space before, around and after the Base64, including the rarer
    // form feed and vertical tab.
    for (const std::string& content : {" \t" + text, "\n\n" + text + " \r\n\t", text + "\f\v "}) {
        writeBytes(savePath_, content);
        EXPECT_EQ(restart().gameData().level, 4);
        EXPECT_TRUE(logged("불러오기 성공"));
        EXPECT_TRUE(keptAside().empty());
    }
}

TEST_F(DataControllerTest, ANumberOutOfRangeCostsOnlyItsOwnField) {
    // 1e999 and -1e400 are beyond the range of a double. 4294967296 is 2 to the power 32, one more
    // than 32 bits can hold, and a plain conversion would wrap it to 0. Each of the three fields
    // keeps its default, while "mission" and "playerId" are read.
    writeBytes(savePath_,
               DataController::AESEncrypt128(
                   R"({"music": 1e999, "mission": 6, "level": -1e400, "code": 4294967296,)"
                   R"( "playerId": "9x@h"})"));
    GameData expected;
    expected.mission = 6;
    expected.playerId = "9x@h";
    EXPECT_EQ(restart().gameData(), expected);
    EXPECT_TRUE(logged("불러오기 성공"));
    for (const char* name : {"\"music\"", "\"level\"", "\"code\""})
        EXPECT_TRUE(logged(name)) << name;
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(DataControllerTest, SavesUseTemporariesOfTheirOwnNameAndLeaveNoneBehind) {
    // Something in the way at the name every save once shared.
    fs::create_directory(savePath_.string() + ".tmp");
    DataController::Instance().gameData().mission = 7;
    EXPECT_TRUE(DataController::Instance().SaveGameData());
    EXPECT_TRUE(DataController::Instance().SaveGameData());
    EXPECT_EQ(restart().gameData().mission, 7);
    // The prefix ends in a dash, so the directory made above, which ends in ".tmp", is not
    // matched.
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("filesData.json.tmp-"))
            << entry.path();
}

TEST_F(DataControllerTest, TheNextStartRemovesTemporariesLeftByAnEarlierRunAndOnlyThose) {
    DataController::Instance().gameData().mission = 5;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    // The planted files must look like the work of an earlier run, so the controller that saved is
    // gone before they are written.
    DataController::destroyInstance();
    // What two saves killed half-way left, and neighbours that are not theirs.
    const std::string tmp = savePath_.string() + ".tmp-";
    writeBytes(tmp + "a1b2c3", "half a save");
    writeBytes(tmp + "d4e5f6", "");
    const fs::path kept = root_ / "filesData.json.corrupt-20260101T000000Z";
    writeBytes(kept, "damage");
    writeBytes(savePath_.string() + ".tmp", "not a temporary of ours");

    EXPECT_EQ(restart().gameData().mission, 5);
    // The two are the names that begin with ".tmp-". The kept damaged file and the one ending in
    // plain ".tmp" are not counted.
    EXPECT_TRUE(logged("removed 2 temporary save file(s)")) << Log::history();
    EXPECT_FALSE(fs::exists(tmp + "a1b2c3"));
    EXPECT_FALSE(fs::exists(tmp + "d4e5f6"));
    EXPECT_EQ(readBytes(kept), "damage");
    EXPECT_TRUE(fs::exists(savePath_.string() + ".tmp"));

    // A copy without the lock cannot tell a leftover from the holder's save in progress.
    writeBytes(tmp + "g7h8i9", "the holder's, mid-save");
    {
        // The instance made by restart is still alive and holds the lock, so a controller built
        // directly beside it plays the second copy of the game.
        DataController second;
        second.start();
        EXPECT_FALSE(second.heldElsewhere().empty());
    }
    EXPECT_TRUE(fs::exists(tmp + "g7h8i9"));
}

TEST_F(DataControllerTest, ASecondControllerReadsTheRecordButNeverWritesIt) {
    DataController::Instance().gameData().mission = 200;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    const std::string saved = readBytes(savePath_);
    EXPECT_TRUE(DataController::Instance().heldElsewhere().empty());

    Log::clearHistory();
    {
        DataController second;
        second.start();
        // Being refused the lock does not prevent reading: the second controller has the saved
        // record, not the defaults.
        EXPECT_EQ(second.gameData().mission, 200);
        EXPECT_FALSE(second.heldElsewhere().empty());
        EXPECT_TRUE(logged("is in use")) << Log::history();
        // This changes the second controller's own copy in memory; the refused save leaves the
        // file's bytes as they were.
        second.gameData().mission = 300;
        EXPECT_FALSE(second.SaveGameData());
        EXPECT_TRUE(logged("save refused: another copy of the game holds the lock file"));
        EXPECT_EQ(readBytes(savePath_), saved);
    }
    // A damaged file is left to the holder too, not moved from under it.
    writeBytes(savePath_, "damage");
    {
        DataController second;
        second.start();
        // The defaults exist in memory alone. Unlike a controller that holds the lock, this one
        // writes no fresh file and moves nothing aside.
        EXPECT_EQ(second.gameData(), GameData{});
        EXPECT_TRUE(keptAside().empty());
        EXPECT_EQ(readBytes(savePath_), "damage");
    }
    // The holder still saves; once it is gone the next controller holds the record.
    EXPECT_TRUE(DataController::Instance().SaveGameData());
    // The lock goes with the instance, so it must be destroyed before the next controller starts,
    // or that one would be refused as well.
    DataController::destroyInstance();
    DataController next;
    next.start();
    EXPECT_TRUE(next.heldElsewhere().empty());
    EXPECT_EQ(next.gameData().mission, 200);
    EXPECT_TRUE(next.SaveGameData());
}

TEST_F(DataControllerTest, AFreshStartKeepsTheFilesKeptAsideAsDamaged) {
    writeBytes(savePath_, "damage");
    restart();
    ASSERT_EQ(keptAside().size(), 1u);
    // The path is copied now, so the last check reads this very file after the clearing.
    const fs::path kept = keptAside()[0];
    writeBytes(dataDir_ / "prefs.json", "{}");
    writeBytes(savePath_.string() + ".tmp-abc123", "left by a crash");
    // Refused while a copy of the game holds the record.
    EXPECT_TRUE(DataController::clearForFreshStart().has_value());
    EXPECT_TRUE(fs::exists(savePath_));

    DataController::destroyInstance();
    EXPECT_EQ(DataController::clearForFreshStart(), std::nullopt);
    EXPECT_FALSE(fs::exists(savePath_));
    // The data directory goes as a whole, together with the preferences file written into it
    // above.
    EXPECT_FALSE(fs::exists(dataDir_));
    EXPECT_FALSE(fs::exists(savePath_.string() + ".tmp-abc123"));
    EXPECT_EQ(readBytes(kept), "damage");
}

TEST_F(DataControllerTest, GameDataOnAControllerWithoutARecordLoadsAndSavesFirst) {
    {
        DataController controller;
        // Building a controller loads nothing and creates no file; the first call of gameData does
        // both.
        EXPECT_FALSE(controller.hasGameData());
        EXPECT_FALSE(fs::exists(savePath_));
        EXPECT_EQ(controller.gameData(), GameData{});
        EXPECT_TRUE(fs::exists(savePath_));
    }
    // The controller of the block above is gone by now, so this instance can take the lock and
    // save.
    DataController::Instance().gameData().level = 9;
    ASSERT_TRUE(DataController::Instance().SaveGameData());
    // One controller holds the record at a time.
    DataController::destroyInstance();
    Log::clearHistory();
    DataController controller;
    EXPECT_EQ(controller.gameData().level, 9);
    // Both messages are matched as one text, so the save must follow the load directly, with
    // nothing logged between them.
    EXPECT_TRUE(logged("불러오기 성공\n저장 완료\n"));
}

}  // namespace
}  // namespace vantor
