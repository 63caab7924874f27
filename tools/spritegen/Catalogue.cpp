/*
 * Draws the pictures and gives them their names. The golden snake is drawn once; the magenta and
 * blue skins are copies of it with two channels exchanged. The board is then pasted together from
 * blue tiles looked up by name, so the blue skin has to be made before it, and a change to the
 * naming scheme must be repeated in the frame lookup.
 */
#include "Catalogue.h"

#include "Items.h"
#include "Logo.h"
#include "Tube.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kTile = 16;
constexpr int kColumns = 22;
constexpr int kRows = 17;

char letter(Side side) {
    // The letters must stay in the order of the enumerators of Side, whose values index this
    // string.
    return "NOSW"[int(side)];
}

std::string pair(Side a, Side b) {
    return {letter(a), letter(b)};
}

// The golden snake's 20 tiles without a skin prefix.
std::vector<NamedPicture> goldenSnake() {
    const Side sides[] = {Side::N, Side::O, Side::S, Side::W};
    std::vector<NamedPicture> tiles;
    for (Side s : sides) {
        // A head's name starts with its neck side, a tail's ends with its joined side. With s = N
        // the head is "NS" and the tail "SN".
        tiles.push_back({"SCHLANGENKOPF-" + pair(s, opposite(s)), drawHead(s)});
        tiles.push_back({"SCHLANGENENDE-" + pair(opposite(s), s), drawTail(s)});
        for (Side t : sides) {
            // Both orders of a pair get a tile, "NO" as well as "ON", which gives 12 body pieces
            // beside the 4 heads and 4 tails.
            if (t != s) {
                tiles.push_back({"SCHLANGENSTUECK-" + pair(s, t), drawBody(s, t)});
            }
        }
    }
    return tiles;
}

// Every tile recoloured by exchanging two of its colour channels.
template <typename Swap>
std::vector<NamedPicture> reskin(const std::vector<NamedPicture>& tiles, const std::string& prefix,
                                 Swap swap) {
    std::vector<NamedPicture> out;
    for (const NamedPicture& tile : tiles) {
        NamedPicture copy{prefix + tile.name, tile.picture};
        std::ranges::for_each(copy.picture.pixels, swap);
        out.push_back(std::move(copy));
    }
    return out;
}

const Picture& find(const std::vector<NamedPicture>& pictures, const std::string& name) {
    // The name must be in the list, since the search result is dereferenced at once. The reference
    // points into that list and lasts only as long as it does.
    return std::ranges::find(pictures, name, &NamedPicture::name)->picture;
}

// The frame piece for a border cell: corners bend, the rest run along the border.
std::string framePiece(int column, int row) {
    const bool left = column == 0, right = column == kColumns - 1;
    const bool top = row == 0, bottom = row == kRows - 1;
    if (top) {
        // The two letters are the sides the piece joins: the top left corner opens to the right
        // and downwards, hence "OS".
        return left ? "OS" : right ? "SW" : "OW";
    }
    if (bottom) {
        return left ? "NO" : right ? "NW" : "OW";
    }
    return "NS";
}

// The empty board: a black playing area inside a closed tube of ice-blue body pieces.
Picture drawHintergrund(const std::vector<NamedPicture>& blueTiles) {
    Picture board(kColumns * kTile, kRows * kTile);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool frame =
                row == 0 || row == kRows - 1 || column == 0 || column == kColumns - 1;
            if (frame) {
                const std::string name = "AYZBLOKK-SCHLANGENSTUECK-" + framePiece(column, row);
                paste(board, find(blueTiles, name), column * kTile, row * kTile);
            }
        }
    }
    return board;
}

} // namespace

std::vector<NamedPicture> allPictures() {
    std::vector<NamedPicture> pictures = {
        {"DUMMY", drawDummy()},       {"APFEL", drawApfel()},         {"KNUFFLO-BIER", drawBier()},
        {"AYZBLOKK", drawAyzblokk()}, {"MENUEKOPF", drawMenuekopf()},
    };
    const auto golden = goldenSnake();
    // The main gold (F5, BA, 05) becomes (F5, 05, BA) here and (05, BA, F5) in the blue skin. The
    // white and black of the eyes have equal channels and stay as they are.
    const auto magenta = reskin(golden, "MP-", [](Rgb& p) { std::swap(p.g, p.b); });
    const auto blue = reskin(golden, "AYZBLOKK-", [](Rgb& p) { std::swap(p.r, p.b); });
    pictures.push_back({"HINTERGRUND", drawHintergrund(blue)});
    for (const auto* skin : {&golden, &magenta, &blue}) {
        pictures.insert(pictures.end(), skin->begin(), skin->end());
    }
    return pictures;
}
