#pragma once
// A label whose text comes from the text table: it looks its key up when it first appears,
// each time it is shown again, and whenever the table is reloaded. With no key it leaves the
// label's text alone.

#include <string>

#include "engine/Component.h"

namespace vantor {

class Engine;
class Text;

class LocalizedText : public Component {
public:
    const char* className() const override { return "LocalizedText"; }
    void awake() override;
    void start() override { ReloadText(); }
    void onEnable() override { ReloadText(); }

    void ReloadText();

    std::string key;       // a scene property
    Text* text = nullptr;  // the label on the same object
};

// The text of `key` in the current table; `fallback` when there is no table or no such key.
std::string localizedText(const std::string& key, const std::string& fallback);

// Gives the label of the named object another key and shows its text at once; it keeps the
// key through language switches. Nothing happens when there is no such label.
void setObjectTextKey(Engine& engine, const std::string& name, const std::string& key);

}  // namespace vantor
