#include "engine/Scheduler.h"

#include <algorithm>

namespace vantor {

namespace {
// Game time advances in exact 20 ms steps; allow for rounding of the due time.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& w : routines_) {
        if (w.handle) w.handle.destroy();
    }
}

void Scheduler::invoke(const Component* owner, std::string name, std::function<void()> call,
                       double now, double delaySeconds) {
    calls_.push_back(
        Call{owner, std::move(name), std::move(call), now + delaySeconds, sequence_++});
}

void Scheduler::cancelInvoke(const Component* owner, const std::string& name) {
    for (auto& c : calls_) {
        if (c.owner == owner && (name.empty() || c.name == name)) c.owner = nullptr, c.run = {};
    }
}

void Scheduler::start(const Component* owner, Routine routine, double now) {
    Routine::Handle handle = routine.release();
    if (!handle) return;
    routines_.push_back(Waiting{owner, handle, now});
    // Run the first step now, as a started routine does before its first wait.
    Waiting& added = routines_.back();
    Waiting copy = added;
    routines_.pop_back();
    resume(copy, now);
    if (copy.handle) routines_.push_back(copy);
}

void Scheduler::resume(Waiting& waiting, double now) {
    // The owner may be destroyed by the step itself; the routine is then dropped once suspended.
    const Component* outer = resuming_;
    bool outerCancelled = resumingCancelled_;
    resuming_ = waiting.owner;
    resumingCancelled_ = false;
    waiting.handle.resume();
    bool cancelled = resumingCancelled_;
    resuming_ = outer;
    resumingCancelled_ = outerCancelled;
    if (waiting.handle.done() || cancelled) {
        waiting.handle.destroy();
        waiting.handle = {};
        return;
    }
    waiting.due = now + waiting.handle.promise().waitSeconds;
}

void Scheduler::stopRoutines(const Component* owner) {
    if (owner == resuming_) resumingCancelled_ = true;
    for (auto& w : routines_) {
        if (w.owner == owner && w.handle) {
            w.handle.destroy();
            w.handle = {};
        }
    }
}

size_t Scheduler::routineCount(const Component* owner) const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [&](const Waiting& w) { return w.handle && w.owner == owner; });
}

void Scheduler::cancelAll(const Component* owner) {
    cancelInvoke(owner);
    stopRoutines(owner);
}

void Scheduler::runDue(double now) {
    // Delayed calls: a call may schedule new calls; those due now also run in this pass.
    for (;;) {
        auto next = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (!it->run || it->due > now + kDueSlack) continue;
            if (next == calls_.end() || it->due < next->due ||
                (it->due == next->due && it->sequence < next->sequence)) {
                next = it;
            }
        }
        if (next == calls_.end()) break;
        auto run = std::move(next->run);
        next->run = {};
        run();
    }
    std::erase_if(calls_, [](const Call& c) { return !c.run; });

    // Routine steps: those added while resuming wait for the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (!routines_[i].handle || routines_[i].due > now + kDueSlack) continue;
        Waiting w = routines_[i];
        routines_[i].handle = {};
        resume(w, now);
        if (w.handle) routines_[i] = w;
    }
    std::erase_if(routines_, [](const Waiting& w) { return !w.handle; });
}

}  // namespace vantor
