#pragma once
namespace vantor {
class Engine;
// Registers the board's component types (GameManager, Moving).
void registerBoard(Engine& engine);
}  // namespace vantor
