#include "desktop/KeyPosition.h"

#include "desktop/KeyboardLayout.h"

namespace {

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
