#pragma once
// A random pick for the gift button: Gift() shows one object of GiftList, Box() one of
// BoxList, each drawn uniformly with the game's random generator (so --seed repeats it). The
// other objects of the list are hidden, so one pick is on screen at a time. The lists are
// object names filled in the scene; an empty list picks nothing.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vantor {

class LootBox : public Component {
public:
    const char* className() const override { return "LootBox"; }
    bool isManager() const override { return true; }
    void describe(Binder& binder) override;

    void Gift() { pick(GiftList, lastGift); }
    void Box() { pick(BoxList, lastBox); }

    std::vector<std::string> GiftList;
    std::vector<std::string> BoxList;
    std::string lastGift;  // the name picked last, for scripts
    std::string lastBox;

private:
    void pick(const std::vector<std::string>& list, std::string& picked);
};

}  // namespace vantor
