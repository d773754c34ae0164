#pragma once
// The language switch: two buttons, English and Korean, each with a highlight that shows the
// language in use. The choice is kept in the "Lang" preference (0 English, 1 Korean) and
// applied when the switch starts, so every scene that carries one shows the stored language.

#include <string>

#include "engine/Component.h"

namespace vantor {

class LocalManager : public Component {
public:
    const char* className() const override { return "LocalManager"; }
    bool isManager() const override { return true; }  // the buttons' bindings reach it
    void start() override;
    void describe(Binder& binder) override;

    void EngOn();
    void KorOn();

    // Scene properties: the highlight objects of the two buttons.
    std::string EngB = "EngB";
    std::string KorB = "KorB";

private:
    void choose(const char* table, int lang, bool korean);
};

}  // namespace vantor
