#pragma once

// Sound effects of the board and the menus, and the nine rising merge notes, each made from a
// short recipe of tones, noise sweeps and instrument notes.

#include <string_view>
#include <vector>

namespace vantor::synth {

const std::vector<std::string_view>& effectNames();

// Samples of effect `name`; empty when the name is unknown.
std::vector<float> renderEffect(std::string_view name);

}  // namespace vantor::synth
