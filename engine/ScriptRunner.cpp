/*
 * Runs a text script against the engine, one command per line, so that a game can be driven and
 * checked without a player. run() feeds lines to runLine(), which splits them into words and picks
 * the command; input commands pass through stepFrame(), which gives the engine its input and
 * advances it one frame. Most commands return an error text, empty for success, which runLine()
 * turns into status 2. expect and press return a status themselves: 1 when the game is not in the
 * wanted state, 2 when the script itself cannot be carried out. The first status other than 0 ends
 * the run.
 */
#include "engine/ScriptRunner.h"

#include <algorithm>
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

// Splits at the first dot: "A.b.c" gives "A" and "b.c". A text with no dot, or with nothing on one
// side of it, is refused and leaves both outputs untouched.
bool splitField(const std::string& text, std::string& cls, std::string& field) {
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    cls = text.substr(0, dot);
    field = text.substr(dot + 1);
    return true;
}

// Names must match exactly, in lower case. Several names may share a key, as "w" and "up" do, and
// `key` is left alone when the name is unknown.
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
                                                       {"tab", Key::Tab},
                                                       {"1", Key::Digit1},
                                                       {"2", Key::Digit2},
                                                       {"3", Key::Digit3},
                                                       {"4", Key::Digit4}};
    for (auto& [n, k] : keys) {
        if (name == n) {
            key = k;
            return true;
        }
    }
    return false;
}

// Accepts null, which counts as hidden. It looks at the active state through the parents, not at
// whether the object is on screen or covered; unreachable() tests that.
bool visible(const GameObject* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

// `out` receives what the script prints and `err` its failures. Streams cannot be copied, so both
// must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

// A later command replaces an earlier one of the same name and goes before a built-in one.
// "expect" and "press" are the exceptions, as runLine() tests for them before it looks here.
void ScriptRunner::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

// Registered topics are looked up first, so one named like a built-in topic or a field hides it.
// The topic receives the whole line's words, with "print" at index 0.
void ScriptRunner::addPrintTopic(const std::string& name, PrintTopic topic) {
    topics_[name] = std::move(topic);
}

// The topic returns its mismatch, empty when the expectation holds, and reports wrong usage
// through its second argument.
void ScriptRunner::addExpectTopic(const std::string& name, ExpectTopic topic) {
    expectTopics_[name] = std::move(topic);
}

// Puts the words from `first` on back together with single spaces, so runs of spaces in the script
// are not kept. A `first` past the end gives an empty text.
std::string ScriptRunner::join(const Args& args, size_t first) {
    std::string joined;
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first) joined += ' ';
        joined += args[i];
    }
    return joined;
}

ScriptRunner::Args ScriptRunner::split(const std::string& line) {
    // A '#' starts a comment wherever it stands, even inside a value. Without one, find() gives
    // npos and the whole line is kept.
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    Args args;
    std::string word;
    while (in >> word)
        args.push_back(word);
    return args;
}

// Returns the status it was given, so callers can report and leave in one statement.
int ScriptRunner::fail(int lineNumber, const std::string& message, int status) {
    err_ << "line " << lineNumber << ": " << message << std::endl;
    return status;
}

// beginFrame() has to come before the feed, so that the new input belongs to the frame that step()
// then runs. An empty `feed` means a frame without new input.
void ScriptRunner::stepFrame(const std::function<void(Input&)>& feed) {
    engine_.input().beginFrame();
    if (feed) feed(engine_.input());
    engine_.step();
}

void ScriptRunner::stepFrames(int count) {
    for (int i = 0; i < count; ++i)
        stepFrame();
}

// Takes five frames: the press, three moves and the release. A delta of 150 to the right moves to
// 50, 100 and 150 and is released at 150. The empty result lets commands return it directly as
// success.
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

// Tries registered topics, then the built-in ones, and last reads the word as Class.field.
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
        // Searches the children too, so a button can be named to read its label.
        auto* text = o->getComponentInChildren<Text>();
        if (!text) return args[2] + " has no text";
        out_ << args[2] << ": " << text->text << "\n";
        return {};
    }
    if (what == "texts") {
        // The current scene may be null, hence the test below. Shown texts are listed under the
        // object that holds them, without searching children.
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

// Follows the same order as print(): registered topics, built-in ones, then Class.field. A
// malformed line or an unknown name gives 2, a state that differs from the wanted one gives 1.
int ScriptRunner::expect(const Args& args, int lineNumber) {
    if (args.size() < 2) return fail(lineNumber, "expect needs a field and a value", 2);
    const std::string& what = args[1];
    if (auto topic = expectTopics_.find(what); topic != expectTopics_.end()) {
        std::string scriptError;
        std::string mismatch = topic->second(args, scriptError);
        // Wrong usage goes before a mismatch, since the comparison means nothing then.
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
    if (what == "covered" || what == "reachable") {
        if (args.size() != 3) return fail(lineNumber, "usage: expect covered|reachable NAME", 2);
        // Falls back to findAny() so that an object find() does not return can still be reported
        // with its reason, such as being hidden, instead of as unknown.
        GameObject* o = engine_.find(args[2]);
        if (!o) o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        std::string why = unreachable(*o);
        if (what == "reachable" && !why.empty()) return fail(lineNumber, why, 1);
        // Whatever reason unreachable() gives satisfies "covered", so a hidden or off-screen
        // object passes as well.
        if (what == "covered" && why.empty())
            return fail(lineNumber, "expected " + args[2] + " covered, but a click reaches it", 1);
        return 0;
    }
    if (what == "text") {
        // The value may be left out: "expect text NAME" then holds for an empty text.
        if (args.size() < 3) return fail(lineNumber, "usage: expect text NAME VALUE", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        auto* text = o->getComponentInChildren<Text>();
        if (!text) return fail(lineNumber, args[2] + " has no text", 2);
        std::string want = join(args, 3);
        if (text->text != want) {
            return fail(lineNumber,
                        "expected text of " + args[2] + " '" + want + "', got '" + text->text + "'",
                        1);
        }
        return 0;
    }
    if (what == "animations") {
        // The whole list, oldest first: also says what was not restarted.
        if (args.size() < 3) return fail(lineNumber, "usage: expect animations NAME [ID...]", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        std::string want = join(args, 3), have;
        for (const auto& id : o->animation().history)
            have += (have.empty() ? "" : " ") + id;
        if (have == want) return 0;
        return fail(lineNumber,
                    "expected animations of " + args[2] + " '" + want + "', got '" + have + "'", 1);
    }
    if (what == "animation") {
        if (args.size() != 4) return fail(lineNumber, "usage: expect animation NAME ID", 2);
        GameObject* o = engine_.findAny(args[2]);
        if (!o) return fail(lineNumber, "no object named " + args[2], 2);
        // One occurrence anywhere in the history is enough; the "animations" topic compares the
        // whole list.
        for (const auto& id : o->animation().history) {
            if (id == args[3]) return 0;
        }
        return fail(lineNumber, "animation '" + args[3] + "' was not restarted on " + args[2], 1);
    }
    std::string cls, field;
    if (!splitField(what, cls, field)) return fail(lineNumber, "unknown expectation " + what, 2);
    auto value = engine_.getField(cls, field);
    if (!value) return fail(lineNumber, "unknown field " + what, 2);
    std::string want = join(args, 2);
    bool same = *value == want;
    float a = 0, b = 0;
    // When the texts differ but both read as numbers, a small difference is allowed, growing with
    // the wanted value: 0.0001 up to 1, and 0.1 for 1000. This keeps rounding in the printed form
    // from failing a check.
    if (!same && FieldTable::parse(*value, a) && FieldTable::parse(want, b)) {
        same = std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
    }
    if (!same) return fail(lineNumber, "expected " + what + " = " + want + ", got " + *value, 1);
    return 0;
}

namespace {

std::string usage(const char* text) {
    return std::string("usage: ") + text;
}

// "DX DY" and an optional "from X Y" after them: a drag's delta and where it starts.
bool parseDrag(const ScriptRunner::Args& args, Vec2 origin, Vec2& start, Vec2& delta) {
    // Three words, or six with "from" as the fourth. "drag 100 0 from 20 30" gives delta (100, 0)
    // and start (20, 30); without "from" the start is `origin`.
    if (args.size() != 3 && !(args.size() == 6 && args[3] == "from")) return false;
    start = origin;
    if (!FieldTable::parse(args[1], delta.x) || !FieldTable::parse(args[2], delta.y)) return false;
    return args.size() == 3 ||
           (FieldTable::parse(args[4], start.x) && FieldTable::parse(args[5], start.y));
}

}  // namespace

// The script's own commands, one row each; the game adds its commands with addCommand.
const std::vector<ScriptRunner::Builtin>& ScriptRunner::builtins() {
    // Built once, on first use. "type", "compose" and "paste" share a method that tells them apart
    // by the command word. "expect" and "press" have no row because they return a status, not an
    // error text.
    static const std::vector<Builtin> table = {
        {"seed", &ScriptRunner::seedCommand},   {"record", &ScriptRunner::recordCommand},
        {"pref", &ScriptRunner::prefCommand},   {"scene", &ScriptRunner::sceneCommand},
        {"wait", &ScriptRunner::waitCommand},   {"frames", &ScriptRunner::framesCommand},
        {"swipe", &ScriptRunner::swipeCommand}, {"drag", &ScriptRunner::dragCommand},
        {"flick", &ScriptRunner::flickCommand}, {"key", &ScriptRunner::keyCommand},
        {"type", &ScriptRunner::textCommand},   {"compose", &ScriptRunner::textCommand},
        {"paste", &ScriptRunner::textCommand},  {"call", &ScriptRunner::callCommand},
        {"set", &ScriptRunner::setCommand},     {"print", &ScriptRunner::print},
    };
    return table;
}

std::string ScriptRunner::seedCommand(const Args& args) {
    int seed = 0;
    if (args.size() != 2) return usage("seed N");
    if (!FieldTable::parse(args[1], seed)) return "seed needs an integer";
    // The cast wraps a negative seed, so -1 becomes 4294967295 and is still repeatable.
    engine_.random().seed(static_cast<uint32_t>(seed));
    return {};
}

std::string ScriptRunner::recordCommand(const Args& args) {
    if (args.size() < 3) return usage("record FIELD VALUE");
    // Filled in by setField() and read only after it fails, to tell a value that does not fit from
    // a field that does not exist.
    bool known = false;
    if (engine_.setField("GameData", args[1], join(args, 2), &known)) return {};
    return known ? "bad value for GameData." + args[1] : "unknown field GameData." + args[1];
}

std::string ScriptRunner::prefCommand(const Args& args) {
    if (args.size() < 3) return usage("pref KEY VALUE");
    engine_.prefs().setString(args[1], join(args, 2));
    return {};
}

std::string ScriptRunner::sceneCommand(const Args& args) {
    if (args.size() != 2) return usage("scene NAME");
    if (auto error = engine_.loadSceneNow(args[1])) return *error;
    return {};
}

std::string ScriptRunner::waitCommand(const Args& args) {
    float seconds = 0;
    if (args.size() != 2) return usage("wait SECONDS");
    if (!FieldTable::parse(args[1], seconds) || seconds < 0)
        return "wait needs a number of seconds";
    // Rounds to the nearest whole frame instead of cutting off, so a quotient just below a whole
    // number does not lose a frame. With frames of 20 ms, 0.5 seconds are 25 frames, and less than
    // half a frame runs none.
    stepFrames(static_cast<int>(std::lround(seconds / Engine::kFrameSeconds)));
    return {};
}

std::string ScriptRunner::framesCommand(const Args& args) {
    int n = 0;
    if (args.size() != 2) return usage("frames N");
    if (!FieldTable::parse(args[1], n) || n < 0) return "frames needs a count";
    stepFrames(n);
    return {};
}

std::string ScriptRunner::swipeCommand(const Args& args) {
    static const std::map<std::string, Vec2> directions = {
        {"up", {0, 150}}, {"down", {0, -150}}, {"left", {-150, 0}}, {"right", {150, 0}}};
    // A wrong number of words is treated like an unknown direction, so one test covers both.
    auto d = args.size() == 2 ? directions.find(args[1]) : directions.end();
    if (d == directions.end()) return usage("swipe up|down|left|right");
    return drag(swipeOrigin_, d->second);
}

std::string ScriptRunner::dragCommand(const Args& args) {
    Vec2 start, delta;
    if (!parseDrag(args, swipeOrigin_, start, delta)) return usage("drag DX DY [from X Y]");
    return drag(start, delta);
}

std::string ScriptRunner::flickCommand(const Args& args) {
    Vec2 start, delta;
    if (!parseDrag(args, swipeOrigin_, start, delta)) return usage("flick DX DY [from X Y]");
    // The press, then the whole way and the release in one frame.
    stepFrame([&](Input& in) { in.mousePressed(start); });
    // The move is fed before the release, so the pointer has covered the whole way when it goes
    // up. Unlike drag(), no frame passes in between.
    stepFrame([&](Input& in) {
        in.mouseMoved(start + delta);
        in.mouseReleased(start + delta);
    });
    return {};
}

std::string ScriptRunner::keyCommand(const Args& args) {
    Key key{};
    if (args.size() != 2) return usage("key NAME");
    if (!parseKey(args[1], key)) return "unknown key " + args[1];
    // One frame with the key press; no release is fed afterwards.
    stepFrame([&](Input& in) { in.keyPressed(key); });
    return {};
}

// Returns why a click at the object's centre would not reach it, or an empty text when it would.
// The tests run from the plainest cause to the most specific. Just the centre counts: an object
// covered elsewhere is still reachable, while one whose centre belongs to a child control is
// reported as covered.
std::string ScriptRunner::unreachable(const GameObject& o) const {
    if (!o.activeInHierarchy()) return o.name() + " is hidden";
    Vec2 centre = engine_.centreOf(o);
    if (!engine_.picture().contains(centre)) return o.name() + " is off screen";
    GameObject* hit = engine_.controlAt(centre);
    if (hit == &o) return {};
    if (!hit) return o.name() + " takes no click at its centre";
    return o.name() + " is covered: " + hit->name() + " takes the click";
}

int ScriptRunner::press(const Args& args, int lineNumber) {
    if (args.size() != 2) return fail(lineNumber, usage("press NAME"), 2);
    GameObject* o = engine_.find(args[1]);
    if (!o) o = engine_.findAny(args[1]);
    if (!o) return fail(lineNumber, "no object named " + args[1], 2);
    if (!o->getComponent<Button>()) return fail(lineNumber, args[1] + " is not a button", 2);
    // Status 1, because the script is well formed but the button could not be clicked now. A
    // player could not press it either, so the click is not forced.
    if (std::string why = unreachable(*o); !why.empty()) return fail(lineNumber, why, 1);
    // Down in one frame and up in the next, where the platform's mouse would put them.
    Vec2 at = engine_.windowToPicture(engine_.centreOf(*o));
    stepFrame([&](Input& in) { in.mousePressed(at); });
    stepFrame([&](Input& in) { in.mouseReleased(at); });
    // runLine() returns straight after press() and does not reach its own flush.
    out_.flush();
    return 0;
}

std::string ScriptRunner::textCommand(const Args& args) {
    const std::string& cmd = args[0];
    // Focuses the field as a press would and hands it the text as the platform does.
    GameObject* o = args.size() >= 2 ? engine_.find(args[1]) : nullptr;
    InputField* field = o ? o->getComponent<InputField>() : nullptr;
    if (args.size() < 2) return "usage: " + cmd + " FIELD TEXT";
    if (!field) return o ? args[1] + " is not a text field" : "no shown object named " + args[1];
    engine_.setFocusedField(field);
    // The text may be missing; an empty one is then handed over.
    std::string text = join(args, 2);
    stepFrame([&](Input& in) {
        if (cmd == "type") in.textCommitted(text);
        if (cmd == "compose") in.textComposing(text);
        if (cmd == "paste") in.textPasted(text);
    });
    return {};
}

std::string ScriptRunner::callCommand(const Args& args) {
    if (args.size() != 2) return usage("call Class.handler");
    // The command advances no frame itself, so a script needs "wait" or "frames" after it for
    // effects that come in later frames.
    if (!engine_.callHandler(args[1])) return "no handler " + args[1];
    return {};
}

std::string ScriptRunner::setCommand(const Args& args) {
    if (args.size() < 3) return usage("set Class.field VALUE");
    std::string cls, field;
    bool known = false;
    // Refused before the engine is asked, so a malformed name gets its own message instead of
    // being called an unknown field.
    if (!splitField(args[1], cls, field)) return "not a field name: " + args[1];
    if (engine_.setField(cls, field, join(args, 2), &known)) return {};
    return known ? "bad value for " + args[1] : "unknown field " + args[1];
}

int ScriptRunner::runLine(const std::string& line, int lineNumber) {
    Args args = split(line);
    // Blank lines and lines holding just a comment succeed without doing anything.
    if (args.empty()) return 0;
    const std::string& cmd = args[0];
    // Expectations answer with their own status: 1 when they do not hold.
    if (cmd == "expect") return expect(args, lineNumber);
    if (cmd == "press") return press(args, lineNumber);
    std::string error;
    // Registered commands are asked before the built-in table, so the game can replace a row of
    // it.
    if (auto custom = commands_.find(cmd); custom != commands_.end()) {
        error = custom->second(args);
    } else {
        const auto& table = builtins();
        auto row = std::find_if(table.begin(), table.end(),
                                [&](const Builtin& b) { return cmd == b.name; });
        error = row == table.end() ? "unknown command '" + cmd + "'" : (this->*row->run)(args);
    }
    // Flushed before a failure is reported, so the printed lines come out ahead of the error that
    // follows them.
    out_.flush();
    return error.empty() ? 0 : fail(lineNumber, error, 2);
}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Counts every line from 1, blank ones and comments included, so the number in a message
        // matches the script file.
        ++number;
        if (int status = runLine(line, number)) return status;
    }
    return 0;
}

}  // namespace vantor
