/*
 * Answers whether the active keyboard layout types Latin letters. A layout chosen by name comes
 * first, then the X11 answer, then the Wayland one; a source without an answer passes the question
 * on. A layout is judged by majority over the unshifted symbols of the 26 letter keys.
 */
#include "platform/KeyboardLayout.h"

#include "platform/WaylandKeyboard.h"
#include "platform/X11Keyboard.h"

#include <QChar>
#include <memory>

namespace {

// The X key codes of the letter keys of a US keyboard: the rows from Q, from A and from Z.
constexpr xkb_keycode_t LetterRows[][2] = {{24, 33}, {38, 46}, {52, 58}};

bool IsLatinLetter(char32_t c) {
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

std::optional<bool>& ChosenByName() {
    static std::optional<bool> latin;
    return latin;
}

} // namespace

bool TypesLatinLetters(xkb_keymap* keymap, xkb_layout_index_t group) {
    const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
                                                                       &xkb_state_unref);
    if (!state)
        return false;
    // The group goes in as the locked layout with every modifier mask 0, so the keys give their
    // unshifted symbols.
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    int latin = 0, keys = 0;
    for (const auto& [first, last] : LetterRows)
        for (xkb_keycode_t key = first; key <= last; ++key, ++keys)
            latin +=
                IsLatinLetter(xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state.get(), key)));
    // Of the 26 keys 14 must type Latin letters; 13 are not enough.
    return 2 * latin > keys;
}

std::optional<bool> LatinLayoutActive() {
    if (ChosenByName())
        return ChosenByName();
    if (const std::optional<bool> latin = X11LatinLayout())
        return latin;
    return WaylandLatinLayout();
}

bool UseLayoutByNames(const char* layout, const char* variant, xkb_layout_index_t group) {
    // Cleared before anything can fail, so a layout that does not compile leaves
    // LatinLayoutActive() asking the display server.
    ChosenByName().reset();
    if (!layout)
        return true;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        return false;
    const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (!keymap)
        return false;
    ChosenByName() = TypesLatinLetters(keymap, group);
    xkb_keymap_unref(keymap);
    return true;
}
