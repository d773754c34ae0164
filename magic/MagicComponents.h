#pragma once
// The components of magic that scenes create by type name.

namespace vantor {

class Engine;

void registerMagic(Engine& engine);

}  // namespace vantor
