/*
 * Runs short text scripts through a ScriptRunner against a small scene and checks the exit status,
 * the printed output and the first error line. Each test builds its scene first and then hands
 * engine and script to one helper, which collects both output streams. Two tests are tables of
 * cases with a fresh engine per case, so nothing a script changes carries over to the next. The
 * last one also lets the script alter the scene through a field that the test registers before the
 * run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/FieldTable.h"
#include "engine/ScriptRunner.h"
#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

struct ScriptResult {
    // 0 when the script ran through, 1 when an expectation or a press failed, 2 when the script
    // itself is wrong, such as an unknown command or name.
    int status;
    std::string out, err;
};

ScriptResult runScript(EngineFixture& f, const std::string& script) {
    std::ostringstream out, err;
    ScriptRunner runner(*f.engine, out, err);
    std::istringstream in(script);
    int status = runner.run(in);
    return {status, out.str(), err.str()};
}

TEST(ScriptRunner, ScriptErrorsStopWithTheirLineAndStatusTwoAndFailedExpectationsWithOne) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"# a comment\n\njump 3\n", 2, "line 3: unknown command 'jump'"},
        {"wait soon\n", 2, "line 1: wait needs a number of seconds"},
        {"print visible Nobody\n", 2, "line 1: no object named Nobody"},
        {"print Probe.missing\n", 2, "line 1: unknown field Probe.missing"},
        {"press Label\n", 2, "line 1: Label is not a button"},
        {"expect text Label Goodbye\n", 1,
         "line 1: expected text of Label 'Goodbye', got 'Hello there'"},
        {"expect hidden Label\n", 1, "line 1: expected Label hidden, but it is visible"},
        {"frames 2\nexpect text Label Hello there\n", 0, ""},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.sceneFrom(R"({"objects": [{"name": "Label", "space": "ui",
            "components": [{"type": "Text", "text": "Hello there"}]}]})");
        ScriptResult r = runScript(f, c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        // Compares the first line only. With no error there is no newline to find, and substr then
        // yields the whole, empty string.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.script;
    }
}

TEST(ScriptRunner, PrintsInTheDocumentedFormats) {
    EngineFixture f;
    f.engine->animations().load(nlohmann::json::parse(R"({"Spawn": {"duration": 0.1}})"));
    f.sceneFrom(R"({"objects": [
        {"name": "Label", "space": "ui", "components": [{"type": "Text", "text": "32"}]},
        {"name": "Panel", "active": false, "children": [{"name": "Inner", "components": [{"type": "Text", "text": "x"}]}]}]})");
    // Only Spawn was loaded with a duration, yet both names are expected in the output, in the
    // order they were played.
    f.engine->playAnimation(*f.engine->findAny("Label"), "Spawn");
    f.engine->playAnimation(*f.engine->findAny("Label"), "Combine");
    ScriptResult r =
        runScript(f,
                  "print text Label\nprint visible Inner\nprint visible Label\nprint texts\n"
                  "print animations Label\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Inner is active itself but hidden through its inactive parent, and "print texts" leaves its
    // "x" out.
    EXPECT_EQ(r.out, "Label: 32\nInner hidden\nLabel visible\nLabel: 32\nLabel: Spawn Combine\n");
}

TEST(ScriptRunner, PressClicksWhereTheButtonIsAndFailsWhenAClickCannotReachIt) {
    struct Case {
        const char* script;
        int status;
        const char* message;
        int clicks;
    };
    // "expect covered" holds whenever a click cannot reach the button, so it also passes for one
    // that is off screen or hidden.
    const Case cases[] = {
        {"press Ok\nexpect reachable Ok\n", 0, "", 1},
        {"press Hidden\n", 1, "line 1: Hidden is hidden", 0},
        {"press Away\n", 1, "line 1: Away is off screen", 0},
        {"set Probe.cover 1\npress Ok\n", 1, "line 2: Ok is covered: Cover takes the click", 0},
        {"set Probe.cover 1\nexpect covered Ok\nexpect reachable Ok\n", 1,
         "line 3: Ok is covered: Cover takes the click", 0},
        {"expect covered Ok\n", 1, "line 1: expected Ok covered, but a click reaches it", 0},
        {"expect covered Away\nexpect covered Hidden\n", 0, "", 0},
        {"press Nobody\n", 2, "line 1: no object named Nobody", 0},
        {"press\n", 2, "line 1: usage: press NAME", 0},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        Scene& scene = f.sceneFrom(R"({"objects": [
            {"name": "Ok", "space": "ui", "pos": [0, -300], "size": [300, 120],
             "components": [{"type": "Button"}]},
            {"name": "Hidden", "space": "ui", "active": false, "components": [{"type": "Button"}]},
            {"name": "Away", "space": "ui", "pos": [2000, 0], "components": [{"type": "Button"}]},
            {"name": "Cover", "space": "ui", "order": 9, "size": [1080, 1920], "active": false,
             "blocksPointer": true}]})");
        int clicks = 0;
        long framesAtClick = -1;
        scene.findAny("Ok")->getComponent<Button>()->listeners.push_back([&] {
            ++clicks;
            framesAtClick = f.engine->frameCount();
        });
        // Lets a script raise the cover in mid-run: "set Probe.cover 1" activates it, and any
        // other value hides it.
        f.engine->addFieldProvider("Probe", [&](FieldTable& t) {
            t.add(
                "cover",
                [&] { return std::string(scene.findAny("Cover")->activeSelf() ? "1" : "0"); },
                [&](const std::string& v) {
                    scene.findAny("Cover")->setActive(v == "1");
                    return true;
                });
        });
        ScriptResult r = runScript(f, c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.script;
        // Checked for failing scripts too: a refused press must not have run the listener.
        EXPECT_EQ(clicks, c.clicks) << c.script;
        // Down in one frame, up (and the click) in the next.
        if (c.clicks) {
            // Counted from the case's new engine, so a frame run before the press would change
            // this number.
            EXPECT_EQ(framesAtClick, 2) << c.script;
        }
    }
}

}  // namespace
}  // namespace vantor
