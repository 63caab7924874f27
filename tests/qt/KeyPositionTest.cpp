// Which action a key press fires, on Latin layouts and on others, as the window sees the press:
// its key, the scan code of its place on the keyboard, and the text it types.

#include "platform/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <string>

namespace {

// Scan codes of the places of W, A, S, D, and of a few other keys, as X servers and Wayland
// compositors report them on Linux.
enum : quint32 {
    PlaceW = 25,
    PlaceA = 38,
    PlaceS = 39,
    PlaceD = 40,
    PlaceOpenBracket = 34,
    PlaceQ = 24,
    PlaceZ = 52,
    PlaceOne = 10,
    PlaceEscape = 9,
    PlaceReturn = 36,
    PlaceUp = 111,
    NoPlace = 0,
};

struct TPress {
    const char* Layout;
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

TEST(Actions, LetterKeysActByLabelOnLatinLayoutsAndByPlaceOnOthers) {
    const int Cyrillic_TSE = 0x426, Greek_SIGMA = 0x3a3;
    const TPress presses[] = {
        {"us", Qt::Key_W, PlaceW, "w", Qt::NoModifier, "W"},
        {"fr: the key at the place of W types z", Qt::Key_Z, PlaceW, "z", Qt::NoModifier, ""},
        {"fr: the key labelled W", Qt::Key_W, PlaceZ, "w", Qt::NoModifier, "W"},
        {"fr: the key labelled A", Qt::Key_A, PlaceQ, "a", Qt::NoModifier, "A"},
        {"ru: ц at the place of W", Cyrillic_TSE, PlaceW, "ц", Qt::NoModifier, "W"},
        {"ru: ф at the place of A", 0x424, PlaceA, "ф", Qt::NoModifier, "A"},
        {"ru: ы at the place of S", 0x42b, PlaceS, "ы", Qt::NoModifier, "S"},
        {"ru: в at the place of D", 0x412, PlaceD, "в", Qt::NoModifier, "D"},
        {"ru with Caps Lock", Cyrillic_TSE, PlaceW, "Ц", Qt::NoModifier, "W"},
        {"ru with Shift", Cyrillic_TSE, PlaceW, "Ц", Qt::ShiftModifier, ""},
        {"ru with Ctrl", Cyrillic_TSE, PlaceW, "\x17", Qt::ControlModifier, ""},
        {"ru: х, where a US layout has no letter", 0x425, PlaceOpenBracket, "х", Qt::NoModifier,
         ""},
        {"ru: a press of no known place", Cyrillic_TSE, NoPlace, "ц", Qt::NoModifier, ""},
        {"gr: ς at the place of W", Greek_SIGMA, PlaceW, "ς", Qt::NoModifier, "W"},
        {"il: the apostrophe at the place of W", Qt::Key_Apostrophe, PlaceW, "'", Qt::NoModifier,
         "W"},
        {"fr: & at the place of 1", Qt::Key_Ampersand, PlaceOne, "&", Qt::NoModifier, ""},
        {"Escape", Qt::Key_Escape, PlaceEscape, "\x1b", Qt::NoModifier, "Escape"},
        {"Return", Qt::Key_Return, PlaceReturn, "\r", Qt::NoModifier, "Return"},
        {"Up", Qt::Key_Up, PlaceUp, "", Qt::NoModifier, "Up"},
    };
    TGameKeys keys;
    for (const TPress& p : presses)
        EXPECT_EQ(keys.Press(p), p.Fires) << p.Layout;
}

} // namespace
