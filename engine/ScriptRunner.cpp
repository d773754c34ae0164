#include "engine/ScriptRunner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/InputField.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

bool splitField(const std::string& text, std::string& cls, std::string& field) {
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    cls = text.substr(0, dot);
    field = text.substr(dot + 1);
    return true;
}

std::string joinFrom(const ScriptRunner::Args& args, size_t first) {
    std::string joined;
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first) joined += ' ';
        joined += args[i];
    }
    return joined;
}

bool parseKey(const std::string& name, Key& key) {
    static const std::pair<const char*, Key> keys[] = {{"up", Key::Up},
                                                       {"down", Key::Down},
                                                       {"left", Key::Left},
                                                       {"right", Key::Right},
                                                       {"w", Key::Up},
                                                       {"s", Key::Down},
                                                       {"a", Key::Left},
                                                       {"d", Key::Right},
                                                       {"back", Key::Back},
                                                       {"escape", Key::Back},
                                                       {"enter", Key::Enter},
                                                       {"space", Key::Space},
                                                       {"backspace", Key::Backspace},
                                                       {"delete", Key::Delete},
                                                       {"home", Key::Home},
                                                       {"end", Key::End},
                                                       {"tab", Key::Tab}};
    for (auto& [n, k] : keys) {
        if (name == n) {
            key = k;
            return true;
        }
    }
    return false;
}

bool visible(const GameObject* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

void ScriptRunner::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void ScriptRunner::addPrintTopic(const std::string& name, PrintTopic topic) {
    topics_[name] = std::move(topic);
}

void ScriptRunner::addExpectTopic(const std::string& name, ExpectTopic topic) {
    expectTopics_[name] = std::move(topic);
}

ScriptRunner::Args ScriptRunner::split(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    Args args;
    std::string word;
    while (in >> word)
        args.push_back(word);
    return args;
}

int ScriptRunner::fail(int lineNumber, const std::string& message, int status) {
    err_ << "line " << lineNumber << ": " << message << std::endl;
    return status;
}

void ScriptRunner::stepFrame(const std::function<void(Input&)>& feed) {
    engine_.input().beginFrame();
    if (feed) feed(engine_.input());
    engine_.step();
}

void ScriptRunner::stepFrames(int count) {
    for (int i = 0; i < count; ++i)
        stepFrame();
}

std::string ScriptRunner::drag(Vec2 start, Vec2 delta) {
    constexpr int kMoveFrames = 3;
    stepFrame([&](Input& in) { in.mousePressed(start); });
    for (int i = 1; i <= kMoveFrames; ++i) {
        Vec2 p = start + delta * (static_cast<float>(i) / kMoveFrames);
        stepFrame([&](Input& in) { in.mouseMoved(p); });
    }
    stepFrame([&](Input& in) { in.mouseReleased(start + delta); });
    return {};
}

std::string ScriptRunner::print(const Args& args) {
    if (args.size() < 2) return "print needs a topic or a field";
    const std::string& what = args[1];
    if (auto topic = topics_.find(what); topic != topics_.end()) {
        return topic->second(args, out_);
    }
    if (what == "visible") {
        if (args.size() != 3) return "usage: print visible NAME";
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return "no object named " + args[2];
        out_ << args[2] << (visible(o) ? " visible" : " hidden") << "\n";
        return {};
    }
    if (what == "text") {
        if (args.size() != 3) return "usage: print text NAME";
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return "no object named " + args[2];
        auto* text = o->getComponentInChildren<Text>();
        if (!text) return args[2] + " has no text";
        out_ << args[2] << ": " << text->text << "\n";
        return {};
    }
    if (what == "texts") {
        for (Scene* s : {engine_.scene(), &engine_.keep()}) {
            if (!s) continue;
            for (const auto& o : s->objects()) {
                if (!visible(o.get())) continue;
                if (auto* text = o->getComponent<Text>()) {
                    out_ << o->name() << ": " << text->text << "\n";
                }
            }
        }
        return {};
    }
    if (what == "animations") {
        if (args.size() != 3) return "usage: print animations NAME";
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return "no object named " + args[2];
        out_ << args[2] << ":";
        for (const auto& id : o->animation().history)
            out_ << ' ' << id;
        out_ << "\n";
        return {};
    }
    std::string cls, field;
    if (!splitField(what, cls, field)) return "unknown print topic '" + what + "'";
    auto value = engine_.getField(cls, field);
    if (!value) return "unknown field " + what;
    out_ << what << " = " << *value << "\n";
    return {};
}

int ScriptRunner::expect(const Args& args, int lineNumber) {
    if (args.size() < 2) return fail(lineNumber, "expect needs a field and a value", 2);
    const std::string& what = args[1];
    if (auto topic = expectTopics_.find(what); topic != expectTopics_.end()) {
        std::string scriptError;
        std::string mismatch = topic->second(args, scriptError);
        if (!scriptError.empty()) return fail(lineNumber, scriptError, 2);
        return mismatch.empty() ? 0 : fail(lineNumber, mismatch, 1);
    }
    if (what == "visible" || what == "hidden") {
        if (args.size() != 3) return fail(lineNumber, "usage: expect visible|hidden NAME", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        bool want = what == "visible";
        if (visible(o) != want) {
            return fail(
                lineNumber,
                "expected " + args[2] + " " + what + ", but it is " + (want ? "hidden" : "visible"),
                1);
        }
        return 0;
    }
    if (what == "text") {
        if (args.size() < 3) return fail(lineNumber, "usage: expect text NAME VALUE", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        auto* text = o->getComponentInChildren<Text>();
        if (!text) return fail(lineNumber, args[2] + " has no text", 2);
        std::string want = joinFrom(args, 3);
        if (text->text != want) {
            return fail(lineNumber,
                        "expected text of " + args[2] + " '" + want + "', got '" + text->text + "'",
                        1);
        }
        return 0;
    }
    if (what == "animation") {
        if (args.size() != 4) return fail(lineNumber, "usage: expect animation NAME ID", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        for (const auto& id : o->animation().history) {
            if (id == args[3]) return 0;
        }
        return fail(lineNumber, "animation '" + args[3] + "' was not restarted on " + args[2], 1);
    }
    std::string cls, field;
    if (!splitField(what, cls, field)) return fail(lineNumber, "unknown expectation " + what, 2);
    auto value = engine_.getField(cls, field);
    if (!value) return fail(lineNumber, "unknown field " + what, 2);
    std::string want = joinFrom(args, 2);
    bool same = *value == want;
    float a = 0, b = 0;
    if (!same && FieldTable::parse(*value, a) && FieldTable::parse(want, b)) {
        same = std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
    }
    if (!same) return fail(lineNumber, "expected " + what + " = " + want + ", got " + *value, 1);
    return 0;
}

int ScriptRunner::runLine(const std::string& line, int lineNumber) {
    Args args = split(line);
    if (args.empty()) return 0;
    const std::string& cmd = args[0];
    std::string error;
    auto needs = [&](size_t n, const char* usage) {
        if (args.size() != n) error = std::string("usage: ") + usage;
        return error.empty();
    };
    if (auto custom = commands_.find(cmd); custom != commands_.end()) {
        error = custom->second(args);
    } else if (cmd == "seed") {
        int seed = 0;
        if (needs(2, "seed N") && FieldTable::parse(args[1], seed)) {
            engine_.random().seed(static_cast<uint32_t>(seed));
        } else if (error.empty()) {
            error = "seed needs an integer";
        }
    } else if (cmd == "record") {
        if (args.size() < 3) {
            error = "usage: record FIELD VALUE";
        } else {
            bool known = false;
            if (!engine_.setField("GameData", args[1], joinFrom(args, 2), &known)) {
                error = known ? "bad value for GameData." + args[1]
                              : "unknown field GameData." + args[1];
            }
        }
    } else if (cmd == "pref") {
        if (args.size() < 3) {
            error = "usage: pref KEY VALUE";
        } else {
            engine_.prefs().setString(args[1], joinFrom(args, 2));
        }
    } else if (cmd == "scene") {
        if (needs(2, "scene NAME")) {
            if (auto e = engine_.loadSceneNow(args[1])) error = *e;
        }
    } else if (cmd == "wait") {
        float seconds = 0;
        if (needs(2, "wait SECONDS") && FieldTable::parse(args[1], seconds) && seconds >= 0) {
            stepFrames(static_cast<int>(std::lround(seconds / Engine::kFrameSeconds)));
        } else if (error.empty()) {
            error = "wait needs a number of seconds";
        }
    } else if (cmd == "frames") {
        int n = 0;
        if (needs(2, "frames N") && FieldTable::parse(args[1], n) && n >= 0) {
            stepFrames(n);
        } else if (error.empty()) {
            error = "frames needs a count";
        }
    } else if (cmd == "swipe") {
        static const std::map<std::string, Vec2> directions = {
            {"up", {0, 150}}, {"down", {0, -150}}, {"left", {-150, 0}}, {"right", {150, 0}}};
        auto d = args.size() == 2 ? directions.find(args[1]) : directions.end();
        if (d == directions.end()) {
            error = "usage: swipe up|down|left|right";
        } else {
            error = drag(swipeOrigin_, d->second);
        }
    } else if (cmd == "drag") {
        float dx = 0, dy = 0;
        if (needs(3, "drag DX DY") && FieldTable::parse(args[1], dx) &&
            FieldTable::parse(args[2], dy)) {
            error = drag(swipeOrigin_, {dx, dy});
        } else if (error.empty()) {
            error = "drag needs two numbers";
        }
    } else if (cmd == "key") {
        Key key{};
        if (needs(2, "key NAME") && parseKey(args[1], key)) {
            stepFrame([&](Input& in) { in.keyPressed(key); });
        } else if (error.empty()) {
            error = "unknown key " + args[1];
        }
    } else if (cmd == "press") {
        if (needs(2, "press NAME")) {
            GameObject* o = engine_.find(args[1]);
            Button* button = o ? o->getComponent<Button>() : nullptr;
            if (!o) {
                error = "no shown object named " + args[1];
            } else if (!button) {
                error = args[1] + " is not a button";
            } else {
                button->click();  // a button that is not interactable ignores the press
            }
        }
    } else if (cmd == "type" || cmd == "compose" || cmd == "paste") {
        // Focuses the field as a press would and hands it the text as the platform does.
        GameObject* o = args.size() >= 2 ? engine_.find(args[1]) : nullptr;
        InputField* field = o ? o->getComponent<InputField>() : nullptr;
        if (args.size() < 2) {
            error = "usage: " + cmd + " FIELD TEXT";
        } else if (!field) {
            error = o ? args[1] + " is not a text field" : "no shown object named " + args[1];
        } else {
            engine_.setFocusedField(field);
            std::string text = joinFrom(args, 2);
            stepFrame([&](Input& in) {
                if (cmd == "type") in.textCommitted(text);
                if (cmd == "compose") in.textComposing(text);
                if (cmd == "paste") in.textPasted(text);
            });
        }
    } else if (cmd == "call") {
        if (needs(2, "call Class.handler") && !engine_.callHandler(args[1])) {
            error = "no handler " + args[1];
        }
    } else if (cmd == "set") {
        if (args.size() < 3) {
            error = "usage: set Class.field VALUE";
        } else {
            std::string cls, field;
            bool known = false;
            if (!splitField(args[1], cls, field)) {
                error = "not a field name: " + args[1];
            } else if (!engine_.setField(cls, field, joinFrom(args, 2), &known)) {
                error = known ? "bad value for " + args[1] : "unknown field " + args[1];
            }
        }
    } else if (cmd == "print") {
        error = print(args);
    } else if (cmd == "expect") {
        return expect(args, lineNumber);
    } else {
        error = "unknown command '" + cmd + "'";
    }
    out_.flush();
    return error.empty() ? 0 : fail(lineNumber, error, 2);
}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (int status = runLine(line, number)) return status;
    }
    return 0;
}

}  // namespace vantor
