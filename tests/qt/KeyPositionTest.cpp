// Which action a key press fires, on Latin layouts and on others, as the window sees the press:
// its key, the scan code of its place on the keyboard, and the text it types. The active layout
// comes from keymaps compiled from xkb names, or, where none is set, from nowhere, as on the
// offscreen platform.

#include "desktop/KeyboardLayout.h"
#include "toolkit/Form.h"
#include "toolkit/Seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>

namespace {

// Scan codes of the places of W, A, S, D, and of a few other keys, as X servers and Wayland
// compositors report them on Linux.
enum : quint32 {
    PlaceW = 25,
    PlaceA = 38,
    PlaceS = 39,
    PlaceD = 40,
    PlaceG = 42,
    PlaceOpenBracket = 34,
    PlaceQ = 24,
    PlaceZ = 52,
    PlaceSemicolon = 47,
    PlaceComma = 59,
    PlaceOne = 10,
    PlaceEscape = 9,
    PlaceReturn = 36,
    PlaceUp = 111,
    NoPlace = 0,
};

// An active layout by its xkb names; a null Names for none known.
struct TLayout {
    const char* Names;
    const char* Variants = "";
    xkb_layout_index_t Group = 0;
};
constexpr TLayout NoLayout{nullptr};

struct TPress {
    const char* What;
    TLayout Layout;
    int Key;
    quint32 Place;
    const char* Text;
    Qt::KeyboardModifiers Modifiers;
    const char* Fires; // the action's key, or "" for none
};

// The ten keys of the game, each action named after its key.
class TGameKeys {
public:
    TGameKeys() {
        const std::pair<int, const char*> keys[] = {
            {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
            {Qt::Key_Down, "Down"}, {Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"},
            {Qt::Key_W, "W"},       {Qt::Key_A, "A"},           {Qt::Key_S, "S"},
            {Qt::Key_D, "D"}};
        for (const auto& [key, name] : keys)
            Form.AddAction({key}, [this, name = name] { Fired += name; });
    }

    std::string Press(const TPress& p) {
        Fired.clear();
        QKeyEvent event(QEvent::KeyPress, p.Key, p.Modifiers, p.Place, 0, 0,
                        QString::fromUtf8(p.Text));
        QApplication::sendEvent(&Form, &event);
        return Fired;
    }

private:
    TForm Form{QStringLiteral("keys"), QSize(50, 50)};
    std::string Fired;
};

// Each test leaves the layout to the display server again.
class KeyboardLayouts : public testing::Test {
protected:
    void TearDown() override { UseLayoutByNames(nullptr); }

    static testing::AssertionResult Use(const TLayout& layout) {
        if (UseLayoutByNames(layout.Names, layout.Variants, layout.Group))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no keymap for " << layout.Names;
    }

    // Each press on its layout fires the action of its row.
    static void ExpectActions(std::span<const TPress> presses) {
        TGameKeys keys;
        for (const TPress& p : presses) {
            ASSERT_TRUE(Use(p.Layout)) << p.What;
            EXPECT_EQ(keys.Press(p), p.Fires) << p.What;
        }
    }
};

TEST_F(KeyboardLayouts, LetterKeysActByLabelOnLatinLayoutsAndByPlaceOnOthers) {
    const int Cyrillic_TSE = 0x426, Greek_SIGMA = 0x3a3;
    const TLayout us{"us"}, de{"de"}, fr{"fr"}, dvorak{"us", "dvorak"}, colemak{"us", "colemak"},
        ru{"ru"}, gr{"gr"}, il{"il"};
    const TPress presses[] = {
        {"us", us, Qt::Key_W, PlaceW, "w", Qt::NoModifier, "W"},
        {"de", de, Qt::Key_W, PlaceW, "w", Qt::NoModifier, "W"},
        {"fr: the key at the place of W types z", fr, Qt::Key_Z, PlaceW, "z", Qt::NoModifier, ""},
        {"fr: the key labelled W", fr, Qt::Key_W, PlaceZ, "w", Qt::NoModifier, "W"},
        {"fr: the key at the place of A types q", fr, Qt::Key_Q, PlaceA, "q", Qt::NoModifier, ""},
        {"fr: the key labelled A", fr, Qt::Key_A, PlaceQ, "a", Qt::NoModifier, "A"},
        {"fr: & at the place of 1", fr, Qt::Key_Ampersand, PlaceOne, "&", Qt::NoModifier, ""},
        {"dvorak: the comma at the place of W", dvorak, Qt::Key_Comma, PlaceW, ",", Qt::NoModifier,
         ""},
        {"dvorak: the key labelled W", dvorak, Qt::Key_W, PlaceComma, "w", Qt::NoModifier, "W"},
        {"dvorak: o at the place of S", dvorak, Qt::Key_O, PlaceS, "o", Qt::NoModifier, ""},
        {"dvorak: the key labelled S", dvorak, Qt::Key_S, PlaceSemicolon, "s", Qt::NoModifier, "S"},
        {"colemak: r at the place of S", colemak, Qt::Key_R, PlaceS, "r", Qt::NoModifier, ""},
        {"colemak: the key labelled S", colemak, Qt::Key_S, PlaceD, "s", Qt::NoModifier, "S"},
        {"colemak: the key labelled D", colemak, Qt::Key_D, PlaceG, "d", Qt::NoModifier, "D"},
        {"ru: ц at the place of W", ru, Cyrillic_TSE, PlaceW, "ц", Qt::NoModifier, "W"},
        {"ru: ф at the place of A", ru, 0x424, PlaceA, "ф", Qt::NoModifier, "A"},
        {"ru: ы at the place of S", ru, 0x42b, PlaceS, "ы", Qt::NoModifier, "S"},
        {"ru: в at the place of D", ru, 0x412, PlaceD, "в", Qt::NoModifier, "D"},
        {"ru with Caps Lock", ru, Cyrillic_TSE, PlaceW, "Ц", Qt::NoModifier, "W"},
        {"ru with Shift", ru, Cyrillic_TSE, PlaceW, "Ц", Qt::ShiftModifier, ""},
        {"ru with Ctrl", ru, Cyrillic_TSE, PlaceW, "\x17", Qt::ControlModifier, ""},
        {"ru: х, where a US layout has no letter", ru, 0x425, PlaceOpenBracket, "х", Qt::NoModifier,
         ""},
        {"ru: a press of no known place", ru, Cyrillic_TSE, NoPlace, "ц", Qt::NoModifier, ""},
        {"gr: ς at the place of W", gr, Greek_SIGMA, PlaceW, "ς", Qt::NoModifier, "W"},
        {"il: the apostrophe at the place of W", il, Qt::Key_Apostrophe, PlaceW, "'",
         Qt::NoModifier, "W"},
        {"Escape", ru, Qt::Key_Escape, PlaceEscape, "\x1b", Qt::NoModifier, "Escape"},
        {"Return", dvorak, Qt::Key_Return, PlaceReturn, "\r", Qt::NoModifier, "Return"},
        {"Up", ru, Qt::Key_Up, PlaceUp, "", Qt::NoModifier, "Up"},
    };
    ExpectActions(presses);
}

// Where no key of a layout types one of W, A, S and D, the key in that letter's place on a US
// keyboard acts as it, whatever it types; the letters the layout has keep their keys.
TEST_F(KeyboardLayouts, TheUsPlaceOfALackingLetterActsAsIt) {
    const int Udiaeresis = 0xdc, NoKey = 0;
    const TLayout az{"az"}, hausa{"gh", "hausa"}, hr{"hr", "unicode"}, epo{"epo"},
        lv{"lv", "ergonomic"}, vn{"vn", "aderty"}, sk{"sk", "acc"}, brai{"brai"};
    const TPress presses[] = {
        {"az: ü at the place of W", az, Udiaeresis, PlaceW, "ü", Qt::NoModifier, "W"},
        {"az: Ü with Caps Lock", az, Udiaeresis, PlaceW, "Ü", Qt::NoModifier, "W"},
        {"az: ü with Shift", az, Udiaeresis, PlaceW, "Ü", Qt::ShiftModifier, ""},
        {"az: a at the place of A", az, Qt::Key_A, PlaceA, "a", Qt::NoModifier, "A"},
        {"az: were a at the place of W, it acts as A", az, Qt::Key_A, PlaceW, "a", Qt::NoModifier,
         "A"},
        {"az: were A there, with Caps Lock", az, Qt::Key_A, PlaceW, "A", Qt::NoModifier, "A"},
        {"az: were Escape at the place of W, it stays", az, Qt::Key_Escape, PlaceW, "\x1b",
         Qt::NoModifier, "Escape"},
        {"az: were Up at the place of W, it stays", az, Qt::Key_Up, PlaceW, "", Qt::NoModifier,
         "Up"},
        {"az: ç at the place of comma", az, 0xc7, PlaceComma, "ç", Qt::NoModifier, ""},
        {"az: Return", az, Qt::Key_Return, PlaceReturn, "\r", Qt::NoModifier, "Return"},
        {"gh(hausa): ü at the place of W", hausa, Udiaeresis, PlaceW, "ü", Qt::NoModifier, "W"},
        {"gh(hausa): ɗ at the place of D", hausa, 0x18a, PlaceD, "ɗ", Qt::NoModifier, "D"},
        {"gh(hausa): s at the place of S", hausa, Qt::Key_S, PlaceS, "s", Qt::NoModifier, "S"},
        {"hr(unicode): ǌ at the place of W", hr, 0x1ca, PlaceW, "ǌ", Qt::NoModifier, "W"},
        {"epo: ĝ at the place of W", epo, 0x11c, PlaceW, "ĝ", Qt::NoModifier, "W"},
        {"lv(ergonomic): g at the place of W", lv, Qt::Key_G, PlaceW, "g", Qt::NoModifier, "W"},
        {"lv(ergonomic): s at the place of D", lv, Qt::Key_S, PlaceD, "s", Qt::NoModifier, "S"},
        {"vn(aderty): đ at the place of W", vn, 0x110, PlaceW, "đ", Qt::NoModifier, "W"},
        {"vn(aderty): q at the place of A", vn, Qt::Key_Q, PlaceA, "q", Qt::NoModifier, ""},
        {"sk(acc): nothing at the place of W", sk, NoKey, PlaceW, "", Qt::NoModifier, "W"},
        {"sk(acc): á at the place of A", sk, 0xc1, PlaceA, "á", Qt::NoModifier, "A"},
        {"brai: nothing at the place of W", brai, NoKey, PlaceW, "", Qt::NoModifier, "W"},
        {"brai: a dot at the place of S", brai, Qt::Key_unknown, PlaceS, "", Qt::NoModifier, "S"},
        {"brai: a dot at the place of G", brai, Qt::Key_unknown, PlaceG, "", Qt::NoModifier, ""},
        {"fr has w: z at the place of W", {"fr"}, Qt::Key_Z, PlaceW, "z", Qt::NoModifier, ""},
        {"no layout told: ü at the place of W", NoLayout, Udiaeresis, PlaceW, "ü", Qt::NoModifier,
         ""},
    };
    ExpectActions(presses);
}

// The active group decides, not the first one of the keymap.
TEST_F(KeyboardLayouts, TheActiveGroupDecides) {
    const int Udiaeresis = 0xdc;
    const TPress presses[] = {
        {"Dvorak active beside ru: the comma",
         {"us,ru", "dvorak,", 0},
         Qt::Key_Comma,
         PlaceW,
         ",",
         Qt::NoModifier,
         ""},
        {"ru active beside Dvorak: ц",
         {"us,ru", "dvorak,", 1},
         0x426,
         PlaceW,
         "ц",
         Qt::NoModifier,
         "W"},
        {"az active beside fr: ü", {"fr,az", "", 1}, Udiaeresis, PlaceW, "ü", Qt::NoModifier, "W"},
        {"fr active beside az: z", {"az,fr", "", 1}, Qt::Key_Z, PlaceW, "z", Qt::NoModifier, ""},
        {"il active beside us: the apostrophe",
         {"us,il", "", 1},
         Qt::Key_Apostrophe,
         PlaceW,
         "'",
         Qt::NoModifier,
         "W"},
    };
    ExpectActions(presses);
}

// Where nothing tells the layout, a letter of another script still acts by its place, and a
// mark, which Latin layouts put on letter keys too, by its own key.
TEST_F(KeyboardLayouts, WithoutALayoutTheTextDecides) {
    const TPress presses[] = {
        {"ц at the place of W", NoLayout, 0x426, PlaceW, "ц", Qt::NoModifier, "W"},
        {"ς at the place of W", NoLayout, 0x3a3, PlaceW, "ς", Qt::NoModifier, "W"},
        {"the comma at the place of W", NoLayout, Qt::Key_Comma, PlaceW, ",", Qt::NoModifier, ""},
        {"w at the place of W", NoLayout, Qt::Key_W, PlaceW, "w", Qt::NoModifier, "W"},
        {"z at the place of W", NoLayout, Qt::Key_Z, PlaceW, "z", Qt::NoModifier, ""},
        {"Escape", NoLayout, Qt::Key_Escape, PlaceEscape, "\x1b", Qt::NoModifier, "Escape"},
    };
    ExpectActions(presses);
}

// Which layouts count as Latin ones, by the letters on their letter keys, and which of w, a, s
// and d no key of theirs types.
TEST_F(KeyboardLayouts, WhatLayoutsType) {
    struct TCase {
        TLayout Layout;
        bool Latin;
        std::string Lacking;
    };
    const TCase cases[] = {
        {{"us"}, true, ""},
        {{"us", "dvorak"}, true, ""},
        {{"us", "colemak"}, true, ""},
        {{"fr"}, true, ""},
        {{"de"}, true, ""},
        {{"fr", "bepo"}, true, ""},
        {{"tr"}, true, ""},
        {{"az"}, true, "w"},
        {{"gh", "hausa"}, true, "wd"},
        {{"ru"}, false, "wasd"},
        {{"ua"}, false, "wasd"},
        {{"gr"}, false, "wasd"},
        {{"il"}, false, "wasd"},
        {{"brai"}, false, "wasd"},
        {{"ru,us", "", 1}, true, ""},
        {{"us,ru", "", 1}, false, "wasd"},
        {{"us,az", "", 1}, true, "w"},
        {{"az,us", "", 1}, true, ""},
    };
    for (const auto& [layout, latin, lacking] : cases) {
        ASSERT_TRUE(Use(layout));
        const std::optional<TLayoutTraits> traits = ActiveLayout();
        ASSERT_TRUE(traits) << layout.Names;
        std::string lacks;
        for (const char letter : ActionLetters)
            if (traits->Lacks(letter))
                lacks += letter;
        const std::string name = std::string(layout.Names) + "(" + layout.Variants + ") group " +
                                 std::to_string(layout.Group);
        EXPECT_EQ(traits->Latin, latin) << name;
        EXPECT_EQ(lacks, lacking) << name;
    }
    UseLayoutByNames(nullptr);
    EXPECT_EQ(ActiveLayout(), std::nullopt) << "offscreen, nothing tells the layout";
}

// The judgement kept for the display server's keymap follows each keymap and group it is
// handed, also a keymap made where the last one was freed.
TEST_F(KeyboardLayouts, TheKeptJudgementFollowsTheKeymap) {
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    ASSERT_TRUE(context);
    const auto compile = [&context](const char* layout) {
        const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        return std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>(
            xkb_keymap_new_from_names(context.get(), &names, {}), &xkb_keymap_unref);
    };
    for (int round = 0; round < 3; ++round)
        for (const auto& [layout, latin] : {std::pair{"ru", false}, std::pair{"us", true}}) {
            const auto keymap = compile(layout);
            ASSERT_TRUE(keymap) << layout;
            EXPECT_EQ(JudgedLayout(keymap.get(), 0).Latin, latin)
                << layout << " in round " << round;
        }
    const auto keymap = compile("us,ru");
    ASSERT_TRUE(keymap);
    for (const auto& [group, latin] : {std::pair{0u, true}, {1u, false}, {0u, true}})
        EXPECT_EQ(JudgedLayout(keymap.get(), group).Latin, latin) << "us,ru group " << group;
}

TEST_F(KeyboardLayouts, UnknownNamesCompileNoKeymap) {
    EXPECT_FALSE(UseLayoutByNames("no-such-layout"));
}

} // namespace
