#pragma once
// A notice that shows itself for the length of its animation: the end of the animation runs
// "NoticePanel.hide" (bound in the scene), which hides the panel again, so a notice never
// lingers invisible over the controls beneath it.

#include "engine/Component.h"

namespace vantor {

class NoticePanel : public Component {
public:
    const char* className() const override { return "NoticePanel"; }
    void describe(Binder& binder) override;
};

void registerNoticePanel(Engine& engine);

}  // namespace vantor
