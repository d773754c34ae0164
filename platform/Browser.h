#pragma once
// The desktop's system browser: xdg-open, started directly (never through a shell, so the
// address cannot run commands). An Android front end would use SDL_OpenURL instead.

#include <string>

namespace vantor {

// Only http and https addresses are opened; the call does not wait for the browser.
bool openInSystemBrowser(const std::string& url);

}  // namespace vantor
