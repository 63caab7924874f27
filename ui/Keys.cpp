// The key actions: the arrows and W, A, S, D steer the snakes, and the arrows and Enter work the
// menu while it shows. Escape, which ends a round, is the rounds'.

#include "game/Steering.h"
#include "ui/Unit1.h"

using namespace Unit1;

// The arrows steer snake 1 at any time, then act on the menu while it shows.
void TForm1::SnakeLeftExecute() {
    Steer(Wurm, TTurn::Left);
    if (MenuShows())
        MenuLeft();
}

void TForm1::SnakeRightExecute() {
    Steer(Wurm, TTurn::Right);
    if (MenuShows())
        MenuRight();
}

void TForm1::SnakeUpExecute() {
    Steer(Wurm, TTurn::Up);
    if (MenuShows())
        MenuUp();
}

void TForm1::SnakeDownExecute() {
    Steer(Wurm, TTurn::Down);
    if (MenuShows())
        MenuDown();
}

void TForm1::SnakeWExecute() {
    Steer(Wurm2, TTurn::Up);
}

void TForm1::SnakeAExecute() {
    Steer(Wurm2, TTurn::Left);
}

void TForm1::SnakeSExecute() {
    Steer(Wurm2, TTurn::Down);
}

void TForm1::SnakeDExecute() {
    Steer(Wurm2, TTurn::Right);
}

void TForm1::SnakeEnterExecute() {
    if (!MenuShows())
        return;
    if (IsSelected(Label10)) {
        InitSnakeStart();
        return;
    }
    if (IsSelected(Label3)) {
        InitSnakeStart2();
        return;
    }
    if (IsSelected(Label6)) {
        SaveSchwierigkeitsgrad();
        close();
    }
}
