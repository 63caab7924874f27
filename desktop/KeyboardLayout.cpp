#include "desktop/KeyboardLayout.h"

#include "desktop/WaylandKeyboard.h"
#include "desktop/X11Keyboard.h"

#include <QChar>
#include <memory>

namespace {

// The letters of the rows of a US keyboard, by the X key code of their first key: the key codes
// of the Linux input layer, which X servers and Wayland compositors alike hand on as a key's
// scan code.
struct TLetterRow {
    xkb_keycode_t First;
    std::string_view Letters;
};
constexpr TLetterRow UsRows[] = {{24, "qwertyuiop"}, {38, "asdfghjkl"}, {52, "zxcvbnm"}};

constexpr uint8_t AllActionLetters = (1u << ActionLetters.size()) - 1;

bool IsLatinLetter(char32_t c) {
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

// What the key types without modifiers in the state's group, or 0.
char32_t PlainCharacter(xkb_state* state, xkb_keycode_t key) {
    return xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state, key));
}

bool MostlyLatin(xkb_state* state) {
    int latin = 0, keys = 0;
    for (const TLetterRow& row : UsRows)
        for (xkb_keycode_t key = row.First; key < row.First + row.Letters.size(); ++key, ++keys)
            latin += IsLatinLetter(PlainCharacter(state, key));
    return 2 * latin > keys;
}

// The action letters that no key of the keymap types in the state's group, as TLayoutTraits has
// them.
uint8_t LackingLetters(xkb_keymap* keymap, xkb_state* state) {
    uint8_t lacking = AllActionLetters;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= last && lacking; ++key)
        if (const int index = ActionLetterIndex(PlainCharacter(state, key)); index >= 0)
            lacking &= ~(1u << index);
    return lacking;
}

// The group judged last, with a reference on its keymap, so that no other keymap can take its
// address while the judgement is kept.
struct TJudged {
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> Keymap{nullptr, &xkb_keymap_unref};
    xkb_layout_index_t Group = 0;
    TLayoutTraits Traits;
};

TJudged& LastJudged() {
    static TJudged judged;
    return judged;
}

std::optional<TLayoutTraits>& Chosen() {
    static std::optional<TLayoutTraits> traits;
    return traits;
}

} // namespace

int ActionLetterIndex(char32_t c) {
    if (c >= 0x80)
        return -1;
    const size_t index = ActionLetters.find(static_cast<char>(QChar::toLower(c)));
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

char UsLetter(uint32_t scanCode) {
    for (const TLetterRow& row : UsRows)
        if (scanCode >= row.First && scanCode - row.First < row.Letters.size())
            return row.Letters[scanCode - row.First];
    return 0;
}

bool TLayoutTraits::Lacks(char letter) const {
    const int index = ActionLetterIndex(static_cast<unsigned char>(letter));
    return index >= 0 && ((Lacking >> index) & 1u);
}

TLayoutTraits JudgeLayout(xkb_keymap* keymap, xkb_layout_index_t group) {
    const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
                                                                       &xkb_state_unref);
    if (!state)
        return {};
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    return {MostlyLatin(state.get()), LackingLetters(keymap, state.get())};
}

TLayoutTraits JudgedLayout(xkb_keymap* keymap, xkb_layout_index_t group) {
    TJudged& last = LastJudged();
    if (last.Keymap.get() != keymap || last.Group != group) {
        last.Traits = JudgeLayout(keymap, group);
        last.Keymap.reset(xkb_keymap_ref(keymap));
        last.Group = group;
    }
    return last.Traits;
}

std::optional<TLayoutTraits> ActiveLayout() {
    if (Chosen())
        return Chosen();
    if (const std::optional<TLayoutTraits> x11 = X11Layout())
        return x11;
    return WaylandLayout();
}

void UseKeymap(xkb_keymap* keymap, xkb_layout_index_t group) {
    Chosen() = JudgeLayout(keymap, group);
}

bool UseLayoutByNames(const char* layout, const char* variant, xkb_layout_index_t group) {
    Chosen().reset();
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
    UseKeymap(keymap, group);
    xkb_keymap_unref(keymap);
    return true;
}
