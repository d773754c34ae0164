/*
 * Holds the version string that the server prints for --version.
 */
#pragma once

namespace vantor::backend {

inline constexpr const char* kServerVersion = "0.1.0";

}  // namespace vantor::backend
