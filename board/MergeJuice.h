#pragma once
// The flourish of a merge over the board: a flash with a spray of sparks on the merged cell and
// the points floating up from it. It only shows what happened; nothing here changes the game.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantor {

class Engine;
class GameObject;

class MergeJuice : public Component {
public:
    const char* className() const override { return "MergeJuice"; }
    void update() override;

    // Shows the flourish of a merge into `level` that earned `points` on the cell at world
    // position `at`.
    void merged(Vec3 at, int level, int points);

    std::string flashTemplate = "MergeFlash";  // scene properties
    std::string pointsTemplate = "MergePoints";
    float lifetime = 0.9f;     // seconds a flourish stays, long enough for its animations
    std::vector<Color> tints;  // the flash's colour by the new rune's level

private:
    struct Flourish {
        GameObject* object;
        float age;
    };
    std::vector<Flourish> live_;
};

// The flourish through the scene's MergeJuice object, when the scene has one.
void showMergeFlourish(Engine& engine, Vec3 at, int level, int points);

// The rune sliding into a merge hides its level: only the new rune's level is read.
void hideLevelLabel(GameObject& rune);

}  // namespace vantor
