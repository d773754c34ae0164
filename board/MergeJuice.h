#pragma once
// The flourish of a merge over the board: a flash with a spray of sparks on the merged cell and
// the points floating up from it. It only shows what happened; nothing here changes the game.
// A finished flourish is hidden and kept for the next merge, up to the flourishes of one move:
// making the objects anew was a quarter of a move's time.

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

    // A move merges at most eight pairs, each with a flash and its points.
    static constexpr size_t kSparesKept = 8;

private:
    struct Flourish {
        GameObject* object;
        std::vector<GameObject*>* spares;  // where it goes when its time is over
        float age;
    };
    // A kept object of the template, shown again at `at`, or a new one.
    GameObject* take(const std::string& templateName, std::vector<GameObject*>& spares, Vec3 at);

    std::vector<Flourish> live_;
    std::vector<GameObject*> spareFlashes_;
    std::vector<GameObject*> spareLabels_;
};

// The flourish through the scene's MergeJuice object, when the scene has one.
void showMergeFlourish(Engine& engine, Vec3 at, int level, int points);

// The rune sliding into a merge hides its level: only the new rune's level is read.
void hideLevelLabel(GameObject& rune);

}  // namespace vantor
