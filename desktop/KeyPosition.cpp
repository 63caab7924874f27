#include "desktop/KeyPosition.h"

#include "desktop/KeyboardLayout.h"

namespace {

enum class TTyped { Nothing, ActionLetter, LatinLetter, OtherLetter, Mark };

TTyped Typed(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1 || !QChar::isPrint(characters.front()))
        return TTyped::Nothing;
    const uint c = characters.front();
    if (ActionLetterIndex(c) >= 0)
        return TTyped::ActionLetter;
    if (!QChar::isLetter(c))
        return TTyped::Mark;
    return QChar::script(c) == QChar::Script_Latin ? TTyped::LatinLetter : TTyped::OtherLetter;
}

// Whether a key at the place of this US letter that types this acts by its place: for a letter
// the layout lacks, or for a layout of another script. Where the display server does not tell
// the layout, a letter of another script is taken to come from a layout of that script, and a
// mark from a Latin one, which most layouts that put marks on letter keys are.
bool ActsByPlace(TTyped typed, char us, const std::optional<TLayoutTraits>& layout) {
    if (layout && layout->Lacks(us))
        return true;
    if (typed != TTyped::OtherLetter && typed != TTyped::Mark)
        return false;
    return layout ? !layout->Latin : typed == TTyped::OtherLetter;
}

// Qt's editing and cursor keys, from Escape to Page Down: none of them gives way to a letter.
bool IsEditingKey(int key) {
    return key >= Qt::Key_Escape && key <= Qt::Key_PageDown;
}

} // namespace

int ActionKey(const QKeyEvent& event) {
    const char us = UsLetter(event.nativeScanCode());
    const TTyped typed = Typed(event.text());
    // Only the places of the action letters, and keys that type no Latin letter, ask for the
    // layout.
    const bool asks = typed == TTyped::OtherLetter || typed == TTyped::Mark ||
                      (typed != TTyped::ActionLetter && ActionLetterIndex(us) >= 0);
    if (!us || !asks || IsEditingKey(event.key()))
        return event.key();
    return ActsByPlace(typed, us, ActiveLayout()) ? Qt::Key_A + (us - 'a') : event.key();
}
