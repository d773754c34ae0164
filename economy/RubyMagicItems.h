#pragma once
// The magic items a cast uses, read from and consumed through the scene's RubyManager; with no
// RubyManager in the scene none are held.

namespace vantor {

void installRubyMagicItems();

}  // namespace vantor
