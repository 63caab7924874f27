// The menu, whose state is the look of its captions: the selected entry is the red one, the
// chosen level the one visible mark.

#include "ui/Unit1.h"

namespace {

// A control's own visibility, whether or not the window is on screen yet.
bool Showing(const QWidget* control) {
    return !control->isHidden();
}

} // namespace

bool TForm1::MenuShows() const {
    return Showing(Panel1);
}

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
