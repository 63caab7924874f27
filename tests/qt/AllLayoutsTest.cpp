// Snake 2 steers on every layout and variant the xkb data defines. Each is compiled as a
// player's keymap, every key of it is pressed as the window sees the press (its scan code, key
// and text), and the keys that act as W, A, S and D must be those the keymap's own data calls
// for: the keys that type the letter, or, where none does, the key in its place on a US
// keyboard.

#include "desktop/KeyPosition.h"
#include "desktop/KeyboardLayout.h"
#include "toolkit/Seams.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using TContext = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using TKeymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
using TState = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;

struct TLayoutName {
    std::string Layout, Variant;

    std::string Name() const { return Variant.empty() ? Layout : Layout + "(" + Variant + ")"; }
    auto operator<=>(const TLayoutName&) const = default;
};

// Adds the layouts and variants of a rules file in XML to those read before.
void ReadLayouts(const QString& path, std::vector<TLayoutName>& layouts,
                 std::set<TLayoutName>& seen) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    bool inList = false, inVariant = false;
    std::string layout;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView element = xml.name();
        if (xml.isEndElement()) {
            inList = inList && element != u"layoutList";
            inVariant = inVariant && element != u"variant";
        } else if (!xml.isStartElement()) {
            continue;
        } else if (element == u"layoutList" || element == u"layout") {
            inList = true;
            layout.clear();
        } else if (element == u"variant") {
            inVariant = true;
        } else if (inList && element == u"name" && (inVariant || layout.empty())) {
            const std::string name = xml.readElementText().toStdString();
            layout = inVariant ? layout : name;
            if (const TLayoutName found{layout, inVariant ? name : ""}; seen.insert(found).second)
                layouts.push_back(found);
        }
    }
}

// Those the xkb data xkbcommon compiles from defines, its extras too. "custom" is the slot for
// a layout of the player's own and names no file of the data.
std::vector<TLayoutName> AllLayouts(xkb_context* context, std::string& read) {
    std::vector<TLayoutName> layouts;
    std::set<TLayoutName> seen{{"custom", ""}};
    for (unsigned i = 0; i < xkb_context_num_include_paths(context) && read.empty(); ++i) {
        const QString rules = QString::fromUtf8(xkb_context_include_path_get(context, i)) +
                              QStringLiteral("/rules/evdev.xml");
        if (!QFileInfo::exists(rules))
            continue;
        read = rules.toStdString();
        ReadLayouts(rules, layouts, seen);
        ReadLayouts(QString(rules).replace(QStringLiteral(".xml"), QStringLiteral(".extras.xml")),
                    layouts, seen);
    }
    return layouts;
}

// A key of the keymap and what it types without modifiers in the first group: its key sym, its
// text, and the one printable character of that text, if it is one.
struct TKey {
    xkb_keycode_t Code;
    const char* Name;
    xkb_keysym_t Sym;
    QString Text;
    char32_t Char;
};

char32_t PrintableChar(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    return characters.size() == 1 && QChar::isPrint(characters[0]) ? characters[0] : 0;
}

std::vector<TKey> KeysOf(xkb_keymap* keymap) {
    const TState state(xkb_state_new(keymap), &xkb_state_unref);
    std::vector<TKey> keys;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
        const char* name = xkb_keymap_key_get_name(keymap, code);
        char text[16] = {};
        xkb_state_key_get_utf8(state.get(), code, text, sizeof text);
        const QString typed = QString::fromUtf8(text);
        if (name)
            keys.push_back({code, name, xkb_state_key_get_one_sym(state.get(), code), typed,
                            PrintableChar(typed)});
    }
    return keys;
}

// The game's keys that type nothing, by their key syms.
constexpr std::pair<xkb_keysym_t, int> GameKeys[] = {
    {XKB_KEY_Up, Qt::Key_Up},         {XKB_KEY_Down, Qt::Key_Down},
    {XKB_KEY_Left, Qt::Key_Left},     {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Return, Qt::Key_Return}, {XKB_KEY_Escape, Qt::Key_Escape}};

int GameKey(const TKey& key) {
    for (const auto& [sym, qtKey] : GameKeys)
        if (key.Sym == sym)
            return qtKey;
    return 0;
}

// The key Qt gives a press of it: one of the game's keys, the upper case of the character it
// types, or an unknown key.
int QtKey(const TKey& key) {
    if (const int game = GameKey(key))
        return game;
    return key.Char ? static_cast<int>(QChar::toUpper(key.Char)) : int(Qt::Key_unknown);
}

bool Types(const TKey& key, char letter) {
    return key.Char && QChar::toLower(key.Char) == char32_t(letter);
}

bool TypesLatinLetter(const TKey& key) {
    return QChar::isLetter(key.Char) && QChar::script(key.Char) == QChar::Script_Latin;
}

// A key in a letter's place on a layout of another script acts by its place when it types
// something, though no Latin letter.
bool ActsByScript(const TKey& key, bool latin) {
    return !latin && key.Char && !TypesLatinLetter(key);
}

// The places of w, a, s and d on a US keyboard, and the rows of its letters by their first key.
constexpr std::pair<char, xkb_keycode_t> UsPlaces[] = {{'w', 25}, {'a', 38}, {'s', 39}, {'d', 40}};
constexpr std::pair<xkb_keycode_t, xkb_keycode_t> UsLetterRows[] = {{24, 10}, {38, 9}, {52, 7}};

bool InUsLetterRows(xkb_keycode_t code) {
    for (const auto& [first, count] : UsLetterRows)
        if (code >= first && code < first + count)
            return true;
    return false;
}

bool MostlyLatin(const std::vector<TKey>& keys) {
    int latin = 0, places = 0;
    for (const TKey& key : keys)
        if (InUsLetterRows(key.Code))
            ++places, latin += TypesLatinLetter(key);
    return 2 * latin > places;
}

bool TypesActionLetter(const TKey& key) {
    return std::ranges::any_of(UsPlaces,
                               [&key](const auto& place) { return Types(key, place.first); });
}

// Which keys, by name, should act as each of w, a, s and d: those that type it; where none
// does, the key in its place on a US keyboard, unless that types another of the four or is one
// of the game's keys; and on a layout of another script, that key by its script.
struct TExpected {
    std::set<std::string> Acting[std::size(UsPlaces)];
    bool ByLackingPlace = false; // some letter is reached only through its lacking place
};

TExpected Expect(const std::vector<TKey>& keys) {
    TExpected expected;
    const bool latin = MostlyLatin(keys);
    for (size_t i = 0; i < std::size(UsPlaces); ++i) {
        const auto [letter, place] = UsPlaces[i];
        for (const TKey& key : keys)
            if (Types(key, letter))
                expected.Acting[i].insert(key.Name);
        const bool lacking = expected.Acting[i].empty();
        for (const TKey& key : keys) {
            if (key.Code != place)
                continue;
            const bool byScript = ActsByScript(key, latin);
            if (byScript || (lacking && !TypesActionLetter(key) && !GameKey(key)))
                expected.Acting[i].insert(key.Name);
            expected.ByLackingPlace |= lacking && !byScript;
        }
    }
    return expected;
}

// Presses each key as the window sees it: the names of the keys that act as each of w, a, s
// and d, and the game's keys that act otherwise.
struct TActual {
    std::set<std::string> Acting[std::size(UsPlaces)];
    std::set<std::string> GameKeysMoved;
};

TActual Press(const std::vector<TKey>& keys) {
    TActual actual;
    for (const TKey& key : keys) {
        const QKeyEvent event(QEvent::KeyPress, QtKey(key), Qt::NoModifier, key.Code, 0, 0,
                              key.Text);
        const int action = ActionKey(event);
        for (size_t i = 0; i < std::size(UsPlaces); ++i)
            if (action == Qt::Key_A + (UsPlaces[i].first - 'a'))
                actual.Acting[i].insert(key.Name);
        if (GameKey(key) && action != GameKey(key))
            actual.GameKeysMoved.insert(key.Name);
    }
    return actual;
}

std::string Joined(const std::set<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return "{" + joined + "}";
}

// What one layout's keymap makes of its keys, as failures; whether a letter of it is reached
// only through the place of a letter it lacks.
bool CheckLayout(xkb_context* context, const TLayoutName& layout) {
    const xkb_rule_names names{"evdev", "pc105", layout.Layout.c_str(), layout.Variant.c_str(), ""};
    const TKeymap keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
                         &xkb_keymap_unref);
    if (!keymap) {
        ADD_FAILURE() << layout.Name() << " compiles no keymap";
        return false;
    }
    const std::vector<TKey> keys = KeysOf(keymap.get());
    const TExpected expected = Expect(keys);
    UseKeymap(keymap.get(), 0);
    const TActual actual = Press(keys);
    for (size_t i = 0; i < std::size(UsPlaces); ++i) {
        EXPECT_FALSE(expected.Acting[i].empty())
            << layout.Name() << ": no key for " << UsPlaces[i].first;
        EXPECT_EQ(Joined(actual.Acting[i]), Joined(expected.Acting[i]))
            << layout.Name() << ": the keys that act as " << UsPlaces[i].first;
    }
    EXPECT_EQ(Joined(actual.GameKeysMoved), "{}") << layout.Name() << ": game keys moved";
    return expected.ByLackingPlace;
}

// Compiling a keymap takes a few milliseconds, so the layouts are checked in shards, each an
// entry of the suite of its own, which run side by side.
constexpr int Shards = 4;

class EveryLayout : public testing::TestWithParam<int> {
protected:
    void TearDown() override { UseLayoutByNames(nullptr); }
};

TEST_P(EveryLayout, SnakeTwoGoesEveryWayByTheKeysItsDataCallsFor) {
    const TContext context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    ASSERT_TRUE(context);
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    std::string rules;
    const std::vector<TLayoutName> layouts = AllLayouts(context.get(), rules);
    ASSERT_GT(layouts.size(), 100u) << "layouts read from " << (rules.empty() ? "nowhere" : rules);
    std::string byLackingPlace;
    size_t checked = 0;
    for (size_t i = GetParam(); i < layouts.size(); i += Shards, ++checked)
        if (CheckLayout(context.get(), layouts[i]))
            byLackingPlace += " " + layouts[i].Name();
    std::cout << "shard " << GetParam() + 1 << " of " << Shards << ": " << checked << " of "
              << layouts.size() << " layouts and variants of " << rules << " and its extras"
              << "; reached through the place of a letter they lack:" << byLackingPlace << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shard, EveryLayout, testing::Range(0, Shards));

} // namespace
