#include "platform/Browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vantor {

bool openInSystemBrowser(const std::string& url) {
    // xdg-open takes anything as an address or option; web pages are all the game opens.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // Two forks: the middle child exits at once and is reaped here, so the browser's launcher
    // is adopted by init and never lingers as a zombie of the game. Between fork and exec only
    // async-signal-safe calls are made (the game has other threads).
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t launcher = fork();
        if (launcher == 0) {
            char program[] = "xdg-open";
            char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
            execvp(program, argv);
            _exit(127);
        }
        _exit(launcher < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vantor
