/*
 * Checks how a scene is built from JSON and then queried, changed and replaced. Most tests feed an
 * object list to the fixture's sceneFrom and examine the result through the scene's lookups or
 * through the engine, while the unknown-component test calls the loader itself to get at its error
 * text. The last test adds a small manager component, which must be registered with the engine
 * before a scene that names it is loaded. Loading another scene is what ends the life of the
 * objects in the previous one, except those marked as kept.
 */
#include <gtest/gtest.h>

#include "engine/Binder.h"
#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

// Inner carries no inactive flag of its own; it is hidden because its parent Panel is. Showing the
// parent is therefore enough to raise the Block count from 2 to 3.
TEST(Scene, LookupsSeeShownObjectsInCreationOrderAndHiddenOnesOnlyThroughFindAny) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(R"({"objects": [
        {"name": "A", "tag": "Block"},
        {"name": "Panel", "active": false, "children": [{"name": "Inner", "tag": "Block"}]},
        {"name": "B", "tag": "Block"}]})");
    auto blocks = scene.findWithTag("Block");
    // An assertion rather than an expectation, because the next lines index both entries.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->name(), "A");
    EXPECT_EQ(blocks[1]->name(), "B");
    EXPECT_EQ(scene.find("Inner"), nullptr);
    ASSERT_NE(scene.findAny("Inner"), nullptr);
    scene.findAny("Panel")->setActive(true);
    EXPECT_EQ(scene.findWithTag("Block").size(), 3u);
}

TEST(Scene, InstantiateNamesCopiesAfterTheTemplateAndDestroyHidesThemAtOnce) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(R"({"templates": [{"name": "Rune00", "tag": "Block",
        "components": [{"type": "Image", "sprite": "rune00"}]}]})");
    GameObject* copy = scene.instantiate("Rune00", {1, -6, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Rune00(Clone)");
    EXPECT_EQ(copy->position(), (Vec3{1, -6, 0}));
    EXPECT_NE(copy->getComponent<Image>(), nullptr);
    // An unknown template gives a null pointer, so callers have to check the result before using
    // it.
    EXPECT_EQ(scene.instantiate("NoSuchTemplate", {}), nullptr);

    scene.destroy(copy);
    // Still valid memory until the frame ends, but no lookup finds it any more.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_EQ(scene.find("Rune00(Clone)"), nullptr);
    EXPECT_TRUE(scene.findWithTag("Block").empty());
    f.frames(1);
    // The frame has removed the destroyed copy. The list being empty also shows that a template
    // does not count as an object of the scene.
    EXPECT_TRUE(scene.objects().empty());
}

TEST(Scene, ATemplateFamilyMakesOneTemplatePerNumberWithItsExtras) {
    EngineFixture f;
    // The members pair is a range with both ends included: [0, 11] makes Rune00 to Rune11 and no
    // Rune12. {NN} becomes the number padded to two digits and {N} the plain number, so member 1
    // gets sprite rune01 and label 1. Extras are merged into the template's own events, so Rune01
    // has both Black and gameclear.
    Scene& scene = f.sceneFrom(R"({"templateFamilies": [{"name": "Rune{NN}", "members": [0, 11],
        "template": {"tag": "Block", "components": [{"type": "Image", "sprite": "rune{NN}"}],
                     "events": {"Black": "DarkRune.Dark"},
                     "children": [{"name": "Lv", "components": [{"type": "Text", "text": "{N}"}]}]},
        "extras": [{"members": [1, 10], "add": {"events": {"gameclear": "GameManager.bscore{NN}"}}}]
        }]})");
    struct Case {
        const char* name;
        const char* sprite;
        const char* label;
        const char* bonus;  // "" when the member has no bonus event
    };
    // The cases sit on both sides of the extras' limits: 0 and 11 lie just outside [1, 10], 1 and
    // 10 are its ends.
    const Case cases[] = {{"Rune00", "rune00", "0", ""},
                          {"Rune01", "rune01", "1", "GameManager.bscore01"},
                          {"Rune10", "rune10", "10", "GameManager.bscore10"},
                          {"Rune11", "rune11", "11", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* rune = scene.instantiate(c.name, {});
        ASSERT_NE(rune, nullptr);
        EXPECT_EQ(rune->getComponent<Image>()->sprite, c.sprite);
        EXPECT_EQ(rune->findChild("Lv")->getComponent<Text>()->text, c.label);
        // Indexing with a key that is absent yields an empty string, so a lost event fails this
        // comparison.
        EXPECT_EQ(rune->animationEvents()["Black"], "DarkRune.Dark");
        auto bonus = rune->animationEvents().find("gameclear");
        // The iterator is compared with end() before it is read; an absent event turns into the
        // empty string that the table uses for no bonus.
        EXPECT_EQ(bonus == rune->animationEvents().end() ? "" : bonus->second, c.bonus);
    }
    EXPECT_FALSE(scene.hasTemplate("Rune12"));
}

TEST(Scene, KeptObjectsSurviveSceneChangesAndRemainFindable) {
    EngineFixture f;
    Scene& first = f.sceneFrom(R"({"objects": [{"name": "Keeper"}, {"name": "Local"}]})");
    // Has to happen before the next scene is loaded, since that load drops whatever is not kept.
    // The lookups afterwards go through the engine, as `first` refers to the scene that was
    // replaced.
    first.keepAcrossScenes(first.findAny("Keeper"));
    f.sceneFrom(R"({"objects": [{"name": "Other"}]})");
    EXPECT_NE(f.engine->find("Keeper"), nullptr);
    EXPECT_EQ(f.engine->find("Local"), nullptr);
    EXPECT_NE(f.engine->find("Other"), nullptr);
}

TEST(Scene, UnknownComponentTypeIsAClearError) {
    EngineFixture f;
    f.engine->loadSceneNow("__missing_scene__");
    // Calling the loader directly on the engine's current scene returns the error as a value,
    // which sceneFrom, handing back a Scene&, does not offer.
    auto error = SceneLoader::loadJson(
        *f.engine->scene(),
        nlohmann::json::parse(R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"));
    // Stops the test here if there is no error, because reading through an empty optional is
    // undefined.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("unknown component type 'Nope'"), std::string::npos);
}

// A manager that the bindings below reach by its class name, as in Counter.bump. It publishes
// itself through a static pointer for as long as it lives.
struct Counter : Component {
    static Counter* instance;
    const char* className() const override { return "Counter"; }
    bool isManager() const override { return true; }
    void awake() override { instance = this; }
    void onDestroy() override {
        // The comparison keeps an old Counter from clearing the pointer when a newer one has
        // already taken it over in awake().
        if (instance == this) instance = nullptr;
    }
    void describe(Binder& b) override {
        // The handler captures this, so it must not be called once the component is gone; the test
        // ends by checking that the engine no longer finds it.
        b.handler("bump", [this] { ++count; });
        b.field("count", count);
    }
    int count = 0;
};
Counter* Counter::instance = nullptr;

TEST(Scene, ManagersAnswerBindingsAndFieldsByNameAndClearTheirInstanceWhenDestroyed) {
    EngineFixture f;
    // Registered first, because a component type the loader does not know is an error.
    f.engine->registerComponent("Counter",
                                [](const nlohmann::json&) { return std::make_unique<Counter>(); });
    f.sceneFrom(R"({"objects": [{"name": "M", "components": [{"type": "Counter"}]},
        {"name": "Btn", "space": "ui", "components": [{"type": "Button", "onClick": ["Counter.bump"]}]}]})");
    ASSERT_NE(Counter::instance, nullptr);
    EXPECT_TRUE(f.engine->findAny("Btn")->getComponent<Button>()->click());
    EXPECT_TRUE(f.engine->callHandler("Counter.bump"));
    EXPECT_FALSE(f.engine->callHandler("Counter.nothing"));
    // The button click and the direct call each ran bump once, hence 2. Fields are read and
    // written as text.
    EXPECT_EQ(f.engine->getField("Counter", "count"), "2");
    EXPECT_TRUE(f.engine->setField("Counter", "count", "7"));
    // Starts as true so that the false seen below can only have been written by setField.
    bool known = true;
    EXPECT_FALSE(f.engine->setField("Counter", "missing", "1", &known));
    EXPECT_FALSE(known);
    EXPECT_EQ(Counter::instance->count, 7);

    // An empty scene replaces the one holding M, which runs onDestroy and takes the handler away.
    f.sceneFrom(R"({"objects": []})");
    EXPECT_EQ(Counter::instance, nullptr);
    EXPECT_FALSE(f.engine->callHandler("Counter.bump"));
}

}  // namespace
}  // namespace vantor
