#pragma once
// Memory housekeeping of the menu. The game has no garbage collector to switch off; what a
// collection buys a phone, giving freed memory back to the system, is done by handing the C
// library's unused heap back (malloc_trim, where the C library has it). While the menu is
// shown one such collection runs every 10 seconds, 2 seconds into each period; other scenes
// never collect.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace vantor {

class GarbageManager : public Component {
public:
    static GarbageManager* instance;
    static constexpr int kPeriod = 10;
    static constexpr int kCollectAt = 2;

    const char* className() const override { return "GarbageManager"; }
    bool isManager() const override { return true; }
    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    int collections() const { return collections_; }

private:
    Routine housekeeping();
    static void collect();

    int time = 0;
    int collections_ = 0;
};

}  // namespace vantor
