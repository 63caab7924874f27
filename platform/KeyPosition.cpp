#include "platform/KeyPosition.h"

#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace {

using TKeymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;

// A US keymap over the key codes of the Linux input layer, which X servers and Wayland
// compositors alike hand on as a key's scan code. Compiled on first use, as only players on a
// non-Latin layout need it; null where no keyboard descriptions are installed.
xkb_keymap* UsKeymap() {
    static const TKeymap keymap = [] {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        if (!context)
            return TKeymap(nullptr, &xkb_keymap_unref);
        const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
        TKeymap map(xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS),
                    &xkb_keymap_unref);
        xkb_context_unref(context); // the keymap keeps its own reference
        return map;
    }();
    return keymap.get();
}

// The character the key with this scan code gives on a US layout without Shift, or 0.
char32_t UsCharacter(quint32 scanCode) {
    xkb_keymap* keymap = UsKeymap();
    if (!keymap || scanCode < xkb_keymap_min_keycode(keymap) ||
        scanCode > xkb_keymap_max_keycode(keymap))
        return 0;
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, scanCode, 0, 0, &symbols) != 1)
        return 0;
    return xkb_keysym_to_utf32(symbols[0]);
}

// True for a key that types something other than a letter of the Latin script: a letter of
// another script, or a mark such as the apostrophe at the place of W on a Hebrew layout.
bool TypesNoLatinLetter(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1 || !QChar::isPrint(characters.front()))
        return false;
    const uint c = characters.front();
    return !QChar::isLetter(c) || QChar::script(c) != QChar::Script_Latin;
}

} // namespace

int ActionKey(const QKeyEvent& event) {
    if (!TypesNoLatinLetter(event.text()))
        return event.key();
    const char32_t us = UsCharacter(event.nativeScanCode());
    if (us < U'a' || us > U'z')
        return event.key();
    return Qt::Key_A + static_cast<int>(us - U'a');
}
