// Every "Class.name" a scene file names is answered: the handlers of buttons, animation events
// and rewards by a handler of a registered component (on the object itself or a manager of
// that class), any other "Class.name" by a handler or a field; the events of the animation
// table and the game's delayed calls by name likewise. A misspelt binding fails here instead
// of doing nothing when a player presses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "app/DataController.h"
#include "engine/Audio.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "platform/GameSetup.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's scenes: the scene files at the top of the scene folder.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(VANTOR_TEST_ASSETS) / "scenes")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, true, true);
}

// A binding a scene file names, with the object it sits on and whether it must be a handler.
struct Binding {
    std::string file;
    std::string object;
    std::string name;
    bool handler = true;
};

bool looksLikeBinding(const std::string& text) {
    static const std::regex pattern("[A-Z][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*");
    return std::regex_match(text, pattern) && !text.ends_with(".json");
}

// Every string of the description that names "Class.name"; `handlerKey` says the key's strings
// are handlers (a button's onClick, an object's events, a reward's grant).
void collect(const json& node, const std::string& file, const std::string& object, bool handlerKey,
             std::vector<Binding>& out) {
    if (node.is_string()) {
        const std::string text = node.get<std::string>();
        if (looksLikeBinding(text)) out.push_back({file, object, text, handlerKey});
        return;
    }
    if (node.is_array()) {
        for (const auto& item : node)
            collect(item, file, object, handlerKey, out);
        return;
    }
    if (!node.is_object()) return;
    const std::string here = node.contains("name") && node["name"].is_string()
                                 ? node["name"].get<std::string>()
                                 : object;
    for (const auto& [key, value] : node.items()) {
        if (key == "templateFamilies") {
            for (const auto& family : value)
                for (const auto& t : SceneLoader::expandFamily(family))
                    collect(t, file, object, false, out);
            continue;
        }
        bool handlers = handlerKey || key == "onClick" || key == "events" || key == "grant";
        collect(value, file, here, handlers, out);
    }
}

// The files of a scene: its own and those it includes, in loading order.
void sceneFiles(const fs::path& path, std::vector<fs::path>& out) {
    out.push_back(path);
    json scene = readJson(path);
    if (!scene.contains("include")) return;
    for (const auto& part : scene["include"])
        sceneFiles(path.parent_path() / part.get<std::string>(), out);
}

class SceneBindings : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vantor-bindings-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        EngineConfig config;
        config.assetDir = assets_;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_EQ(installGame(*engine_), "");
    }
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        fs::remove_all(dir_);
    }

    // Loads the scene and copies each of its templates once, so their objects answer too;
    // returns the unanswered bindings of its files.
    std::vector<std::string> unanswered(const std::string& sceneName) {
        std::vector<std::string> problems;
        if (auto error = engine_->loadSceneNow(sceneName)) return {*error};
        std::vector<fs::path> files;
        sceneFiles(fs::path(assets_) / "scenes" / (sceneName + ".json"), files);
        std::vector<Binding> bindings;
        for (const fs::path& file : files) {
            json part = readJson(file);
            collect(part, fs::relative(file, assets_).string(), "", false, bindings);
            auto instantiate = [&](const json& t) {
                engine_->scene()->instantiate(t.at("name").get<std::string>(), {});
            };
            if (part.contains("templates"))
                for (const auto& t : part["templates"])
                    instantiate(t);
            if (part.contains("templateFamilies"))
                for (const auto& family : part["templateFamilies"])
                    for (const auto& t : SceneLoader::expandFamily(family))
                        instantiate(t);
        }
        for (const Binding& b : bindings) {
            const std::string cls = b.name.substr(0, b.name.find('.'));
            if (!b.handler && !engine_->createComponent(cls, json::object())) continue;  // no class
            if (!answered(b)) {
                problems.push_back(b.file + ": " + b.object + " names " + b.name + ", which no " +
                                   (b.handler ? "handler" : "handler or field") + " answers");
            }
        }
        return problems;
    }

    // The binding on the named object (or its copy), or on a manager of its class.
    bool answered(const Binding& b) const {
        std::vector<GameObject*> contexts{nullptr};
        for (Scene* s : {engine_->scene(), &engine_->keep()}) {
            for (const auto& o : s->objects()) {
                if (o->name() == b.object || o->name() == b.object + "(Clone)")
                    contexts.push_back(o.get());
            }
        }
        for (GameObject* context : contexts) {
            if (engine_->answersHandler(b.name, context)) return true;
            if (!b.handler && engine_->answersField(b.name, context)) return true;
        }
        return false;
    }

    // Whether a component of that class, as its factory makes it, publishes the handler.
    bool classAnswers(const std::string& cls, const std::string& handler) const {
        auto component = engine_->createComponent(cls, json::object());
        if (!component) return false;
        Binder binder;
        component->describe(binder);
        return binder.findHandler(handler) != nullptr;
    }

    std::string assets_ = VANTOR_TEST_ASSETS;
    fs::path dir_;
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(SceneBindings, EveryHandlerAndFieldThatASceneNamesIsAnswered) {
    std::vector<std::string> problems;
    for (const std::string& scene : sceneNames()) {
        for (const std::string& p : unanswered(scene))
            problems.push_back(scene + ": " + p);
    }
    std::ostringstream all;
    for (const auto& p : problems)
        all << p << "\n";
    EXPECT_TRUE(problems.empty()) << all.str();
}

TEST_F(SceneBindings, TheAnimationEventsAndTheGamesDelayedCallsByNameAreAnswered) {
    // What must be answered: the animation table's own events, and every delayed call by name
    // in the game's sources ("engine().invoke(*this, "Move", 0.2)") by the class it is made in.
    std::set<std::pair<std::string, std::string>> wanted;
    json animations = readJson(fs::path(assets_) / "animations.json");
    for (const auto& [id, def] : animations.items()) {
        if (def.is_object() && def.contains("event")) {
            std::string event = def["event"].get<std::string>();
            wanted.insert({event.substr(0, event.find('.')), event.substr(event.find('.') + 1)});
        }
    }
    // A member's definition starts a line: "void GameManager::Move() {".
    static const std::regex definition(
        "\\n[A-Za-z_][A-Za-z0-9_:<>&* ]* ([A-Z][A-Za-z0-9]*)::[A-Za-z0-9_]+\\(");
    static const std::regex delayed("invoke\\(\\s*\\*this,\\s*\"([A-Za-z0-9_]+)\",\\s*[^,()]+\\)");
    size_t calls = 0;
    // Build folders are not entered at all: other tests make and remove folders in them while
    // this one walks, which would end the walk with an error.
    for (auto it = fs::recursive_directory_iterator(VANTOR_SOURCE_DIR);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code ec;
        if (entry.is_directory(ec) &&
            (name.starts_with("build") || name.starts_with(".") || name == "tests" ||
             name == "engine" || name == "node_modules")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), delayed);
             it != std::sregex_iterator(); ++it) {
            // The class of the function the call is made in: the last definition before it.
            std::string before = source.substr(0, static_cast<size_t>(it->position()));
            std::string cls;
            for (auto d = std::sregex_iterator(before.begin(), before.end(), definition);
                 d != std::sregex_iterator(); ++d)
                cls = (*d)[1];
            ASSERT_FALSE(cls.empty()) << path << ": a delayed call outside any member";
            wanted.insert({cls, (*it)[1]});
            ++calls;
        }
    }
    EXPECT_GT(calls, 5u) << "the sources' delayed calls by name were not found";
    std::erase_if(wanted, [&](const auto& w) { return classAnswers(w.first, w.second); });
    std::ostringstream left;
    for (const auto& [cls, handler] : wanted)
        left << cls << "." << handler << "\n";
    EXPECT_TRUE(wanted.empty()) << "answered by no registered component:\n" << left.str();
}

}  // namespace
}  // namespace vantor
