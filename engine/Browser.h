#pragma once
// Opens web pages (the privacy page, join pages, the store page) in the system browser. The
// platform installs the opener at start-up; without one (headless runs, tests) nothing opens,
// but the address is still recorded so a script can check what would have been opened.

#include <functional>
#include <string>

namespace vantor {

class Browser {
public:
    // Returns false when the page could not be handed to a browser.
    using Opener = std::function<bool(const std::string& url)>;

    static void setOpener(Opener opener);
    // Records `url` as the last page asked for, then hands it to the opener if there is one.
    static bool open(const std::string& url);
    static const std::string& lastOpened();
};

}  // namespace vantor
