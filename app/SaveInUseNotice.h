#pragma once
// Tells the player that this copy of the game will not keep their progress because another
// copy holds the record: the banner named by `banner` (a child) shows for as long as that holds.

#include <string>

#include "engine/Component.h"

namespace vantor {

class SaveInUseNotice : public Component {
public:
    const char* className() const override { return "SaveInUseNotice"; }
    void start() override;

    std::string banner = "SaveInUseBanner";  // a scene property
};

}  // namespace vantor
