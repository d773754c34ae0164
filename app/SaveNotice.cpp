#include "app/SaveNotice.h"

#include "app/LocalizedText.h"
#include "engine/GameObject.h"

namespace vantor {

const char* SaveNotice::textKey(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None:
            return "";
        case SaveProblem::HeldElsewhere:
            return "save_in_use";
        case SaveProblem::DiskFull:
            return "save_disk_full";
        case SaveProblem::NotWritable:
            return "save_not_writable";
        case SaveProblem::Failed:
            break;
    }
    return "save_failed";
}

void SaveNotice::show() {
    // The record is loaded by now (the shell reads it at every scene start), so this asks
    // nothing of the disk: it reads what the last load or save found.
    const SaveProblem problem = DataController::Instance().saveProblem();
    if (shown_ && problem == problem_) return;
    GameObject* shown = gameObject().findChild(banner);
    if (!shown) return;
    shown_ = true;
    problem_ = problem;
    shown->setActive(problem != SaveProblem::None);
    if (problem == SaveProblem::None) return;
    if (GameObject* text = shown->findChild(label)) {
        if (auto* localized = text->getComponent<LocalizedText>()) {
            localized->key = textKey(problem);
            localized->ReloadText();
        }
    }
}

}  // namespace vantor
