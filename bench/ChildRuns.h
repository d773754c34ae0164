#pragma once
// What the start-up and player runs share: each run is a new process of the same program
// ("PROGRAM --child KIND FD [EXTRA]"), which reports its figures to the parent over a pipe one
// line at a time ("NAME VALUE"); the parent takes the median over the runs. The bare SDL
// program they are measured against opens its audio device and draws its frames the same way
// in both.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace vantor {

// This program's own path, to start it again as a child ("" where /proc is missing).
std::string selfPath();

// One figure to the parent: "NAME VALUE".
void reportToParent(int fd, const char* name, double value);

// Runs `self --child kind FD extra...` and hands each figure it reports to `onFigure` as it
// arrives. True when the child exited with status 0.
bool runChild(const std::string& self, const std::string& kind,
              const std::vector<std::string>& extra,
              const std::function<void(const std::string& name, double value)>& onFigure);

double median(std::vector<double> values);

// A mono 44.1 kHz device that plays silence, started; 0 where SDL cannot open one.
SDL_AudioDeviceID openSilentAudio();

// One frame of the bare program: takes the events, clears to black and presents.
void bareFrame(SDL_Renderer* renderer);

}  // namespace vantor
