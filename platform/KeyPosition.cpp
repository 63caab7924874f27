#include "platform/KeyPosition.h"

#include "platform/KeyboardLayout.h"

#include <string_view>

namespace {

// The letters of the rows of a US keyboard, by the X key code of their first key: the key codes
// of the Linux input layer, which X servers and Wayland compositors alike hand on as a key's
// scan code.
struct TLetterRow {
    quint32 First;
    std::string_view Letters;
};
constexpr TLetterRow UsRows[] = {{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}};

// The letter of a US layout at the key with this scan code, or 0.
char UsLetter(quint32 scanCode) {
    for (const TLetterRow& row : UsRows)
        if (scanCode >= row.First && scanCode - row.First < row.Letters.size())
            return row.Letters[scanCode - row.First];
    return 0;
}

enum class TTyped { Nothing, LatinLetter, OtherLetter, Mark };

TTyped Typed(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1 || !QChar::isPrint(characters.front()))
        return TTyped::Nothing;
    const uint c = characters.front();
    if (!QChar::isLetter(c))
        return TTyped::Mark;
    return QChar::script(c) == QChar::Script_Latin ? TTyped::LatinLetter : TTyped::OtherLetter;
}

// Whether a key that types this acts by its place. Where the display server does not tell the
// layout, a letter of another script is taken to come from a layout of that script, and a mark
// from a Latin one, which most layouts that put marks on letter keys are.
bool ActsByPlace(TTyped typed) {
    if (typed == TTyped::Nothing || typed == TTyped::LatinLetter)
        return false;
    const std::optional<bool> latin = LatinLayoutActive();
    return latin ? !*latin : typed == TTyped::OtherLetter;
}

} // namespace

int ActionKey(const QKeyEvent& event) {
    if (!ActsByPlace(Typed(event.text())))
        return event.key();
    const char us = UsLetter(event.nativeScanCode());
    return us ? Qt::Key_A + (us - 'a') : event.key();
}
