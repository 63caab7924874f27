// Starting, ticking and ending the rounds of both kinds, the pause after them and the way back to
// the menu.

#include "game/Reset.h"
#include "game/Spawn.h"
#include "ui/Unit1.h"

using namespace Unit1;

namespace {

// The start interval is used as read: 0 gives no ticks, -1 an interval of weeks.
uint32_t StartInterval() {
    return static_cast<uint32_t>(Difficulty.Anfangsgeschwindigkeit);
}

} // namespace

// The first half of starting either kind of round: a fresh board in view and the chosen level's
// values, read anew so that edits to the file take effect.
void TForm1::BeginRound() {
    Board.ResetBoard();
    Panel1->hide();
    repaint();
    LoadSchwierigkeitsgrad();
}

// Nothing is drawn at the start: the snakes appear with the first tick.
void TForm1::StartTick(TTimer& tick) {
    tick.SetEnabled(true);
    tick.SetInterval(StartInterval());
}

void TForm1::InitSnakeStart() {
    BeginRound();
    ResetSinglePlayer(Feld, Wurm);
    StartTick(Timer1);
}

void TForm1::InitSnakeStart2() {
    BeginRound();
    ResetTwoPlayer(Feld, Wurm, Wurm2);
    StartTick(Timer2);
}

void TForm1::Timer1Timer() {
    SpawnDraws(Feld, Random, Board, Difficulty);
    MoveWurm();
    if (!Wurm.Dead) {
        DrawFullWurm();
        return;
    }
    // The fatal move is not redrawn: the head stays on the cell before the fatal one.
    ShowRoundEnd(Timer1, QStringLiteral("game over"));
}

void TForm1::Timer2Timer() {
    SpawnDraws(Feld, Random, Board, Difficulty);
    // Snake 1 moves and is judged before snake 2 moves; neither new head is marked until the
    // redraws, so both may enter the same cell in one tick.
    MoveWurm();
    MoveWurm2();
    if (!Wurm.Dead)
        DrawFullWurm();
    if (!Wurm2.Dead)
        DrawFullWurm2();
    if (!Wurm.Dead && !Wurm2.Dead)
        return;
    QString result = QStringLiteral("unentschieden");
    if (!Wurm.Dead)
        result = QStringLiteral("spieler 1 gewinnt");
    else if (!Wurm2.Dead)
        result = QStringLiteral("spieler 2 gewinnt");
    ShowRoundEnd(Timer2, result);
}

void TForm1::ShowRoundEnd(TTimer& tick, const QString& caption) {
    tick.SetEnabled(false);
    Timer3.SetEnabled(true);
    Label11->show();
    Label11->SetCaption(caption);
}

void TForm1::Timer3Timer() {
    Timer3.SetEnabled(false);
    Label11->hide();
    SnakeEscape->Execute();
}

void TForm1::SnakeEscapeExecute() {
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    Panel1->show();
    Timer3.SetEnabled(false);
    Label11->hide();
}
