/*
 * Checks when delayed calls and coroutine routines run, by having a probe component log each step
 * with the frame number it happened on. The fixture advances 50 frames per second of game time, so
 * due times translate into exact frame numbers. Both kinds of work belong to a component and end
 * when its object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

struct Probe : Component {
    const char* className() const override { return "Probe"; }
    std::vector<std::string> log;
    // The part before the first co_await has already run when startRoutine returns, which is why
    // a@0 is logged before any frame. The waits add up: 0.1 s is 5 frames, giving b@5, and 1.0 s
    // is 50 more, giving c@55.
    Routine steps(Engine& e) {
        log.push_back("a@" + std::to_string(e.frameCount()));
        co_await WaitSeconds{0.1};
        log.push_back("b@" + std::to_string(e.frameCount()));
        co_await WaitSeconds{1.0};
        log.push_back("c@" + std::to_string(e.frameCount()));
    }
};

TEST(Scheduler, DelayedCallsRunInDueOrderOnTheFrameTheirTimeIsReached) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "P"}]})");
    Probe& p = scene.findAny("P")->addComponent<Probe>();
    f.engine->flushAwake();
    // Queued before the earlier call on purpose, so the log shows ordering by due time and not by
    // insertion.
    f.engine->invoke(
        p, "late", [&] { p.log.push_back("late@" + std::to_string(f.engine->frameCount())); }, 2.0);
    f.engine->invoke(
        p, "early", [&] { p.log.push_back("early@" + std::to_string(f.engine->frameCount())); },
        0.02);
    f.engine->invoke(
        p, "twin", [&] { p.log.push_back("twin@" + std::to_string(f.engine->frameCount())); }, 2.0);
    f.frames(99);
    EXPECT_EQ(p.log, (std::vector<std::string>{"early@1"}));
    f.frames(1);  // 2 s at 50 frames per second is frame 100; same-time calls keep their order
    EXPECT_EQ(p.log, (std::vector<std::string>{"early@1", "late@100", "twin@100"}));
}

TEST(Scheduler, RoutinesWaitBetweenStepsAndStopWithTheirOwner) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "P"}, {"name": "Q"}]})");
    Probe& p = scene.findAny("P")->addComponent<Probe>();
    Probe& q = scene.findAny("Q")->addComponent<Probe>();
    f.engine->flushAwake();
    f.engine->startRoutine(p, p.steps(*f.engine));
    f.engine->startRoutine(q, q.steps(*f.engine));
    f.engine->invoke(
        q, "never", [&] { q.log.push_back("never"); }, 0.5);
    EXPECT_EQ(p.log, (std::vector<std::string>{"a@0"}));
    f.frames(5);
    EXPECT_EQ(p.log, (std::vector<std::string>{"a@0", "b@5"}));
    // Destroyed at frame 5, well before its 0.5 s call would be due at frame 25 and its routine's
    // last step at frame 55.
    scene.destroy(&q.gameObject());
    f.frames(60);
    EXPECT_EQ(p.log, (std::vector<std::string>{"a@0", "b@5", "c@55"}));
    EXPECT_EQ(f.engine->scheduler().routineCount(&q), 0u);
}

}  // namespace
}  // namespace vantor
