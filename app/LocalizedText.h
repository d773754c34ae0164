#pragma once
// A label whose text comes from the text table: it looks its key up when it first appears,
// each time it is shown again, and whenever the table is reloaded.

#include <string>

#include "engine/Component.h"

namespace vantor {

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

}  // namespace vantor
