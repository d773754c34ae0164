/*
 * Turns one reader function into a pair of script commands registered with the runner. Both call
 * the reader at the time the command runs, so they see the object's current value; one prints it
 * and the other compares it as exact text. An empty result means success.
 */
#include "engine/ObjectTopics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/ScriptRunner.h"

namespace vantor {

std::string hexColour(const Color& colour) {
    auto byte = [](float c) {
        // Clamping first keeps each channel to two hex digits; 0.5 becomes 127.5, rounds to 128
        // and prints as "80".
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", byte(colour.r), byte(colour.g),
                  byte(colour.b));
    return text;
}

namespace {

std::string lower(std::string text) {
    // `tolower` is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void addObjectTopic(ScriptRunner& runner, Engine& engine, const std::string& topic,
                    ObjectReader read, const std::string& what, ExpectedText expected) {
    using Args = ScriptRunner::Args;
    // The lambda copies `topic` and `read` because it outlives this call, but holds `engine` by
    // reference, so the engine must outlive every use of the command.
    runner.addPrintTopic(
        topic, [&engine, topic, read](const Args& args, std::ostream& out) -> std::string {
            if (args.size() != 3) return "usage: print " + topic + " NAME";
            std::string error;
            std::string value = read(engine, args[2], error);
            if (!error.empty()) return error;
            out << args[2] << " " << topic << " " << value << "\n";
            return {};
        });
    // Two channels keep failures apart: `scriptError` carries wrong usage or a failed read, while
    // the returned text reports a value that differs.
    runner.addExpectTopic(topic,
                          [&engine, topic, read, what, expected](
                              const Args& args, std::string& scriptError) -> std::string {
                              if (args.size() != 4) {
                                  scriptError = "usage: expect " + topic + " NAME " + what;
                                  return {};
                              }
                              std::string value = read(engine, args[2], scriptError);
                              const std::string want =
                                  expected == ExpectedText::lowerCase ? lower(args[3]) : args[3];
                              // Only the expected side was lowered, so a lowerCase topic needs a
                              // reader that already returns lower case, as `hexColour` does.
                              if (!scriptError.empty() || value == want) return {};
                              return args[2] + " " + topic + " is " + value + ", expected " + want;
                          });
}

}  // namespace vantor
