// The keys: steering both snakes, and the menu, whose state is the look of its captions: the
// selected entry is the red one, the chosen level the one visible mark.

#include "game/Steering.h"
#include "ui/Unit1.h"

using namespace Unit1;

namespace {

// A control's own visibility, whether or not the window is on screen yet.
bool Showing(const QWidget* control) {
    return !control->isHidden();
}

} // namespace

bool TForm1::IsSelected(const TLabel* entry) const {
    return entry->FontColor() == MenuSelectedColor;
}

void TForm1::MoveSelection(TLabel* from, TLabel* to) {
    if (!IsSelected(from))
        return;
    from->SetFontColor(Label1->FontColor());
    to->SetFontColor(MenuSelectedColor);
}

void TForm1::MoveMark(TLabel* from, TLabel* to) {
    if (!Showing(from))
        return;
    to->show();
    from->hide();
}

// Each test sees the colours the one before it left, so one press moves exactly one entry.
void TForm1::MenuUp() {
    MoveSelection(Label3, Label10);
    MoveSelection(Label4, Label3);
    MoveSelection(Label6, Label4);
}

void TForm1::MenuDown() {
    MoveSelection(Label4, Label6);
    MoveSelection(Label3, Label4);
    MoveSelection(Label10, Label3);
}

void TForm1::MenuLeft() {
    if (!IsSelected(Label4))
        return;
    MoveMark(Label8, Label7);
    MoveMark(Label9, Label8);
}

void TForm1::MenuRight() {
    if (!IsSelected(Label4))
        return;
    MoveMark(Label8, Label9);
    MoveMark(Label7, Label8);
}

// The arrows steer snake 1 at any time, then act on the menu while it shows.
void TForm1::SnakeLeftExecute() {
    Steer(Wurm, TTurn::Left);
    if (Showing(Panel1))
        MenuLeft();
}

void TForm1::SnakeRightExecute() {
    Steer(Wurm, TTurn::Right);
    if (Showing(Panel1))
        MenuRight();
}

void TForm1::SnakeUpExecute() {
    Steer(Wurm, TTurn::Up);
    if (Showing(Panel1))
        MenuUp();
}

void TForm1::SnakeDownExecute() {
    Steer(Wurm, TTurn::Down);
    if (Showing(Panel1))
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
    if (!Showing(Panel1))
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
