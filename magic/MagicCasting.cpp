// The magic bar during a game: the mana displays and the ready controls, the tap chain that
// turns a tap on a ready skill into a cast (its checks, the optional confirmation panel), and
// the payment that ends every cast.

#include <cstdio>

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "magic/CastRules.h"
#include "magic/ChangeRune.h"
#include "magic/MagicItems.h"
#include "magic/MagicSlotManager.h"
#include "rules/Casts.h"
#include "rules/ModeRules.h"

namespace vantor {
namespace {

constexpr Color kManaFull{10 / 255.0f, 245 / 255.0f, 95 / 255.0f, 1};
constexpr Color kManaFilling{12 / 255.0f, 221 / 255.0f, 243 / 255.0f, 1};
constexpr double kMpBackDelay = 0.5;
constexpr double kConfirmDelay = 0.2;

std::string numbered(const char* stem, int n, const char* tail = "") {
    return stem + std::to_string(n) + tail;
}

bool tutorialGame() {
    return DataController::Instance().gameData().tutorial != 0;
}

rules::SkillFlags carriedSkills() {
    rules::SkillFlags carried{};
    for (int n = 1; n <= rules::kSkillCount; ++n)
        carried[static_cast<std::size_t>(n - 1)] =
            MagicSlotManager::instance && MagicSlotManager::instance->carried(n);
    return carried;
}

// Why skill n's control is dark in the game `s`: the game's reasons and the player's items.
magic::Unready unreadyIn(const rules::GameState& s, int n) {
    return magic::whyUnready(rules::readiness(s, n), magic::MagicItems::held(n));
}

}  // namespace

void GameManager::findMagicBar() {
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        auto i = static_cast<std::size_t>(n - 1);
        mana.readyControls[i] = object(numbered("Magic", n, "ON"));
        mana.gauges[i] = object(numbered("Magicgage", n - 1));
    }
}

magic::Unready GameManager::unready(int n) const {
    return unreadyIn(state, n);
}

// A skill's control is lit only while it can be cast: the mana covers the cost and an item
// is held (and, for more moves or time, the game has a limit). A dimmed skill still answers
// a press, with the reason (whyNotMagic).
void GameManager::refreshReadyControls() {
    if (tutorialGame()) return;
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        if (GameObject* control = mana.readyControls[static_cast<std::size_t>(n - 1)])
            control->setActive(unreadyIn(state, n) == magic::Unready::None);
    }
}

void GameManager::MagicOn() {
    if (!tutorialGame()) {
        rules::SkillFlags shown{};
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i] = mana.readyControls[i] && mana.readyControls[i]->activeSelf();
        // The ready sound is for a skill that lights up: carried and castable but for mana.
        rules::SkillFlags castable = carriedSkills();
        for (int n = 1; n <= rules::kSkillCount; ++n) {
            const magic::Unready why = unreadyIn(state, n);
            castable[static_cast<std::size_t>(n - 1)] &=
                why == magic::Unready::None || why == magic::Unready::ShortOfMana;
        }
        if (rules::readySoundSkill(mana.mp, castable, shown)) playSound("sfx_skillOn");
        refreshReadyControls();
    }
    setText("MPTxt", std::to_string(mana.mp));
    if (GameObject* bar = object("MpBar")) {
        if (auto* slider = bar->getComponent<Slider>()) {
            slider->maxValue = kMaxMana;
            slider->value = static_cast<float>(mana.mp);
            slider->fillColor = mana.mp == kMaxMana ? kManaFull : kManaFilling;
        }
    }
    engine().invoke(
        *this, "MpBack", [this] { MpBack(); }, kMpBackDelay);
    MagicCool();
}

void GameManager::MagicCool() {
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        if (GameObject* gauge = mana.gauges[static_cast<std::size_t>(n - 1)]) {
            if (auto* image = gauge->getComponent<Image>())
                image->fillAmount = rules::gaugeFill(n, mana.mp);
        }
    }
}

void GameManager::MpBack() {
    if (GameObject* bar = object("MpBarBack")) {
        if (auto* slider = bar->getComponent<Slider>()) {
            slider->maxValue = kMaxMana;
            slider->value = static_cast<float>(mana.mp);
        }
    }
}

void GameManager::useMagic(int n) {
    // One cast at a time, and none once the game has ended.
    if (board.stop || mana.casts.waiting != 0 || mana.castPending || !mana.shuffled.empty()) return;
    if (GameObject* panel = object("MagicchkUI"); panel && panel->activeSelf()) return;
    switch (magic::judgeTap(rules::tapCheck(state, n), magic::MagicItems::held(n))) {
        case magic::TapResult::Magic3Error:
            show("Magic3ErrorUI", true);
            animate("Magic3ErrorUI", "magic3error");
            return;
        case magic::TapResult::Magic6Error:
            show("Magic6ErrorUI", true);
            animate("Magic6ErrorUI", "magic6error");
            return;
        case magic::TapResult::CantMagic:
            show("CantMagic", true);
            animate("CantMagic", "CantSkill");
            return;
        case magic::TapResult::Cast:
            break;
    }
    MagicChk(n);
}

bool GameManager::choiceOpen() const {
    if (mana.casts.waiting != 0) return true;
    for (const char* panel : {"MagicchkUI", "MagicWhyUI", "ShopUI"}) {
        if (GameObject* o = object(panel); o && o->activeInHierarchy()) return true;
    }
    return false;
}

void GameManager::whyNotMagic(int n) {
    if (board.stop || tutorialGame()) return;
    const magic::Unready why = unready(n);
    if (why == magic::Unready::None) {
        useMagic(n);  // lit after all (an item just bought): the press casts
        return;
    }
    if (GameObject* picture = object("MagicWhyPic")) {
        if (auto* image = picture->getComponent<Image>()) image->sprite = numbered("magic", n);
    }
    setObjectTextKey(engine(), "MagicWhyName", numbered("shop_magic", n));
    std::string reason;
    switch (why) {
        case magic::Unready::NoLimit:
            // A free game has no limit at all; a limited one has the other kind.
            if (state.gamemode == rules::kFreeGame)
                reason = localizedText("magic_why_limit", "This game has no limit to add to.");
            else if (n == static_cast<int>(rules::Skill::MoreTime))
                reason = localizedText("magic_why_no_time", "This game has no time limit.");
            else
                reason = localizedText("magic_why_no_moves", "This game has no move limit.");
            break;
        case magic::Unready::NoItem:
            reason =
                localizedText("magic_why_item", "No items of this magic: get them in the shop.");
            break;
        case magic::Unready::ShortOfMana:
            reason = localizedText("magic_why_mana", "Mana short by") + " " +
                     std::to_string(rules::costOf(n) - mana.mp);
            break;
        case magic::Unready::None:
            break;
    }
    setText("MagicWhyTxt", reason);
    // Only a missing item is the shop's to mend.
    show("MagicWhyShop", why == magic::Unready::NoItem);
    show("MagicWhyUI", true);
    animate("MagicWhyUI", "popup");
    playSound("sfx_warning");
}

void GameManager::MagicChk(int n) {
    // The player's magicchk setting turns the confirmation on with 1; with any other value the
    // skill is cast at once and the clock is not held here.
    if (DataController::Instance().gameData().magicchk != 1) {
        castMagic(n);
        return;
    }
    // Stored before UseMagicChk, which reads it to pick the entry to show, and kept for UseMagic
    // after the confirmation.
    mana.magicchk = n;
    UseMagicChk();
    show("MagicchkUI", true);
    animate("MagicchkUI", "start");
}

void GameManager::UseMagicChk() {
    holdClockForMagic();
    for (int i = 0; i < rules::kSkillCount; ++i)
        show(numbered("Magicchk", i), false);
    if (rules::validSkill(mana.magicchk)) show(numbered("Magicchk", mana.magicchk - 1), true);
}

void GameManager::DelayUseMagic() {
    // The panel goes at once, so a second press cannot cast twice.
    show("MagicchkUI", false);
    // Until the cast has run, taps on other skills are refused (useMagic): one skill at a time.
    mana.castPending = true;
    engine().invoke(
        *this, "UseMagic", [this] { UseMagic(); }, kConfirmDelay);
}

void GameManager::UseMagic() {
    mana.castPending = false;
    releaseClockAfterMagic();
    // A game that has ended takes no cast: nothing is paid.
    if (board.stop) return;
    if (rules::validSkill(mana.magicchk)) castMagic(mana.magicchk);
}

// The way out without casting: it undoes the panel and the clock hold, and takes no item or mana.
void GameManager::closeMagicChk() {
    show("MagicchkUI", false);
    releaseClockAfterMagic();
}

void GameManager::payForCast(int n, int mp) {
    // The full bar's flourish; the deletion showed it when its picker opened, the swap never.
    const bool mpfx =
        n != static_cast<int>(rules::Skill::Swap) && n != static_cast<int>(rules::Skill::Delete);
    if (mpfx && mana.mp == kMaxMana) animate("Mpfx", "mpfx");
    show("mpfull", false);
    if (!tutorialGame()) magic::MagicItems::useOne(n);
    mana.mp = mp;
    MagicOn();
    // Less mana may leave a board held by obstacle pairs with nothing that can free it.
    if (board.cells.emptyCount() == 0 && trappedByObstaclePairs()) board.over = 1;
}

bool GameManager::trappedByObstaclePairs() const {
    if (!magic::heldOnlyByObstaclePairs(board.cells)) return false;
    magic::RescueFacts facts;
    facts.adv = tutorial.adv;
    facts.mp = mana.mp;
    facts.carried = carriedSkills();
    for (int n = 1; n <= rules::kSkillCount; ++n)
        facts.items[static_cast<std::size_t>(n - 1)] = magic::MagicItems::held(n);
    facts.obstructions = board.cells.count(CellKind::Obstruction);
    return !magic::canStillFreeACell(facts);
}

void GameManager::describeMagic(Binder& b) {
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        b.handler(numbered("useMagic", n), [this, n] { useMagic(n); });
        b.handler(numbered("whyNotMagic", n), [this, n] { whyNotMagic(n); });
        b.handler(numbered("MagicChk", n), [this, n] { MagicChk(n); });
        b.handler(numbered("Magic", n), [this, n] { castMagic(n); });
    }
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y) {
            char name[8];
            std::snprintf(name, sizeof name, "Del%d%d", x, y);
            b.handler(name, [this, x, y] { Del(x, y); });
        }
    }
    b.handler("MagicOn", [this] { MagicOn(); });
    b.handler("closeMagicWhy", [this] { show("MagicWhyUI", false); });
    b.handler("MagicCool", [this] { MagicCool(); });
    b.handler("DiconCool", [this] { DiconCool(); });
    b.handler("MpBack", [this] { MpBack(); });
    b.handler("UseMagicChk", [this] { UseMagicChk(); });
    b.handler("DelayUseMagic", [this] { DelayUseMagic(); });
    b.handler("UseMagic", [this] { UseMagic(); });
    b.handler("closeMagicChk", [this] { closeMagicChk(); });
    b.handler("skill1a", [this] { skill1a(); });
    b.handler("magic5rune", [this] { magic5rune(); });
    b.handler("Magic4Use", [this] { Magic4Use(); });
    b.handler("DelOff", [this] { DelOff(); });
    b.handler("FinalRune", [this] { FinalRune(); });
    b.handler("HelpVideo", [this] { HelpVideo(); });
    b.field("magicchk", mana.magicchk);
}

}  // namespace vantor
