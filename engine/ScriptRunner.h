#pragma once
// Runs a scenario script against the engine on its virtual clock: one command a line, '#'
// starts a comment. The game adds its own commands (the board notation) through addCommand
// and addPrintTopic. An unknown command, object or field stops the script (exit status 2);
// a failed expect stops it with status 1.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace vantor {

class Engine;
class GameObject;
class Input;

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // A command returns an error text to stop the script with status 2, or "" to go on.
    using Command = std::function<std::string(const Args& args)>;
    // A print topic writes its lines to the output; "" or an error text as above.
    using PrintTopic = std::function<std::string(const Args& args, std::ostream& out)>;

    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err);

    void addCommand(const std::string& name, Command command);
    void addPrintTopic(const std::string& name, PrintTopic topic);
    // An expectation the game adds ("expect board ..."): returns "" when it holds, else why
    // not; a usage error is returned through `scriptError` (status 2).
    using ExpectTopic = std::function<std::string(const Args& args, std::string& scriptError)>;
    void addExpectTopic(const std::string& name, ExpectTopic topic);
    // Where swipes start, in picture pixels (y up): the centre of the board by default.

    // Runs the whole script; returns the exit status (0 ok, 1 failed expect, 2 script error).
    int run(std::istream& script);
    // Runs one line; returns the status as above (0: go on).
    int runLine(const std::string& line, int lineNumber);

    // Advances one frame, letting `feed` add input events for it first.
    void stepFrame(const std::function<void(Input&)>& feed = {});
    void stepFrames(int count);

    static Args split(const std::string& line);
    // The words from `first` on, one space between them (a text or a date given in a script).
    static std::string join(const Args& args, size_t first);

private:
    struct Builtin {
        const char* name;
        std::string (ScriptRunner::*run)(const Args& args);
    };
    static const std::vector<Builtin>& builtins();
    std::string seedCommand(const Args& args);
    std::string recordCommand(const Args& args);
    std::string prefCommand(const Args& args);
    std::string sceneCommand(const Args& args);
    std::string waitCommand(const Args& args);
    std::string framesCommand(const Args& args);
    std::string swipeCommand(const Args& args);
    std::string dragCommand(const Args& args);   // drag DX DY [from X Y]
    std::string flickCommand(const Args& args);  // the same, released in the frame it arrives
    std::string keyCommand(const Args& args);
    std::string textCommand(const Args& args);  // type, compose, paste
    std::string callCommand(const Args& args);
    std::string setCommand(const Args& args);

    int fail(int lineNumber, const std::string& message, int status);
    std::string drag(Vec2 start, Vec2 delta);
    std::string print(const Args& args);
    int expect(const Args& args, int lineNumber);
    // press NAME: a click at the centre of the control, through the pointer's own dispatch;
    // fails as an expect does when the click would not reach it.
    int press(const Args& args, int lineNumber);
    // Why a click at the centre of the shown or hidden object would not reach it ("" when it
    // would): hidden, off screen, or the name of the control that takes the click.
    std::string unreachable(const GameObject& object) const;

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    std::map<std::string, PrintTopic> topics_;
    std::map<std::string, ExpectTopic> expectTopics_;
    Vec2 swipeOrigin_{270, 336};
};

}  // namespace vantor
