#pragma once
// The rune swap of skill 2: the player picks a free rune, then one of its free neighbours, and
// the two change places; paid only when the exchange happens. The sixteen source handlers
// (From00To ... From33To) and the 48 target handlers (From00To01 ...) are one implementation
// each, bound by name.
//
// Objects found by name: FromtoUI (the first step's panel), From00ToUI ... From33ToUI (the
// second step's panel of each source), select00 ... select33 (the marks), selectFX, fx00 ...
// fx33 (played where a rune lands), BoardFrame (the board picture), the sounds
// sfx_magic2ready, sfx_magic2choice, sfx_magic2end; GameManager's CantMagic and mpfull.

#include "engine/Component.h"
#include "rules/BoardModel.h"

namespace vantor {

class GameManager;

class ChangeRune : public Component {
public:
    static ChangeRune* instance;

    const char* className() const override { return "ChangeRune"; }
    bool isManager() const override { return true; }
    void awake() override { instance = this; }
    void onDestroy() override;
    void describe(Binder& binder) override;

    void ChangeMagic();  // skill 2 through GameManager: the full board, the item, the picker
    void selectrune();
    void fromSource(CellPos source);                    // From00To ... From33To
    void Select(CellPos source);                        // Select00 ... Select33
    void fromSourceTo(CellPos source, CellPos target);  // From00To01 ... From33To32
    void useMagic();  // the paid exchange's look and sound (the rules take the mana)
    void selectOff();
    void closeUI();  // the way out: the picker closes unpaid

    // What the rules told of the swap (rules/Casts.h), shown.
    void showOpened();
    void showSource(CellPos source);
    void showSwap(CellPos a, CellPos b, const BoardModel& after);
    void showClosed(bool releaseClock);

    // The swap's picker waits for its cells (the rules' state, held by GameManager).
    bool open() const;

private:
    void playFx(const char* name, bool on);
};

void registerChangeRune(Engine& engine);

}  // namespace vantor
