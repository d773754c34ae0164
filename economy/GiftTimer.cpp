/*
 * Ties the gift rules to the save record, the timer clock and the menu's widgets. Loading copies
 * the record into GetGift and restgifttime, applies the time elapsed, draws once and starts the
 * countdown, whose callback is TextString. The display and collect rules work on a temporary
 * GiftState that is copied back into the two fields; Gift and SetGift then save, redraw and begin
 * the countdown again.
 */
#include "economy/GiftTimer.h"

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Widgets.h"

namespace vantor {

GiftTimer* GiftTimer::instance = nullptr;

namespace {

constexpr Color kCounting{1, 1, 1, 1};
constexpr Color kReady{0.55f, 0.94f, 0.48f, 1};

}  // namespace

void GiftTimer::start() {
    instance = this;
    startCounting();
    LoadData();
}

void GiftTimer::onDestroy() {
    stopCounting();
    // Cleared only while it still points here, so a timer that started later keeps its place.
    if (instance == this) instance = nullptr;
}

void GiftTimer::LoadData() {
    GameData& data = DataController::Instance().gameData();
    clock.load(engine().frameCount(), "only the time this run has counted runs the hour",
               data.LastgiftTimeUtc, data.LastgiftTime);
    GetGift = data.getgift;
    restgifttime = data.restgifttime;
    Log::info("인터넷시간 가져오기");
    clock.startnow = 1;

    // The elapsed time is applied to the record's count and rest, so both fields must be filled
    // from the record first.
    const timers::Elapsed elapsed = clock.elapse(timers::kGift, {GetGift, restgifttime});
    GetGift = elapsed.state.count;
    restgifttime = elapsed.state.rest;
    TextString();
    beginCountdown();
}

void GiftTimer::TextString() {
    gift::GiftState state{GetGift, restgifttime};
    const gift::GiftDisplay display = gift::textString(state);
    // Written back before the widgets are looked up, so the hour moves on even where the scene has
    // none of them.
    GetGift = state.GetGift;
    restgifttime = state.restgifttime;
    if (GameObject* counter = engine().findAny("giftcounter")) {
        if (Text* text = counter->getComponentInChildren<Text>()) {
            text->text = display.counter;
            text->color = display.ready ? kReady : kCounting;
        }
    }
    // A display step that makes the gift ready leaves it hidden until the next step.
    for (const char* widget : {"Bubble", "GiftBtn"})
        if (GameObject* o = engine().findAny(widget)) o->setActive(display.ready);
}

void GiftTimer::SaveData() {
    GameData& data = DataController::Instance().gameData();
    // Without a network time the instant this run has counted to is stored, so the next load
    // counts only the time after it.
    clock.stampSave(engine().frameCount(), "the time this run has counted is stored",
                    data.LastgiftTimeUtc, data.LastgiftTime);
    data.getgift = GetGift;
    data.restgifttime = restgifttime;
    DataController::Instance().SaveGameData();
    Log::info("인터넷시간 저장");
}

void GiftTimer::Gift() {
    gift::GiftState state{GetGift, restgifttime};
    gift::collect(state);
    GetGift = state.GetGift;
    restgifttime = state.restgifttime;
    saveAndShow();
}

void GiftTimer::SetGift() {
    // The hour that is running is left as it is.
    GetGift = 1;
    saveAndShow();
}

void GiftTimer::saveAndShow() {
    // Saving comes first, so the record holds the state from before the display step, which may
    // change it again.
    SaveData();  // saves the record as well
    TextString();
    beginCountdown();
}

void GiftTimer::beginCountdown() {
    clock.beginCountdown(*this, restgifttime, [this] { TextString(); });
}

void GiftTimer::describe(Binder& b) {
    b.handler("LoadData", [this] { LoadData(); });
    b.handler("ReStart", [this] { ReStart(); });
    b.handler("SaveData", [this] { SaveData(); });
    b.handler("Gift", [this] { Gift(); });
    b.handler("SetGift", [this] { SetGift(); });
    b.handler("TextString", [this] { TextString(); });

    b.field("GetGift", GetGift);
    b.field("restgifttime", restgifttime);
    clock.describe(b);
}

}  // namespace vantor
