#include "desktop/KeyboardLayout.h"

#include "desktop/WaylandKeyboard.h"
#include "desktop/X11Keyboard.h"
#include "toolkit/Seams.h"

#include <QChar>
#include <memory>
#include <string_view>

namespace {

// The letters of the rows of a US keyboard, by the X key code of their first key: the key codes
// of the Linux input layer, which X servers and Wayland compositors alike hand on as a key's
// scan code.
struct TLetterRow {
    xkb_keycode_t First;
    std::string_view Letters;
};
constexpr TLetterRow UsRows[] = {{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}};

bool IsLatinLetter(char32_t c) {
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

std::optional<bool>& ChosenByName() {
    static std::optional<bool> latin;
    return latin;
}

} // namespace

char UsLetter(uint32_t scanCode) {
    for (const TLetterRow& row : UsRows)
        if (scanCode >= row.First && scanCode - row.First < row.Letters.size())
            return row.Letters[scanCode - row.First];
    return 0;
}

bool TypesLatinLetters(xkb_keymap* keymap, xkb_layout_index_t group) {
    const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
                                                                       &xkb_state_unref);
    if (!state)
        return false;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    int latin = 0, keys = 0;
    for (const TLetterRow& row : UsRows)
        for (xkb_keycode_t key = row.First; key < row.First + row.Letters.size(); ++key, ++keys)
            latin +=
                IsLatinLetter(xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state.get(), key)));
    return 2 * latin > keys;
}

std::optional<bool> LatinLayoutActive() {
    if (ChosenByName())
        return ChosenByName();
    if (const std::optional<bool> latin = X11LatinLayout())
        return latin;
    return WaylandLatinLayout();
}

bool UseLayoutByNames(const char* layout, const char* variant, uint32_t group) {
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
