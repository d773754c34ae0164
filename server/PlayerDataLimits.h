#pragma once
// Bounds of a player's key/value data. Generous for the game (about 80 keys of a few bytes)
// while keeping one player from filling the disk.

#include <cstddef>

namespace vantor::backend {

inline constexpr std::size_t kMaxKeysPerUpdate = 10;
inline constexpr std::size_t kMaxKeyBytes = 100;
inline constexpr std::size_t kMaxValueBytes = 10000;
inline constexpr std::size_t kMaxPlayerDataBytes = 300000;  // all keys plus values of a player

}  // namespace vantor::backend
