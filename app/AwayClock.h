#pragma once
// A clock that runs on while the app is away (the energy's refill, the gift's countdown): the
// shell saves it when the app goes to the background or closes and reads it again when the app
// comes back. Their managers (economy/) sit above the shell; they join `running` from their
// start to their destruction, so the shell reaches them through this, never by name.

#include <algorithm>
#include <vector>

namespace vantor {

class AwayClock {
public:
    virtual void SaveData() = 0;
    virtual void ReStart() = 0;

    static void saveAll() {
        for (AwayClock* clock : std::vector(running))
            clock->SaveData();
    }
    static void restartAll() {
        for (AwayClock* clock : std::vector(running))
            clock->ReStart();
    }

protected:
    ~AwayClock() { stopCounting(); }
    void startCounting() {
        if (std::find(running.begin(), running.end(), this) == running.end())
            running.push_back(this);
    }
    void stopCounting() { std::erase(running, this); }

private:
    static inline std::vector<AwayClock*> running;
};

}  // namespace vantor
