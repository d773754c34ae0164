#pragma once
// The darkness of one rune. The rune's darkening animation calls Dark(): the level is covered by
// a smoky shade and the label hidden, and the marker child "blackchk" is tagged "Black" so the
// cure can find dark runes. The undoing animation calls Cure().

#include "engine/Component.h"

namespace vantor {

class DarkRune : public Component {
public:
    static constexpr const char* kMarkerTag = "Black";

    const char* className() const override { return "DarkRune"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<DarkRune>(*this); }
    void describe(Binder& binder) override;

    void Dark();
    void Cure();

private:
    GameObject* child(const char* name) const;
};

}  // namespace vantor
