// Two copies of the game, two real processes, on one data directory: the one that started first
// holds the record, the second one reads it, tells the player and writes nothing.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/DataController.h"
#include "app/GameData.h"
#include "app/Settings.h"
#include "tests/FileBytes.h"

extern char** environ;

namespace vantor {
namespace {

namespace fs = std::filesystem;

using testing::readBytes;

// The game run headless with a scenario script on its standard input, its output and log in
// files. The script is fed line by line, so a test can hold the game open between steps.
class GameProcess {
public:
    GameProcess(const fs::path& dataDir, const fs::path& output) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string program = VANTOR_GAME_PROGRAM;
        const std::string assets = VANTOR_TEST_ASSETS;
        const std::string settings = assets + "/settings.json";
        const std::string data = dataDir.string();
        std::vector<const char*> argv = {program.c_str(),
                                         "--headless",
                                         "--log",
                                         "--assets",
                                         assets.c_str(),
                                         "--settings",
                                         settings.c_str(),
                                         "--data-dir",
                                         data.c_str(),
                                         "--script",
                                         "-",
                                         nullptr};
        const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                       const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[0]);
        input_ = pipeEnds[1];
        if (failed) throw std::runtime_error("cannot start " + program);
        output_ = output;
    }
    ~GameProcess() {
        if (input_ >= 0) ::close(input_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string& lines) {
        ASSERT_EQ(::write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Waits (at most 30 s) until the output holds `text`.
    bool waitFor(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Ends the script and waits for the exit status.
    int finish() {
        ::close(input_);
        input_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const { return readBytes(output_); }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    fs::path output_;
};

GameData recordIn(const fs::path& saveFile) {
    auto json = DataController::AESDecrypt128(readBytes(saveFile));
    if (!json) return GameData{};
    return gameDataFromJson(*json).data;
}

TEST(SaveTwoCopies, TheSecondCopyOnOneDataDirectoryTellsThePlayerAndWritesNothing) {
    char pattern[] = "/tmp/vantor-two-copies-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path dataDir = root / "files";
    const fs::path saveFile = root / "filesData.json";
    Settings::install(Settings{});

    GameProcess first(dataDir, root / "first.out");
    first.send(
        "record mission 200\nscene Intro\nframes 2\napp close\n"
        "print visible SaveBanner\n");
    ASSERT_TRUE(first.waitFor("SaveBanner hidden")) << first.output();
    ASSERT_EQ(recordIn(saveFile).mission, 200);

    // While the first copy runs, a second one plays and quits (which saves).
    GameProcess second(dataDir, root / "second.out");
    second.send(
        "record mission 300\nscene Intro\nframes 2\nprint visible SaveBanner\n"
        "app close\nprint GameData.mission\n");
    EXPECT_EQ(second.finish(), 0) << second.output();
    const std::string seen = second.output();
    EXPECT_NE(seen.find("SaveBanner visible"), std::string::npos) << seen;
    EXPECT_NE(seen.find("another copy of the game holds the lock file"), std::string::npos) << seen;
    EXPECT_NE(seen.find("save refused"), std::string::npos) << seen;
    EXPECT_EQ(recordIn(saveFile).mission, 200);

    // The first copy still saves what it plays.
    first.send("record level 7\napp close\n");
    EXPECT_EQ(first.finish(), 0) << first.output();
    const GameData last = recordIn(saveFile);
    EXPECT_EQ(last.mission, 200);
    EXPECT_EQ(last.level, 7);

    // With the first copy gone, the next one holds the record again.
    GameProcess third(dataDir, root / "third.out");
    third.send(
        "record mission 300\nscene Intro\nframes 2\nprint visible SaveBanner\n"
        "app close\n");
    EXPECT_EQ(third.finish(), 0) << third.output();
    EXPECT_NE(third.output().find("SaveBanner hidden"), std::string::npos);
    EXPECT_EQ(recordIn(saveFile).mission, 300);
    fs::remove_all(root);
}

// The copy that holds the record runs the backend on the data directory's database; a second
// copy uses that one instead of starting another server on the same database (whose cached
// answers would be stale): what either changes, the other reads at once.
TEST(SaveTwoCopies, TheSecondCopyUsesTheFirstCopysBackend) {
    char pattern[] = "/tmp/vantor-two-backends-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path dataDir = root / "files";
    Settings::install(Settings{});

    GameProcess first(dataDir, root / "first.out");
    first.send(
        "record agree 1\nscene title\nwait 1\npress StartBtn\npress GuestBtn\nawait backend\n"
        "wait 2.1\nawait backend\nwait 2\nawait backend\nprint RubyManager.totalRuby\n");
    ASSERT_TRUE(first.waitFor("RubyManager.totalRuby = 30")) << first.output();

    GameProcess second(dataDir, root / "second.out");
    second.send(
        "scene title\nwait 1\npress StartBtn\nawait backend\nwait 2.1\nawait backend\nwait 2\n"
        "await backend\ncall RubyManager.GetRuby5\n"
        "await backend\ncall RubyManager.DataLoad\nawait backend\nprint RubyManager.totalRuby\n");
    ASSERT_TRUE(second.waitFor("RubyManager.totalRuby = 35")) << second.output();
    EXPECT_NE(second.output().find("this one uses its backend"), std::string::npos)
        << second.output();

    first.send("call RubyManager.DataLoad\nawait backend\nprint RubyManager.totalRuby\n");
    EXPECT_TRUE(first.waitFor("RubyManager.totalRuby = 35")) << first.output();
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(first.finish(), 0);
    // The address goes with the copy that ran the server.
    EXPECT_FALSE(fs::exists(dataDir / "backend-url"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace vantor
