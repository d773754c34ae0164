#pragma once
// The panel a game start short of energy opens (EnergyOfferUI: the menu's start and the board's
// restart), in place of a passing notice: what a game costs, the time to the next point
// (EnergyOfferTime, kept up to date from the energy counter while it shows), and the ways on:
// the video that gives energy (wherever it plays), the shop's energy packs, or closing it to
// wait.

#include "engine/Component.h"

namespace vantor {

class EnergyOffer : public Component {
public:
    const char* className() const override { return "EnergyOffer"; }
    void update() override;
};

}  // namespace vantor
