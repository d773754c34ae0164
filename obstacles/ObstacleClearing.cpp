// Undoing obstacles: freeing bound runes, lifting the darkness, removing an obstruction rune
// with its cell effect, and the points an obstruction rune is worth.

#include <string>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void GameManager::CureBind() {
    std::vector<GameObject*> bound = engine().findWithTag("Bind");
    for (GameObject* rune : bound) {
        setBound(*rune, false);
        engine().playAnimation(*rune, "curebind");
    }
    if (!bound.empty()) playSound("sfx_cure");
}

void GameManager::CureBlock() {
    // "Black2" lifts the shade; its end calls DarkRune.Cure on the rune.
    for (GameObject* rune : engine().findWithTag("Block"))
        engine().playAnimation(*rune, "Black2");
    if (DataController::Instance().gameData().runelv == 1) {
        for (GameObject* label : engine().findWithTag("runelv")) {
            engine().playAnimation(*label, "Black2");
        }
    }
}

void GameManager::Delbanghae() {
    board.move = true;
    if (GameObject* stone = engine().find(std::string(kObstructionTemplate) + "(Clone)")) {
        stone->setTag("Del");
    }
    for (GameObject* doomed : engine().findWithTag("Del")) {
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                if (board.Square[x][y] != doomed) continue;
                board.Square[x][y] = nullptr;
                if (GameObject* fx = object("DelFX" + std::to_string(4 * x + y))) {
                    if (auto* particles = fx->getComponent<ParticleEffect>()) particles->play();
                    engine().playAnimation(*fx, "delfx");
                }
            }
        }
        playSound("sfx_banghae2");
        scene().destroy(doomed);
    }
    animate("BoardFrame", "xblock1");
    Move();
}

void GameManager::scorebagnhae() {
    scoring.score += 18;
    writeScore();
    obstacles.banghaecount -= 2;
    ClearChk();
}

void GameManager::bscorebagnhae() {
    scoring.score += 18;
    scoring.bscore += 18;
    writeScore();
}

}  // namespace vantor
