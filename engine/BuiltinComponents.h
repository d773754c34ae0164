#pragma once

namespace vantor {
class Engine;
// Registers the widget types (Text, Image, Button, Slider, ParticleEffect, AudioSource).
void registerBuiltinComponents(Engine& engine);
}  // namespace vantor
