#include "game/Move.h"

#include "game/Arith.h"

namespace {

constexpr std::string_view EmptyTile = "DUMMY";

int32_t& CellOf(TFeld& feld, TCellPos c) {
    return feld[c.X][c.Y];
}

// Step 1: either erase the tail, or keep it and grow by one segment.
void TailOrGrowth(TWurm& s, const TDifficulty& d, TMoveHost& host) {
    if (s.GrowPending == 0 || s.Length >= MaxLength) {
        host.PaintTile(EmptyTile, s.Body[s.Length]);
        return;
    }
    s.Length += 1;
    s.GrowPending = WrapSub(s.GrowPending, 1);
    const uint32_t interval = host.TickInterval();
    if (interval > AppleSpeedUpFloor)
        host.SetTickInterval(ShiftInterval(interval, -int64_t{d.ApfelBeschleunigung}));
    s.Body[s.Length + 1] = s.Body[s.Length];
}

// Step 2: drop one segment while more than four are left. After a growth step this cancels it.
void Shrink(TWurm& s, TFeld& feld, TMoveHost& host) {
    if (s.ShrinkPending <= 0 || s.Length <= MinShrinkLength)
        return;
    s.Length -= 1;
    host.PaintTile(EmptyTile, s.Body[s.Length]);
    CellOf(feld, s.Body[s.Length]) = CellFree;
    s.Body[s.Length + 1] = NoCellPos;
    s.ShrinkPending -= 1;
}

void ShiftBody(TWurm& s) {
    for (int32_t k = s.Length; k >= 2; --k)
        s.Body[k] = s.Body[k - 1];
    s.Body[1].X += s.DirX;
    s.Body[1].Y += s.DirY;
}

void DrinkBeer(TWurm& s, const TDifficulty& d, TMoveHost& host) {
    host.SetTickInterval(ShiftInterval(host.TickInterval(), -int64_t{d.BierBeschleunigung}));
    s.Beers = WrapAdd(s.Beers, 1);
    if (s.GrowPending > d.BierVerkuerzung)
        s.GrowPending = WrapSub(s.GrowPending, d.BierVerkuerzung);
    else
        s.ShrinkPending = WrapAdd(s.ShrinkPending, d.BierVerkuerzung);
}

// Step 6: the cell keeps the item's code; the head's mark replaces it at the next full redraw.
void MeetCell(TWurm& s, const TFeld& feld, const TDifficulty& d, TMoveHost& host) {
    const TCellPos head = s.Body[1];
    if (!IsOnBoard(head)) {
        s.Dead = true;
        return;
    }
    switch (feld[head.X][head.Y]) {
    case CellApfel:
        s.GrowPending = WrapAdd(s.GrowPending, d.ApfelVerlaengerung);
        break;
    case CellBlocked:
        s.Dead = true;
        break;
    case CellBier:
        DrinkBeer(s, d, host);
        break;
    case CellAyzblokk:
        host.SetTickInterval(ShiftInterval(host.TickInterval(), d.AyzblokkVerlangsamung));
        break;
    default:
        break;
    }
}

} // namespace

void MoveStep(TWurm& s, TFeld& feld, const TDifficulty& d, TMoveHost& host) {
    TailOrGrowth(s, d, host);
    Shrink(s, feld, host);
    ShiftBody(s);
    host.DrawSnakeSegment(s.Length);
    MeetCell(s, feld, d, host);
    s.Turned = false;
}
