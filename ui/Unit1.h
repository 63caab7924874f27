#pragma once
// The main window and every game operation, as methods of the one window class. The game data
// are module variables of this unit: plain records that live for the whole run.

#include "game/Random.h"
#include "game/Types.h"
#include "paint/BoardPainter.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Timer.h"

#include <QString>
#include <cstdint>

namespace Unit1 {
extern TFeld Feld;
extern TWurm Wurm;  // snake 1: arrow keys, yellow
extern TWurm Wurm2; // snake 2: W, A, S, D, magenta
extern TDifficulty Difficulty;
extern TRandom Random;
} // namespace Unit1

inline constexpr QColor MenuSelectedColor{0xFF, 0x00, 0x00};

class TForm1 : public TForm {
public:
    TForm1();

    // Controls, back to front.
    TImage* Image1;  // the board picture
    TLabel* Label11; // the end-of-round caption
    TPanel* Panel1;  // the menu
    TShape* Shape1;
    TLabel* Label1; // title; its colour is the menu colour
    TLabel* Label2;
    TLabel* Label3; // "Mehrspieler"
    TLabel* Label5; // "einfach - normal - schwer"
    TLabel* Label6; // "Beenden"
    TLabel* Label7; // difficulty marks: "einfach", "normal", "schwer"
    TLabel* Label8;
    TLabel* Label9;
    TImage* Image2;  // the menu logo
    TLabel* Label10; // "Einzelspieler"
    TLabel* Label4;  // "Schwierigkeitsgrad"
    TLabel* Label12;

    TTimer Timer1; // single-player tick; its interval is the pace
    TTimer Timer2; // two-player tick
    TTimer Timer3; // the pause after a round

    TAction* SnakeLeft;
    TAction* SnakeRight;
    TAction* SnakeUp;
    TAction* SnakeDown;
    TAction* SnakeEnter;
    TAction* SnakeEscape;
    TAction* SnakeW;
    TAction* SnakeA;
    TAction* SnakeS;
    TAction* SnakeD;

    // The board.
    void MoveWurm();
    void MoveWurm2();
    void DrawWurm(int32_t i);
    void DrawWurm2(int32_t i);
    void DrawFullWurm();
    void DrawFullWurm2();

    // Rounds.
    void InitSnakeStart();
    void InitSnakeStart2();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    // Keys.
    void SnakeLeftExecute();
    void SnakeRightExecute();
    void SnakeUpExecute();
    void SnakeDownExecute();
    void SnakeEnterExecute();
    void SnakeEscapeExecute();
    void SnakeWExecute();
    void SnakeAExecute();
    void SnakeSExecute();
    void SnakeDExecute();

    // The settings file.
    QString SettingsFileName() const;
    void ReadStartSettings();
    void LoadSchwierigkeitsgrad();
    void SaveSchwierigkeitsgrad();

private:
    void CreateControls();
    void CreateMenuControls();
    void PlaceDifficultyMarks();
    void BindTimers();
    void BindActions();
    void FormCreate();

    bool MenuShows() const;
    void MenuUp();
    void MenuDown();
    void MenuLeft();
    void MenuRight();
    bool IsSelected(const TLabel* entry) const;
    void MoveSelection(TLabel* from, TLabel* to);
    void MoveMark(TLabel* from, TLabel* to);
    void BeginRound();
    void StartTick(TTimer& tick);
    void ShowRoundEnd(TTimer& tick, const QString& caption);

    TBoardPainter Board;
};
