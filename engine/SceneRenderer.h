#pragma once

namespace vantor {
class Engine;
class Renderer;
// Draws the kept objects and the current scene, back to front, through `renderer`.
void renderScene(const Engine& engine, Renderer& renderer);
}  // namespace vantor
