/*
 * Starts the program again as a child process and carries its figures back through a pipe as text.
 * runChild passes the pipe's write end as a number on the command line, for reportToParent to
 * write to, and reads until that end is closed. The other helpers serve the runs' median, silent
 * audio and minimal frame.
 */
#include "bench/ChildRuns.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantor {

std::string selfPath() {
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    return std::string(self, static_cast<size_t>(n));
}

void reportToParent(int fd, const char* name, double value) {
    std::string text = name;
    text.append(" ").append(std::to_string(value)).append("\n");
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
}

bool runChild(const std::string& self, const std::string& kind,
              const std::vector<std::string>& extra,
              const std::function<void(const std::string& name, double value)>& onFigure) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // Built before the fork: the child only execs.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {self, "--child", kind, fd};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the exec.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::execv(self.c_str(), argv.data());
        // Reached only when execv fails; _Exit skips the exit handlers and stdio flush copied from
        // the parent, and 127 makes runChild return false.
        std::_Exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    FILE* in = ::fdopen(fds[0], "r");
    char line[128];
    while (std::fgets(line, sizeof line, in)) {
        char name[16] = {};
        double value = 0;
        if (std::sscanf(line, "%15s %lf", name, &value) == 2) onFigure(name, value);
    }
    std::fclose(in);
    // Waiting only after end of file keeps a child from blocking on a full pipe.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Needs at least one value; 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

void silence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace

SDL_AudioDeviceID openSilentAudio() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &silence;
    // With no changes allowed, SDL converts for the hardware itself, so the callback's format
    // stays as requested.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void bareFrame(SDL_Renderer* renderer) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

}  // namespace vantor
