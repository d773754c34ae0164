#pragma once
// What the game's scenario checks on named objects share: a colour in the form scripts write
// it, and the "print TOPIC NAME" / "expect TOPIC NAME VALUE" pair for one value read off an
// object (a text's colour, an image's fill, a slider's value).

#include <string>

#include "engine/Math.h"

namespace vantor {

class Engine;
class ScriptRunner;

// "rrggbb" in lower case: a '#' would start a comment in a script.
std::string hexColour(const Color& colour);

// The value of one topic on the object called `name`, or an error text in `error`.
using ObjectReader = std::string (*)(Engine& engine, const std::string& name, std::string& error);

enum class ExpectedText { asWritten, lowerCase };

// Adds "print TOPIC NAME" ("NAME TOPIC VALUE") and "expect TOPIC NAME VALUE", whose usage text
// calls the value `what`. With ExpectedText::lowerCase the expected value is compared, and
// reported, in lower case (colours written "FFA0A0" or "ffa0a0").
void addObjectTopic(ScriptRunner& runner, Engine& engine, const std::string& topic,
                    ObjectReader read, const std::string& what,
                    ExpectedText expected = ExpectedText::asWritten);

}  // namespace vantor
