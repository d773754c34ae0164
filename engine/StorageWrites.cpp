/*
 * Keeps the running total in one atomic, so threads can share it.
 */
#include "engine/StorageWrites.h"

#include <atomic>

namespace vantor {
namespace {
std::atomic<unsigned long> writes{0};
}

void noteStorageWrite() {
    ++writes;
}

unsigned long storageWrites() {
    return writes.load();
}

}  // namespace vantor
