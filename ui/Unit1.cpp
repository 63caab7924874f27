/*
 * Sets up the game window and ties it to the game state, which lives in the globals of Unit1. The
 * constructor creates the controls, binds timers and keys to member functions, and ends with
 * FormCreate, which fills in the pictures and start settings. After that, either snake advances
 * through the same MoveStep, which calls back into the form through a TSnakeMove to draw and to
 * change the speed.
 */
#include "ui/Unit1.h"

#include "game/Move.h"
#include "paint/DrawWurm.h"
#include "paint/TileNames.h"
#include "toolkit/Application.h"
#include "toolkit/Pictures.h"
#include "ui/Layout.h"

#include <QFontMetrics>

namespace Unit1 {
// The key actions steer these same two snake objects, so there is one game state per program, not
// one per window.
TFeld Feld{};
TWurm Wurm{};
TWurm Wurm2{};
TDifficulty Difficulty{};
TRandom Random;
} // namespace Unit1

using namespace Unit1;

namespace {

const QString Caption = QStringLiteral("vorlixSnake & vorlixTangle");
constexpr QSize ClientSize = Layout::ClientSize;
constexpr QColor Gold{0xFF, 0xC0, 0x00};
constexpr QColor Sky{0x00, 0xC0, 0xFF};

// "Trebuchet MS" where it is installed; Open Sans, the closest face a Debian machine has, stands
// in on Trebuchet's baseline.
QFont Trebuchet(int pixels, bool bold = false, bool underline = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Trebuchet MS"), QStringLiteral("Open Sans")});
    // Sizes are in pixels rather than points, so the text keeps its proportion to the fixed pixel
    // boxes of the layout.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont DefaultFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Open Sans")});
    font.setPixelSize(11);
    return font;
}

// Lets the move step reach the window: a snake's own segment painter and the pace of Timer1.
class TSnakeMove final : public TMoveHost {
public:
    // The member function passed as draw decides which snake's segments are painted; the rest is
    // the same for both snakes. The host keeps references only, so the form and board must outlive
    // it.
    TSnakeMove(TForm1& form, TTilePainter& board, void (TForm1::*draw)(int32_t))
        : Form(form), Board(board), Draw(draw) {}
    void PaintTile(std::string_view name, TCellPos cell) override { Board.PaintTile(name, cell); }
    void DrawSnakeSegment(int32_t index) override { (Form.*Draw)(index); }
    uint32_t TickInterval() const override { return Form.Timer1.Interval(); }
    // Both snakes' hosts set Timer1, so a change of pace caused by one snake lands on the same
    // timer as the other's.
    void SetTickInterval(uint32_t ms) override { Form.Timer1.SetInterval(ms); }

private:
    TForm1& Form;
    TTilePainter& Board;
    void (TForm1::*Draw)(int32_t);
};

} // namespace

// Board is built on *Image1, so Image1 must be declared before it in the class: members are
// initialised in order of declaration, not in the order of this list.
TForm1::TForm1()
    : TForm(Caption, ClientSize), Image1(new TImage(this, QRect(QPoint(0, 0), ClientSize))),
      Timer1(100), Timer2(100), Timer3(3000), Board(*Image1) {
    setFont(DefaultFont());
    CreateControls();
    BindTimers();
    BindActions();
    FormCreate();
}

void TForm1::CreateControls() {
    Label11 = new TLabel(this, Layout::RoundCaption, QStringLiteral("game over"),
                         Trebuchet(32, true), Gold);
    Label11->hide();
    Panel1 = new TPanel(this, Layout::Panel);
    CreateMenuControls();
}

void TForm1::CreateMenuControls() {
    // Created before the panel's other controls so that it lies behind them, as Qt stacks later
    // siblings on top.
    Shape1 = new TShape(Panel1, QRect(0, 0, 320, 240), Qt::black, Qt::black);
    const auto entry = [this](QRect box, const char* text, QColor color = Gold) {
        return new TLabel(Panel1, box, QString::fromUtf8(text), Trebuchet(16, true), color);
    };
    const auto small = [this](QRect box, const char* text, QColor color = Gold) {
        return new TLabel(Panel1, box, QString::fromUtf8(text), Trebuchet(9), color);
    };
    // MoveSelection gives an entry that loses the selection this label's colour, so it has to
    // match the colour of the unselected entries.
    Label1 = new TLabel(Panel1, QRect(8, 47, 304, 38), QStringLiteral("Snake"), Trebuchet(32, true),
                        Gold);
    Label2 = small(QRect(8, 76, 304, 17), "Äpfel machen lang, Bier macht kurz, Eis macht langsam");
    Label3 = entry(Layout::Mehrspieler, "Mehrspieler");
    Label5 = small(Layout::LevelLine, "einfach - normal - schwer");
    Label6 = entry(Layout::Beenden, "Beenden");
    Label7 = new TLabel(Panel1, QRect(105, 147, 30, 15), QStringLiteral("einfach"),
                        Trebuchet(9, false, true), Gold);
    Label8 = new TLabel(Panel1, QRect(144, 147, 30, 15), QStringLiteral("normal"),
                        Trebuchet(9, false, true), Gold);
    Label9 = new TLabel(Panel1, QRect(183, 147, 31, 15), QStringLiteral("schwer"),
                        Trebuchet(9, false, true), Gold);
    // Needs Label5 and the three marks to exist already, and replaces the positions they were just
    // given.
    PlaceDifficultyMarks();
    Image2 = new TImage(Panel1, Layout::Logo);
    // Exactly one entry starts in the selected colour. The colour is the selection itself, so with
    // none the up and down keys would find nothing to move.
    Label10 = entry(Layout::Einzelspieler, "Einzelspieler", MenuSelectedColor);
    Label4 = entry(Layout::Schwierigkeitsgrad, "Schwierigkeitsgrad");
    Label12 = small(QRect(8, 227, 304, 17), "Ein Spiel vom QuenbarSnake-Team · 2026", Sky);
}

// The marks sit exactly over their words of the level line: at its top, so on its baseline, and
// where the face in use sets the words.
void TForm1::PlaceDifficultyMarks() {
    const QFontMetrics metrics(Label5->font());
    const QString line = Label5->Caption();
    const int left = Label5->x() + (Label5->width() - metrics.horizontalAdvance(line)) / 2;
    // Each mark is paired with the text in front of its word, whose width is its offset. These
    // strings must repeat the start of the level line exactly, spaces included, or the marks slip
    // off their words.
    const std::pair<TLabel*, QString> marks[] = {{Label7, QString()},
                                                 {Label8, QStringLiteral("einfach - ")},
                                                 {Label9, QStringLiteral("einfach - normal - ")}};
    for (const auto& [mark, before] : marks) {
        mark->move(left + metrics.horizontalAdvance(before), Label5->y());
        mark->SetTransparent(false);
        mark->SetAutoSize(true);
        // MoveMark only moves a mark that is visible, so left and right have no effect until one
        // of the three is shown.
        mark->hide();
    }
}

void TForm1::BindTimers() {
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    Timer3.OnTimer = [this] { Timer3Timer(); };
}

void TForm1::BindActions() {
    SnakeLeft = &AddAction({Qt::Key_Left}, [this] { SnakeLeftExecute(); });
    SnakeRight = &AddAction({Qt::Key_Right}, [this] { SnakeRightExecute(); });
    SnakeUp = &AddAction({Qt::Key_Up}, [this] { SnakeUpExecute(); });
    SnakeDown = &AddAction({Qt::Key_Down}, [this] { SnakeDownExecute(); });
    // Qt reports the main key as Return and the one on the number pad as Enter; both trigger the
    // same action.
    SnakeEnter = &AddAction({Qt::Key_Return, Qt::Key_Enter}, [this] { SnakeEnterExecute(); });
    SnakeEscape = &AddAction({Qt::Key_Escape}, [this] { SnakeEscapeExecute(); });
    SnakeW = &AddAction({Qt::Key_W}, [this] { SnakeWExecute(); });
    SnakeA = &AddAction({Qt::Key_A}, [this] { SnakeAExecute(); });
    SnakeS = &AddAction({Qt::Key_S}, [this] { SnakeSExecute(); });
    SnakeD = &AddAction({Qt::Key_D}, [this] { SnakeDExecute(); });
}

// Has to run after CreateControls, because it puts the logo into Image2.
void TForm1::FormCreate() {
    // Qt paints every window through a back buffer, so the window is double-buffered already.
    Random.Seed(ClockSeed());
    Board.ResetBoard();
    Image2->SetPicture(LoadPicture("MENUEKOPF"));
    ReadStartSettings();
}

void TForm1::MoveWurm() {
    // The host is made anew for each step and lives only until MoveStep returns.
    TSnakeMove host(*this, Board, &TForm1::DrawWurm);
    MoveStep(Wurm, Feld, Difficulty, host);
}

void TForm1::MoveWurm2() {
    TSnakeMove host(*this, Board, &TForm1::DrawWurm2);
    MoveStep(Wurm2, Feld, Difficulty, host);
}

void TForm1::DrawWurm(int32_t i) {
    DrawSegment(Wurm, i, YellowSkin, Feld, Board);
}

void TForm1::DrawWurm2(int32_t i) {
    DrawSegment(Wurm2, i, MagentaSkin, Feld, Board);
}

void TForm1::DrawFullWurm() {
    // Uses the same skin as DrawWurm; with different ones the snake would change colour between a
    // full redraw and its single segments. The same holds for the second snake's pair.
    DrawWholeSnake(Wurm, YellowSkin, Feld, Board);
}

void TForm1::DrawFullWurm2() {
    DrawWholeSnake(Wurm2, MagentaSkin, Feld, Board);
}
