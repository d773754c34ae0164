/*
 * Checks that a web address reaches xdg-open whole and that other texts are refused. The fixture
 * puts a recording script first on PATH, the test calls openInSystemBrowser, and the file the
 * script wrote is read back. PATH belongs to the whole process, so TearDown must put the old one
 * back.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/FileBytes.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open first on PATH that writes the arguments it was given to a file.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantor-browser-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::path program = root_ / "xdg-open";
        // The script writes args.tmp and then renames it, so args is complete as soon as it
        // exists. A bar follows each argument; a split address would show extra bars.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \""
                               << (root_ / "args.tmp").string() << "\"\nmv \""
                               << (root_ / "args.tmp").string() << "\" \""
                               << (root_ / "args").string() << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "";
        // The old PATH stays behind the new directory because the script still has to find mv.
        setenv("PATH", (root_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(root_);
    }
    // The launcher runs detached; wait (bounded) for what it wrote.
    std::string argumentsSeen() const {
        // At most 500 waits of 10 ms, about five seconds.
        for (int i = 0; i < 500 && !fs::exists(root_ / "args"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return testing::readBytes(root_ / "args");
    }
    fs::path root_;
    std::string oldPath_;
};

TEST_F(BrowserTest, TheAddressReachesXdgOpenAsOneArgumentWithNoShellInBetween) {
    // A shell would end the command at "&" and run the touch inside "$(...)", creating the file
    // checked for below.
    const std::string url =
        "https://example.test/privacy?a=1&b=$(touch " + (root_ / "pwned").string() + ");x";
    EXPECT_TRUE(openInSystemBrowser(url));
    EXPECT_EQ(argumentsSeen(), url + "|");
    // This comes after argumentsSeen, which has waited for the launched program.
    EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

TEST_F(BrowserTest, OnlyWebAddressesAreOpened) {
    for (const char* url : {"--help", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(openInSystemBrowser(url)) << url;
    }
    EXPECT_FALSE(fs::exists(root_ / "args"));
}

}  // namespace
}  // namespace vantor
