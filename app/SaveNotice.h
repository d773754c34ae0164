#pragma once
// Tells the player when progress is not reaching the disk: another copy of the game holds the
// record, the disk is full, the folder cannot be written, or a save failed otherwise. The
// banner named by `banner` (a child) shows for as long as that holds, with the text for the
// reason; a later save that succeeds hides it.

#include <string>

#include "app/DataController.h"
#include "engine/Component.h"

namespace vantor {

class SaveNotice : public Component {
public:
    const char* className() const override { return "SaveNotice"; }
    void start() override { show(); }
    // A save may fail, or succeed again, during a scene.
    void update() override { show(); }

    // The text key for a reason; empty for None.
    static const char* textKey(SaveProblem problem);

    std::string banner = "SaveBanner";  // a scene property
    std::string label = "SaveText";     // the banner's localised text, a scene property

private:
    void show();

    bool shown_ = false;
    SaveProblem problem_ = SaveProblem::None;
};

}  // namespace vantor
