/*
 * Starts a coroutine in the scene named "menu" that counts seconds in `time` and trims the heap
 * once per period.
 */
#include "app/GarbageManager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {

GarbageManager* GarbageManager::instance = nullptr;

void GarbageManager::start() {
    if (scene().name() == "menu") engine().startRoutine(*this, housekeeping());
}

void GarbageManager::onDestroy() {
    // A manager that awoke later may already own `instance`; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

Routine GarbageManager::housekeeping() {
    for (;;) {
        co_await WaitSeconds{1.0};
        ++time;
        if (time == kCollectAt) {
            Log::info("Collecting garbage");
            collect();
            ++collections_;
        }
        // The count runs 1, 2 (collect), up to 10, then restarts from 0, so the next collection
        // comes 10 ticks after the last.
        if (time >= kPeriod) time = 0;
    }
}

void GarbageManager::collect() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void GarbageManager::describe(Binder& b) {
    b.field("time", time);
    b.fields().addReadOnly("collections", [this] { return FieldTable::format(collections_); });
}

}  // namespace vantor
