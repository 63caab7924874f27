#include "paint/TileNames.h"

namespace {

// The side of neighbour n as seen from seg. A later test wins, as it always has, though for two
// orthogonal neighbours only one of them is ever true.
char SideOf(TCellPos seg, TCellPos n) {
    char side = 0;
    if (seg.X < n.X)
        side = 'O';
    if (seg.X > n.X)
        side = 'W';
    if (seg.Y < n.Y)
        side = 'S';
    if (seg.Y > n.Y)
        side = 'N';
    return side;
}

char Opposite(char side) {
    switch (side) {
    case 'O':
        return 'W';
    case 'W':
        return 'O';
    case 'N':
        return 'S';
    case 'S':
        return 'N';
    default:
        return 0;
    }
}

void AppendLetter(std::string& name, char letter) {
    if (letter != 0)
        name += letter;
}

} // namespace

std::string TileName(const TWurm& s, int32_t i, std::string_view ownSkin) {
    const TCellPos seg = s.Body[i];
    const TCellPos prev = s.Body[i - 1];
    const TCellPos next = s.Body[i + 1];

    std::string name(s.Beers >= BeersForBlueSkin ? BlueSkin : ownSkin);
    char a, b;
    if (next.X == NoCell) { // the tail test comes last and wins over the head test
        name += "SCHLANGENENDE-";
        b = SideOf(seg, prev);
        a = Opposite(b);
    } else if (prev.X == NoCell) {
        name += "SCHLANGENKOPF-";
        a = SideOf(seg, next);
        b = Opposite(a);
    } else {
        name += "SCHLANGENSTUECK-";
        a = SideOf(seg, prev);
        b = SideOf(seg, next);
    }
    AppendLetter(name, a);
    AppendLetter(name, b);
    return name;
}
