// The text field: editing by whole characters, the input method's composition, paste
// cleaning, password dots, and the focus the engine gives and takes.

#include <gtest/gtest.h>

#include <functional>

#include "engine/InputField.h"
#include "engine/Utf8.h"
#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

// Drives two text fields and a button through the engine's input, frame by frame, and compares
// three things: the committed text, the composition still open, and what the Text component shows.
// Email draws into a child object, has a hint and holds 12 characters; Pass draws into a Text on
// its own object. The fixture builds this scene anew for each test, and events reach a field only
// while it has the focus, gained by a press, by Tab or from the engine directly.
const char* kFieldScene = R"({"objects": [
  {"name": "Email", "space": "ui", "pos": [0, 200], "size": [600, 100],
   "components": [{"type": "InputField", "display": "EmailText", "placeholder": "EmailHint",
                   "limit": 12}],
   "children": [
     {"name": "EmailText", "space": "ui", "size": [560, 80],
      "components": [{"type": "Text", "align": "left"}]},
     {"name": "EmailHint", "space": "ui", "size": [560, 80],
      "components": [{"type": "Text", "text": "E-mail"}]}]},
  {"name": "Pass", "space": "ui", "pos": [0, -200], "size": [600, 100],
   "components": [{"type": "InputField", "password": true}, {"type": "Text"}]},
  {"name": "Ok", "space": "ui", "pos": [0, -500], "size": [300, 100],
   "components": [{"type": "Button", "enterKey": true}]}
]})";

struct InputFieldTest : ::testing::Test {
    EngineFixture fx;
    // Both point into the scene SetUp builds and own nothing, so a test must not replace that
    // scene while it still uses them.
    InputField* email = nullptr;
    InputField* pass = nullptr;

    void SetUp() override {
        fx.sceneFrom(kFieldScene);
        email = fx.engine->find("Email")->getComponent<InputField>();
        pass = fx.engine->find("Pass")->getComponent<InputField>();
        fx.frames(1);
    }
    // One frame with the events `feed` gives, as the platform would deliver them.
    template <typename F>
    void frame(F feed) {
        // The events go in between beginFrame and step, so the step handles them as one frame's
        // input.
        fx.engine->input().beginFrame();
        feed(fx.engine->input());
        fx.engine->step();
    }
    // The press and the release take a frame each, so the control sees the pointer go down before
    // it comes up. The point is in picture pixels with y up.
    void click(Vec2 picturePoint) {
        frame([&](Input& in) { in.mousePressed(picturePoint); });
        frame([&](Input& in) { in.mouseReleased(picturePoint); });
    }
    // Reads what is drawn, which differs from the field's text() while a syllable is being
    // composed or when dots stand for a password.
    std::string shown(const char* name) {
        return fx.engine->findAny(name)->getComponent<Text>()->text;
    }
};

TEST(Utf8, StepsCountsAndCleansWholeCharacters) {
    // The middle character covers bytes 1 to 3, so stepping on from 1 lands on 4 and stepping back
    // from 4 lands on 1. At either end the position stays put, while length and prefix count
    // characters, not bytes.
    const std::string text = "a한b";  // 1 + 3 + 1 bytes
    EXPECT_EQ(utf8::nextBoundary(text, 1), 4u);
    EXPECT_EQ(utf8::previousBoundary(text, 4), 1u);
    EXPECT_EQ(utf8::previousBoundary(text, 0), 0u);
    EXPECT_EQ(utf8::nextBoundary(text, 5), 5u);
    EXPECT_EQ(utf8::length(text), 3u);
    EXPECT_EQ(utf8::prefix(text, 2), "a한");
    // Unwanted characters are dropped without a space in their place, hence "oneline". Of the
    // escape sequence only the control byte goes; the printable "[31m" stays.
    struct Case {
        std::string in, out;
    } cases[] = {{"line one\nline two\t!", "line oneline two!"},
                 {"ok\xff\xfe", "ok"},        // stray bytes
                 {"\xc0\xaf", ""},            // an overlong slash
                 {"\xed\xa0\x80x", "x"},      // a surrogate half
                 {"\x1b[31mred", "[31mred"},  // an escape
                 {"손님", "손님"}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8::cleanLine(c.in), c.out) << c.in;
}

TEST_F(InputFieldTest, PressFocusesTypingEditsAndAPressElsewhereLetsGo) {
    // Email sits 200 canvas pixels above the centre: 100 picture pixels at 540 x 960.
    click({270, 480 + 100});
    ASSERT_TRUE(email->focused());
    EXPECT_TRUE(fx.engine->textInputActive());
    frame([](Input& in) { in.textCommitted("abd"); });
    // Four events in one frame: Left puts the caret before the d, c makes "abcd", End and
    // Backspace take the d away. Handling the text before the keys would leave "abd" instead.
    frame([](Input& in) {
        in.keyPressed(Key::Left);
        in.textCommitted("c");
        in.keyPressed(Key::End);
        in.keyPressed(Key::Backspace);
    });
    EXPECT_EQ(email->text(), "abc");
    EXPECT_EQ(shown("EmailText"), "abc");
    EXPECT_FALSE(fx.engine->findAny("EmailHint")->activeSelf());
    click({20, 940});  // empty corner
    EXPECT_FALSE(email->focused());
    EXPECT_FALSE(fx.engine->textInputActive());
    // With no field focused the text goes nowhere; the field that had the focus last must not get
    // it.
    frame([](Input& in) { in.textCommitted("zzz"); });
    EXPECT_EQ(email->text(), "abc");
}

TEST_F(InputFieldTest, HangulIsComposedAtTheCaretAndCommittedWhole) {
    fx.engine->setFocusedField(email);
    frame([](Input& in) { in.textCommitted("ab"); });
    frame([](Input& in) { in.keyPressed(Key::Left); });
    // Each step replaces the one before it. The composition is drawn at the caret, between a and
    // b, but stays out of text() until it is committed.
    for (const char* step : {"ㅎ", "하", "한"}) {
        frame([&](Input& in) { in.textComposing(step); });
        // Backspace belongs to the input method while it composes.
        frame([](Input& in) { in.keyPressed(Key::Backspace); });
        EXPECT_EQ(email->text(), "ab");
        EXPECT_EQ(shown("EmailText"), std::string("a") + step + "b");
    }
    frame([](Input& in) { in.textCommitted("한"); });
    EXPECT_EQ(email->text(), "a한b");
    EXPECT_EQ(email->composition(), "");
    // The caret now stands after the syllable, so one Backspace has to remove all three of its
    // bytes.
    frame([](Input& in) { in.keyPressed(Key::Backspace); });
    EXPECT_EQ(email->text(), "ab");  // the whole syllable, never half a character
}

// The field shows 김민수 while 수 is still being composed: whatever commits the field sends all
// three syllables, the confirm button seeing them when it is clicked.
TEST_F(InputFieldTest, CommittingTheFieldCommitsTheSyllableStillBeingComposed) {
    std::string seenByOk;
    // The text is copied at the moment of the click, so the composition has to be committed before
    // the button's listeners run, not merely by the end of the frame.
    fx.engine->find("Ok")->getComponent<Button>()->listeners.push_back(
        [&] { seenByOk = email->text(); });
    struct Case {
        const char* how;
        std::function<void()> commit;
        bool clicksOk;
    };
    // The button lies 500 canvas units below the centre, 250 picture pixels. Enter reaches the
    // same button through its enterKey setting, while Tab and hiding must commit without clicking
    // it.
    const Case cases[] = {
        {"its confirm button",
         [&] {
             click({270, 480 - 250});
         },
         true},
        {"Enter", [&] { frame([](Input& in) { in.keyPressed(Key::Enter); }); }, true},
        {"Tab to the next field", [&] { frame([](Input& in) { in.keyPressed(Key::Tab); }); },
         false},
        {"hiding the field", [&] { fx.engine->find("Email")->setActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fx.engine->find("Email")->setActive(true);
        // The cases share one scene, so text, record and focus are set afresh; otherwise the
        // syllables of one case would pass for the next one's.
        email->setText("");
        seenByOk.clear();
        fx.engine->setFocusedField(email);
        frame([](Input& in) { in.textCommitted("김민"); });
        frame([](Input& in) { in.textComposing("수"); });
        // Makes sure the last syllable is shown but not yet committed, so that its arrival in
        // text() below can only come from the commit.
        ASSERT_EQ(shown("EmailText"), "김민수");
        ASSERT_EQ(email->text(), "김민");
        c.commit();
        EXPECT_EQ(email->text(), "김민수");
        EXPECT_EQ(email->composition(), "");
        EXPECT_EQ(seenByOk, c.clicksOk ? "김민수" : "");
    }
}

TEST_F(InputFieldTest, PasteIsOneCleanLineWithinTheLimit) {
    fx.engine->setFocusedField(email);
    frame([](Input& in) { in.textPasted("player@\r\nexample.com and more"); });
    // The line break is dropped first, then the limit cuts: "player@" is 7 characters, which
    // leaves room for "examp".
    EXPECT_EQ(email->text(), "player@examp");  // 12 characters
    frame([](Input& in) { in.textCommitted("x"); });
    EXPECT_EQ(email->text(), "player@examp");
}

TEST_F(InputFieldTest, PasswordShowsOneDotPerCharacterAndTabMovesOn) {
    fx.engine->setFocusedField(email);
    frame([](Input& in) { in.keyPressed(Key::Tab); });
    ASSERT_TRUE(pass->focused());
    frame([](Input& in) { in.textCommitted("pw한1"); });
    EXPECT_EQ(pass->text(), "pw한1");
    // Four characters in six bytes give four dots, so counting bytes would show two too many.
    EXPECT_EQ(shown("Pass"), "\u25CF\u25CF\u25CF\u25CF");
    // A space typed into a field is text, not the panel's main button.
    frame([](Input& in) {
        in.keyPressed(Key::Space);
        in.textCommitted(" ");
    });
    EXPECT_EQ(pass->text(), "pw한1 ");
    // Pass is the last field, so Tab goes round to Email; the button is no stop on the way.
    frame([](Input& in) { in.keyPressed(Key::Tab); });
    EXPECT_TRUE(email->focused());
}

TEST_F(InputFieldTest, HidingTheFieldDropsTheFocusAndCommitsTheComposition) {
    fx.engine->setFocusedField(email);
    frame([](Input& in) { in.textComposing("ㅎ"); });
    // No frame runs after this, so hiding has to commit the composition and release the focus at
    // once.
    fx.engine->find("Email")->setActive(false);
    EXPECT_FALSE(fx.engine->textInputActive());
    EXPECT_EQ(email->composition(), "");
    EXPECT_EQ(email->text(), "ㅎ");
    // Setting the text from code works on a hidden field without focus too, and leaves the caret
    // at the end, counted in bytes.
    email->setText("kept@x.io");
    EXPECT_EQ(email->text(), "kept@x.io");
    EXPECT_EQ(email->caret(), email->text().size());
}

}  // namespace
}  // namespace vantor
