#pragma once
// Delayed calls and waiting routines, run on the main thread at fixed points of the frame.
// Both belong to an owner component and are cancelled when it is destroyed.

#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace vantor {

class Component;

class Scheduler {
public:
    ~Scheduler();

    // Runs `call` once, `delaySeconds` after `now`.
    void invoke(const Component* owner, std::string name, std::function<void()> call, double now,
                double delaySeconds);
    void cancelInvoke(const Component* owner, const std::string& name = {});

    // Adopts a routine and runs its first step at once.
    void start(const Component* owner, Routine routine, double now);
    void stopRoutines(const Component* owner);
    size_t routineCount(const Component* owner) const;

    void cancelAll(const Component* owner);
    // Runs every delayed call and routine step that is due at `now`, in due order.
    void runDue(double now);

private:
    struct Call {
        const Component* owner;
        std::string name;
        std::function<void()> run;
        double due;
        long sequence;
    };
    struct Waiting {
        const Component* owner;
        Routine::Handle handle;
        double due;
    };
    void resume(Waiting& waiting, double now);

    std::vector<Call> calls_;
    std::vector<Waiting> routines_;
    long sequence_ = 0;
    const Component* resuming_ = nullptr;
    bool resumingCancelled_ = false;
};

}  // namespace vantor
