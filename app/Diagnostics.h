#pragma once
namespace vantor {
class Engine;
// Registers the diagnostics and display utilities as scene component types.
void registerDiagnostics(Engine& engine);
}  // namespace vantor
