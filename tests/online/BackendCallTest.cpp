// The one backend call of the game's managers: never answered inside the press that asked,
// handlers only for an asker still there, the outcome settled either way.

#include "online/BackendCall.h"

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "online/BackendError.h"
#include "tests/online/BackendFixture.h"

namespace vantor::testing {
namespace {

// Answers every call at once with empty data.
class AnsweringServer : public HttpClient {
public:
    ~AnsweringServer() override { finishStartedRequests(); }
    HttpResult perform(const HttpRequest&) override {
        return {"", {200, {}, R"({"code":200,"status":"OK","data":{}})"}};
    }
};

class Asker : public Component {
public:
    const char* className() const override { return "Asker"; }
};

struct Told {
    int replies = 0;
    int failures = 0;
    std::vector<bool> settled;
};

struct BackendCallTest : BackendTest<AnsweringServer> {
    Asker* makeAsker() {
        fx.writeScene("calls", R"({"objects": []})");
        fx.open("calls");
        GameObject& holder = fx.engine->scene()->createObject("Asker");
        auto asker = std::make_unique<Asker>();
        Asker* raw = asker.get();
        holder.attach(std::move(asker));
        fx.engine->flushAwake();
        return raw;
    }
    void ask(Asker& asker, std::weak_ptr<void> alive, Told& told) {
        callBackend(
            asker, std::move(alive), "GetUserData", nlohmann::json::object(),
            [&told](const nlohmann::json&) { ++told.replies; },
            [&told](const BackendError&) { ++told.failures; },
            [&told](bool ok) { told.settled.push_back(ok); });
    }
};

TEST_F(BackendCallTest, WithNoBackendTheFailureComesTheNextFrameNeverInsideThePress) {
    Asker* asker = makeAsker();
    auto alive = std::make_shared<bool>(true);
    Told told;
    ask(*asker, alive, told);
    EXPECT_EQ(told.failures, 0);  // not inside the press that asked
    fx.frames(1);
    EXPECT_EQ(told.failures, 1);
    EXPECT_EQ(told.replies, 0);
    EXPECT_EQ(told.settled, std::vector<bool>{false});
}

TEST_F(BackendCallTest, AReplyRunsInALaterFrameAndOnlyForAnAskerStillThere) {
    connect(std::chrono::seconds(2));
    Asker* asker = makeAsker();
    auto alive = std::make_shared<bool>(true);
    Told stays;
    ask(*asker, alive, stays);
    EXPECT_EQ(stays.replies, 0);
    settle();
    EXPECT_EQ(stays.replies, 1);
    EXPECT_EQ(stays.settled, std::vector<bool>{true});

    // The asker goes before its reply: no handler of it runs, the outcome is settled all the
    // same for whoever still owns it.
    Told gone;
    ask(*asker, alive, gone);
    alive.reset();
    settle();
    EXPECT_EQ(gone.replies, 0);
    EXPECT_EQ(gone.failures, 0);
    EXPECT_EQ(gone.settled, std::vector<bool>{true});
}

TEST_F(BackendCallTest, WhatTheSaveRecordKeepsIsHandledWhicheverSceneIsUp) {
    connect(std::chrono::seconds(2));
    Asker* asker = makeAsker();
    Told told;
    ask(*asker, keptInTheSaveRecord(), told);
    fx.writeScene("next", R"({"objects": []})");
    fx.open("next");  // the asker's scene is gone before the reply
    settle();
    EXPECT_EQ(told.replies, 1);
    EXPECT_EQ(told.settled, std::vector<bool>{true});
}

TEST_F(BackendCallTest, FromAReplysHandlerWithNoAskerTheFailureComesAtOnce) {
    Told told;
    callBackend(
        nullptr, keptInTheSaveRecord(), "UpdateUserData", nlohmann::json::object(),
        [&told](const nlohmann::json&) { ++told.replies; },
        [&told](const BackendError&) { ++told.failures; },
        [&told](bool ok) { told.settled.push_back(ok); });
    EXPECT_EQ(told.failures, 1);
    EXPECT_EQ(told.replies, 0);
    EXPECT_EQ(told.settled, std::vector<bool>{false});
}

}  // namespace
}  // namespace vantor::testing
