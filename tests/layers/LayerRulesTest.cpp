#include <gtest/gtest.h>

#include "tests/layers/LayerRules.h"

namespace vantor::layers {
namespace {

// Turns the report into one text so that a failure prints all broken rules at once, and an empty
// text means none.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

TEST(LayerRules, TheTreeKeepsItsLayers) {
    // The root comes from a macro that the build has to define.
    auto files = readSourceTree(VANTOR_SOURCE_DIR);
    // With no files there would be no violations either, so the next check would pass without
    // having looked at anything.
    ASSERT_GT(files.size(), 100u);  // the tree was found
    EXPECT_EQ(joined(findViolations(files)), "");
}

TEST(LayerRules, EachBrokenRuleIsReportedWithItsFileAndLine) {
    struct Case {
        std::vector<SourceFile> files;
        std::string report;
    };
    const Case cases[] = {
        // Allowed: the platform and the benchmarks on SDL, art on cairo, game on engine and on
        // other game folders.
        {{{"platform/SdlAudio.h", "#include <SDL.h>\n"},
          {"bench/BareSdlRun.cpp", "#include <SDL.h>\n"},
          {"art/ArtKit.h", "#include <cairo.h>\n#include \"engine/Math.h\"\n"},
          {"board/GameManager.h", "#include \"app/GameData.h\"\n#include <vector>\n"},
          {"obstacles/DarkRune.cpp", "#include \"board/GameManager.h\"\n"},
          {"tests/platform/SdlTest.cpp", "#include <SDL.h>\n"},
          {"app/SaveFile.cpp", "#include <sys/stat.h>\n"}},
         ""},
        {{{"board/Probe.cpp", "// probe\n\n#include <SDL.h>\n"}},
         "board/Probe.cpp:3: includes SDL (only bench/, platform/)\n"},
        {{{"app/Net.cpp", "#include <curl/curl.h>\n #  include <openssl/evp.h>\n"}},
         "app/Net.cpp:1: includes curl (only platform/)\n"
         "app/Net.cpp:2: includes OpenSSL (only platform/)\n"},
        {{{"sound/Synth.cpp", "#include <cairo/cairo.h>\n#include <SDL2/SDL_audio.h>\n"}},
         "sound/Synth.cpp:1: includes cairo (only art/, platform/)\n"
         "sound/Synth.cpp:2: includes SDL (only bench/, platform/)\n"},
        {{{"tests/board/Probe.cpp", "#include \"SDL_ttf.h\"\n"}},
         "tests/board/Probe.cpp:1: includes SDL (only bench/, platform/)\n"},
        {{{"engine/Scene.cpp", "#include \"app/GameData.h\"\n"}},
         "engine/Scene.cpp:1: includes app/ (engine/ may include engine/)\n"},
        {{{"progression/Map.cpp", "#include \"platform/SdlAudio.h\"\n#include \"art/ArtKit.h\"\n"}},
         "progression/Map.cpp:1: includes platform/ (the game may include engine/, rules/ and its "
         "own folders)\n"
         "progression/Map.cpp:2: includes art/ (the game may include engine/, rules/ and its own "
         "folders)\n"},
        // The rules: the game includes them; they include only themselves and the generator.
        {{{"board/GameManager.h", "#include \"rules/GameState.h\"\n"},
          {"rules/GameState.h", "#include \"rules/BoardModel.h\"\n#include \"engine/Random.h\"\n"},
          {"tests/rules/GameRulesTest.cpp", "#include \"rules/GameState.h\"\n"}},
         ""},
        {{{"rules/GameState.h", "#include \"engine/Scene.h\"\n#include \"board/GameManager.h\"\n"}},
         "rules/GameState.h:1: includes engine/ (rules/ may include engine/Random.h, rules/)\n"
         "rules/GameState.h:2: includes board/ (rules/ may include engine/Random.h, rules/)\n"},
        // The encodings stand on nothing: the server links them as the browser build does.
        {{{"platform/web/WebCrypto.cpp", "#include \"encoding/Base64.h\"\n"},
          {"encoding/Base64.cpp", "#include \"encoding/Base64.h\"\n#include <cstdint>\n"}},
         ""},
        {{{"encoding/Base64.cpp", "#include \"engine/Log.h\"\n"}},
         "encoding/Base64.cpp:1: includes engine/ (encoding/ may include encoding/)\n"},
        // obstacles/ builds with board/, so obstacles -> app -> board is a circle.
        {{{"app/GameComponents.cpp", "#include \"obstacles/ObstacleComponents.h\"\n"},
          {"board/GameManager.h", "#include \"app/GameData.h\"\n"}},
         "circle between folders: app -> board -> app\n"},
        // A call of a component by its class's name ties its folder to the caller's as an
        // include does: the board reading the score records by name while they include it.
        {{{"progression/ScoreManager.h",
           "#include \"board/BestScores.h\"\nclass ScoreManager : public Component,\n"},
          {"board/GameEnd.cpp",
           "    auto best = engine().getField(\"ScoreManager\", \"highscore\");\n"}},
         "circle between folders: board -> progression -> board\n"},
        {{{"online/LoginManager.h", "class LoginManager : public Component, public Status {\n"},
          {"app/ChangeScene.cpp",
           "#include \"engine/SceneHelpers.h\"\n"
           "    handOff(engine(), \"LoginManager\", \"Forget\");\n"},
          {"online/LoginGuest.cpp", "#include \"app/GameData.h\"\n"}},
         "circle between folders: app -> online -> app\n"},
        // Downwards only, a component's own handler, or a name no component has: no circle.
        {{{"online/LoginManager.h", "class LoginManager : public Component {\n"},
          {"online/LoginGuest.cpp",
           "    handBack(\"PlayerLogin\");\n#include \"app/GameData.h\"\n"},
          {"progression/Unlock.cpp",
           "    engine().manager(\"LoginManager\");\n"
           "    callHandler(\"GameData.save\");\n"}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front().path);
        EXPECT_EQ(joined(findViolations(c.files)), c.report);
    }
}

}  // namespace
}  // namespace vantor::layers
