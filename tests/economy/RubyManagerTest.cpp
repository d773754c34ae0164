// RubyManager against a backend that the test plays: replies by call name, held until the
// test lets them through, so a reply can come after its scene has gone or in a shape the
// game does not expect.

#include "economy/RubyManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "economy/NoticePanel.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "tests/online/BackendFixture.h"

namespace vantor {
namespace {

// Drives RubyManager through real scenes while a scripted backend holds its requests at a gate. A
// test opens the shop scene, calls the manager, and opens the gate before settle(), so it decides
// whether the reply finds the manager, its scene or neither. Results are read from the manager's
// totals, the scene's texts and panels, the count of requests, and the log history that the tests
// share.
constexpr const char* kShop = R"({"objects": [
  {"name": "Rubies", "components": [{"type": "RubyManager",
      "Magictxt": ["slot1"], "rubyTexts": ["headerRuby"]}]},
  {"name": "textRuby", "components": [{"type": "Text"}]},
  {"name": "headerRuby", "components": [{"type": "Text"}]},
  {"name": "ShopUI", "active": false, "children": [
    {"name": "textMagic1", "components": [{"type": "Text"}]}]},
  {"name": "_textMagic1", "components": [{"type": "Text"}]},
  {"name": "slot1", "components": [{"type": "Text"}]},
  {"name": "BuyUI", "active": false, "components": [{"type": "NoticePanel"}],
   "events": {"buy": "NoticePanel.hide"}},
  {"name": "LowRubyUI", "active": false},
  {"name": "MaxMagicUI", "active": false}
]})";

// The values tests look for: RB 30 becomes the ruby balance, the 9 remaining uses become the count
// of magic 1, and I1 its item id.
constexpr const char* kInventory =
    R"({"code":200,"status":"OK","data":{"VirtualCurrency":{"RB":30},"Inventory":[
       {"ItemId":"magic1","ItemInstanceId":"I1","RemainingUses":9}]}})";

// Answers each call with its reply once the test opens the gate; counts what was asked.
class ScriptedBackend : public HttpClient {
public:
    // The gate opens first, since a request waiting there cannot end while it is shut. Both steps
    // belong in this destructor: once it has finished, the mutex, the gate and the replies that
    // perform() uses are destroyed.
    ~ScriptedBackend() override {
        open();
        finishStartedRequests();
    }
    HttpResult perform(const HttpRequest& request) override {
        const std::string call = testing::callName(request);
        std::unique_lock lock(mutex_);
        // Counted before the wait, so asked() can already see a request that is still held.
        ++asked_[call];
        // The wait gives up the mutex, so open(), asked() and further requests can get in
        // meanwhile. A request that comes after the gate has opened passes straight through.
        gate_.wait(lock, [this] { return open_; });
        auto reply = replies.find(call);
        // A call with no scripted reply ends with an error text instead of a 200 response.
        if (reply == replies.end()) return {"no reply scripted", {}};
        return {"", {200, {}, reply->second}};
    }
    // The gate stays open for the rest of the test, and every request waiting at it is woken.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }
    int asked(const std::string& call) {
        std::lock_guard lock(mutex_);
        // A call that was never made reads as 0, because the lookup creates its entry.
        return asked_[call];
    }
    std::map<std::string, std::string> replies;  // set before the first request

private:
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    std::map<std::string, int> asked_;
};

struct RubyManagerTest : testing::BackendTest<ScriptedBackend> {
    void SetUp() override {
        registerRubyManager(*fx.engine);
        registerNoticePanel(*fx.engine);
        connect(std::chrono::milliseconds(2000));
        fx.writeScene("shop", kShop);
        fx.writeScene("other", R"({"objects": []})");
        server.replies["GetUserInventory"] = kInventory;
        server.replies["GetCatalogItems"] = R"({"code":200,"status":"OK","data":{"Catalog":[]}})";
        server.replies["PurchaseItem"] = R"({"code":200,"status":"OK","data":{"Items":[]}})";
        // Tests search the history for success and failure lines, so lines left by an earlier test
        // must not be there to match.
        Log::clearHistory();
    }
    void TearDown() override {
        server.open();  // a request held at the gate would keep the client from closing
        BackendTest::TearDown();
    }
    // Neither lookup is checked: the name must be in the open scene and carry a Text. Objects
    // under an inactive parent are found too, such as textMagic1 in ShopUI.
    Text& text(const char* name) { return *fx.engine->findAny(name)->getComponent<Text>(); }
    // Only valid while a scene with a RubyManager is open, as instance is null once that scene has
    // gone.
    RubyManager& rubies() { return *RubyManager::instance; }
};

TEST_F(RubyManagerTest, AnInventoryReplyFillsTheBalanceAndAllThreeCountTextsInOneColour) {
    fx.open("shop");
    server.open();
    rubies().DataLoad();
    settle();
    EXPECT_EQ(rubies().totalRuby(), 30);
    EXPECT_EQ(rubies().totalMagic(1), 9);
    EXPECT_EQ(rubies().itemID(1), "I1");
    EXPECT_EQ(text("textRuby").text, "30");
    EXPECT_EQ(text("headerRuby").text, "30");
    // The hidden shop's text is filled too, so it is right when the shop opens.
    for (const char* name : {"textMagic1", "_textMagic1", "slot1"}) {
        EXPECT_EQ(text(name).text, "9") << name;
        EXPECT_EQ(text(name).color, text("textMagic1").color) << name;
    }
    // The exact colours are not pinned, only that the counts share one and the balance has
    // another.
    EXPECT_NE(text("textMagic1").color, text("textRuby").color);  // green, not white
    EXPECT_NE(Log::history().find("인벤토리 불러오기 성공"), std::string::npos);
}

TEST_F(RubyManagerTest, AReplyAfterTheSceneHasGoneDoesNothing) {
    fx.open("shop");
    rubies().GetRuby(5);
    rubies().DataLoad();
    fx.engine->loadSceneNow("other");
    fx.frames(1);
    // Must hold before the gate opens, or the replies could still find the manager and the test
    // would prove nothing.
    ASSERT_EQ(RubyManager::instance, nullptr);
    server.open();
    settle();  // the handlers find their manager gone (ASan would see a use after free)
    EXPECT_EQ(RubyManager::instance, nullptr);
    EXPECT_EQ(Log::history().find("인벤토리 불러오기 성공"), std::string::npos);
}

// The reply reports code 200 and OK, but RB is a string instead of a number, so only the check of
// its shape can turn it into a failure.
TEST_F(RubyManagerTest, AnInventoryReplyOfAnotherShapeIsAFailureAndChangesNothing) {
    server.replies["GetUserInventory"] =
        R"({"code":200,"status":"OK","data":{"VirtualCurrency":{"RB":"lots"},"Inventory":[]}})";
    fx.open("shop");
    server.open();
    rubies().DataLoad();
    settle();
    EXPECT_EQ(rubies().totalRuby(), 0);
    EXPECT_NE(Log::history().find("인벤토리 불러오기 실패"), std::string::npos);
}

TEST_F(RubyManagerTest, ThePurchaseNoticeWaitsForTheBackendAndHidesAfterItsAnimation) {
    fx.writeAsset("animations.json", R"({"buy": {"duration": 0.5, "alpha": [[0, 0], [1, 1]]}})");
    ASSERT_FALSE(fx.engine->loadAnimations());
    fx.open("shop");
    // No inventory is loaded here, so the balance is set by hand to let the purchase go ahead.
    ASSERT_TRUE(fx.engine->setField("RubyManager", "totalRuby", "30"));
    rubies().BuyMagic(1);
    const auto end = std::chrono::steady_clock::now() + testing::kReplyPatience;
    // Frames run until the request has reached the gate. The deadline makes a purchase that was
    // never sent fail the count below instead of looping for ever.
    while (server.asked("PurchaseItem") == 0 && std::chrono::steady_clock::now() < end) {
        fx.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Ten more frames with the answer held back: there must still be one request and no notice.
    fx.frames(10);
    EXPECT_EQ(server.asked("PurchaseItem"), 1);
    EXPECT_FALSE(fx.engine->findAny("BuyUI")->activeSelf());  // no answer yet
    server.open();
    settle();
    EXPECT_TRUE(fx.engine->findAny("BuyUI")->activeSelf());
    // The scene ties the buy event to NoticePanel.hide, and 30 frames must be enough for the 0.5 s
    // animation to bring that about.
    fx.frames(30);
    EXPECT_FALSE(fx.engine->findAny("BuyUI")->activeSelf());
    EXPECT_NE(Log::history().find("마법1 구입 성공 "), std::string::npos);
}

TEST_F(RubyManagerTest, AFullItemOrTooFewRubiesSendNothing) {
    fx.open("shop");
    server.open();
    // With 100 rubies at hand, only the full count of 9 can refuse the first purchase. The second
    // asks for magic 2, whose count was not set, so there the 9 rubies are what falls short.
    ASSERT_TRUE(fx.engine->setField("RubyManager", "totalRuby", "100"));
    ASSERT_TRUE(fx.engine->setField("RubyManager", "totalMagic1", "9"));
    rubies().BuyMagic(1);
    EXPECT_TRUE(fx.engine->findAny("MaxMagicUI")->activeSelf());
    ASSERT_TRUE(fx.engine->setField("RubyManager", "totalRuby", "9"));
    rubies().BuyMagic(2);
    EXPECT_TRUE(fx.engine->findAny("LowRubyUI")->activeSelf());
    // Settled before counting, so that a request sent by mistake has had time to show up.
    settle();
    EXPECT_EQ(server.asked("PurchaseItem"), 0);
}

}  // namespace
}  // namespace vantor
