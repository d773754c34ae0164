/*
 * Passes page addresses to a single opener shared by the whole program.
 */
#include "engine/Browser.h"

#include "engine/Log.h"

namespace vantor {
namespace {

struct BrowserState {
    Browser::Opener opener;
    std::string lastOpened;
};

BrowserState& state() {
    static BrowserState s;
    return s;
}

}  // namespace

void Browser::setOpener(Opener opener) {
    state().opener = std::move(opener);
}

bool Browser::open(const std::string& url) {
    BrowserState& s = state();
    s.lastOpened = url;
    if (!s.opener) return false;
    bool opened = s.opener(url);
    // Only a refusal by an installed opener is logged; running without one is a normal case.
    if (!opened) Log::warning("could not open " + url + " in a browser");
    return opened;
}

const std::string& Browser::lastOpened() {
    return state().lastOpened;
}

}  // namespace vantor
