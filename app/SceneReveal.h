#pragma once
// Who reveals a scene (ChangeScene::OutFade) once a check has run: the menu after the
// achievements' check (progression/AchieveManager), the board once the score records are in
// (progression/ScoreManager). Each holds its slot while it runs and reveals the scene itself;
// the shell reveals a scene at its start when nobody holds the reveal. They sit above the
// shell, so it asks through this, never by name.

namespace vantor {

class RevealHolder {
public:
    static inline RevealHolder* menu = nullptr;   // the achievements' check
    static inline RevealHolder* board = nullptr;  // the score records' load

protected:
    ~RevealHolder() = default;
};

}  // namespace vantor
