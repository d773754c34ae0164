/*
 * Runs short scripts against a small scene and compares the exit status and the printed text.
 * Script text goes through runScript, which gives the runner in-memory streams in place of real
 * input and output. The exact wording of messages and output lines is part of what is checked, so
 * changing either in the runner means changing it here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ScriptRunner.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

struct ScriptResult {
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
    // A new engine and scene for each script, so that no case sees what an earlier one left
    // behind.
    for (const Case& c : cases) {
        EngineFixture f;
        f.sceneFrom(R"({"objects": [{"name": "Label", "space": "ui",
            "components": [{"type": "Text", "text": "Hello there"}]}]})");
        ScriptResult r = runScript(f, c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        // Compares the first line of the error output. With no newline, find returns npos and
        // substr takes everything, so empty output matches the empty message.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.script;
    }
}

TEST(ScriptRunner, PrintsInTheDocumentedFormats) {
    EngineFixture f;
    f.engine->animations().load(nlohmann::json::parse(R"({"Spawn": {"duration": 0.1}})"));
    f.sceneFrom(R"({"objects": [
        {"name": "Label", "space": "ui", "components": [{"type": "Text", "text": "32"}]},
        {"name": "Panel", "active": false, "children": [{"name": "Inner", "components": [{"type": "Text", "text": "x"}]}]}]})");
    f.engine->playAnimation(*f.engine->findAny("Label"), "Spawn");
    // Combine was not among the loaded animations, yet the listing below names it after Spawn, in
    // the order played.
    f.engine->playAnimation(*f.engine->findAny("Label"), "Combine");
    ScriptResult r =
        runScript(f,
                  "print text Label\nprint visible Inner\nprint visible Label\nprint texts\n"
                  "print animations Label\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Label: 32\nInner hidden\nLabel visible\nLabel: 32\nLabel: Spawn Combine\n");
}

}  // namespace
}  // namespace vantor
