/*
 * Checks which picture each segment gets and what drawing the snake does to the board. A tile's
 * name is built from the skin, the kind of segment and two letters for the sides it joins, all
 * read from the neighbouring body entries. The first cases build single segments by hand to go
 * through the names; the later ones use whole snakes and the fixture's record of painted tiles.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr TCellPos Centre{5, 5};

// Rows count downwards, so N is one row less and S one more. Any letter but N, S and O means the
// column to the left.
TCellPos Toward(char side) {
    switch (side) {
    case 'N':
        return {Centre.X, Centre.Y - 1};
    case 'S':
        return {Centre.X, Centre.Y + 1};
    case 'O':
        return {Centre.X + 1, Centre.Y};
    default:
        return {Centre.X - 1, Centre.Y};
    }
}

// A segment at the centre with the neighbours a tile of that kind and those letters joins.
TWurm SegmentFor(const std::string& kind, const std::string& letters) {
    TWurm s{};
    s.Body.fill(NoCellPos);
    s.Body[2] = Centre;
    s.Length = 3;
    if (kind == "SCHLANGENKOPF") {
        s.Body[3] = Toward(letters[0]); // the neck
        // A segment with no cell before it counts as the head, even at index 2.
        s.Body[1] = NoCellPos;
    } else if (kind == "SCHLANGENENDE") {
        s.Body[1] = Toward(letters[1]); // the body
        s.Length = 2;
    } else {
        s.Body[1] = Toward(letters[0]);
        s.Body[3] = Toward(letters[1]);
    }
    return s;
}

struct TSkinCase {
    std::string_view OwnSkin;
    int32_t Beers;
    std::string Prefix;
};

} // namespace

TEST(TileNames, EveryTileOfEverySkin) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> tiles = {
        {"SCHLANGENKOPF", {"NS", "OW", "SN", "WO"}},
        {"SCHLANGENENDE", {"NS", "OW", "SN", "WO"}},
        {"SCHLANGENSTUECK",
         {"NO", "NS", "NW", "ON", "OS", "OW", "SN", "SO", "SW", "WN", "WO", "WS"}}};
    // The own skin lasts through 4 beers; from 5 on both snakes share the same prefix.
    const TSkinCase skins[] = {{YellowSkin, 0, ""},
                               {MagentaSkin, 4, "MP-"},
                               {YellowSkin, 5, "AYZBLOKK-"},
                               {MagentaSkin, 77, "AYZBLOKK-"}};
    for (const auto& skin : skins)
        for (const auto& [kind, pairs] : tiles)
            for (const auto& letters : pairs) {
                TWurm s = SegmentFor(kind, letters);
                s.Beers = skin.Beers;
                EXPECT_EQ(TileName(s, 2, skin.OwnSkin), skin.Prefix + kind + "-" + letters);
            }
}

TEST(TileNames, StartSnakeAfterItsFirstMove) {
    TBoardFixture board;
    board.Move();
    board.Redraw();
    // The body lies to the right of the head, so the head is OW. A middle segment has the head
    // side on its left, WO, and the tail has the body on its left, which is its second letter, OW.
    const std::vector<std::string> expected = {"SCHLANGENKOPF-OW", "SCHLANGENSTUECK-WO",
                                               "SCHLANGENSTUECK-WO", "SCHLANGENENDE-OW"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(TileName(board.Snake, i, YellowSkin), expected[i - 1]);
    EXPECT_EQ(board.Snake.Body[1], (TCellPos{8, 8}));
    EXPECT_EQ(board.Snake.Body[4], (TCellPos{11, 8}));
}

TEST(TileNames, CornerOrderFollowsHeadAndTailSides) {
    TBoardFixture board;
    // Head above the middle segment, tail to its right, and the mirror of that.
    board.Lay({{5, 4}, {5, 5}, {6, 5}}, 0, -1);
    EXPECT_EQ(TileName(board.Snake, 2, YellowSkin), "SCHLANGENSTUECK-NO");
    board.Lay({{6, 5}, {5, 5}, {5, 4}}, 1, 0);
    EXPECT_EQ(TileName(board.Snake, 2, YellowSkin), "SCHLANGENSTUECK-ON");
}

TEST(DrawWurm, FullRedrawMarksBodyAndFreesTail) {
    TBoardFixture board;
    board.At({12, 8}) = CellBier; // an item left on a cell the snake has since left
    board.Lay({{5, 5}, {6, 5}, {7, 5}, {7, 6}}, -1, 0);
    EXPECT_EQ(board.At({5, 5}), CellBlocked);
    EXPECT_EQ(board.At({6, 5}), CellBlocked);
    EXPECT_EQ(board.At({7, 5}), CellBlocked);
    // The tail's cell is left free, which lets the head follow into it.
    EXPECT_EQ(board.At({7, 6}), CellFree);
    EXPECT_EQ(board.At({12, 8}), CellBier);
    // At the corner (7, 5) the head side is left and the tail side below, hence WS; the tail below
    // it joins upwards, hence SN.
    const std::vector<TPainted> painted = {{"SCHLANGENKOPF-OW", {5, 5}},
                                           {"SCHLANGENSTUECK-WO", {6, 5}},
                                           {"SCHLANGENSTUECK-WS", {7, 5}},
                                           {"SCHLANGENENDE-SN", {7, 6}}};
    EXPECT_EQ(board.Painter.Painted, painted);
}

TEST(DrawWurm, ShortOrEmptySnakeDrawsNothing) {
    TBoardFixture board;
    board.Painter.Painted.clear();
    // Neither length may reach the drawing of a head or a tail, which would read entries that are
    // no segments.
    for (int32_t length : {0, -5}) {
        board.Snake.Length = length;
        board.Redraw();
    }
    EXPECT_TRUE(board.Painter.Painted.empty());
}
