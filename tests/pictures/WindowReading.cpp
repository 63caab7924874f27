// What a screenshot of the game's window means, read by the window's own layout, its own
// pictures and its own rules: which menu entry is red, whether the menu shows over the board,
// which tick of a round the board shows, and where a snake's head went.

#include "WindowReading.h"

#include "Reading.h"
#include "game/Move.h"
#include "game/Reset.h"
#include "paint/DrawWurm.h"
#include "paint/TileNames.h"
#include "toolkit/Pictures.h"
#include "ui/Layout.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Args = QStringList;

// A check's answers besides "seen" (0): not yet, and never, since the window is past it.
constexpr int NotYet = 1;
constexpr int Never = 3;

void Need(const Args& args, qsizetype count) {
    if (args.size() < count)
        Fail(QStringLiteral("%1 needs more arguments").arg(args[0]));
}

// A screenshot, where the game's client area lies in it, and at which scale.
struct TShot {
    QImage Image;
    QPoint Origin;
    int Scale = 1;
    // The device pixels of a box of the client area.
    QRect Device(QRect box) const {
        return QRect(Origin + box.topLeft() * Scale, box.size() * Scale);
    }
};

// PICTURE X Y from args[1] on, and the scale from args[scaleAt] if it is there.
TShot ShotOf(const Args& args, qsizetype scaleAt) {
    Need(args, 4);
    TShot shot{Load(args[1]), QPoint(Number(args[2]), Number(args[3])),
               args.size() > scaleAt ? Number(args[scaleAt]) : 1};
    if (shot.Scale < 1)
        Fail(QStringLiteral("scale below 1"));
    if (!shot.Image.rect().contains(shot.Device(QRect(QPoint(), Layout::ClientSize))))
        Fail(QStringLiteral("no client area at (%1, %2) of %3")
                 .arg(shot.Origin.x())
                 .arg(shot.Origin.y())
                 .arg(args[1]));
    return shot;
}

QImage Picture(std::string_view name) {
    const QImage picture = LoadPicture(name);
    if (picture.isNull())
        Fail(QStringLiteral("the game has no picture %1").arg(QString::fromUtf8(name)));
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The pixels of a picture laid at a point of the client area that the shot shows otherwise,
// leaving out those in the box skipped.
int Unlike(const TShot& shot, const QImage& picture, QPoint at, QRect skipped = {}) {
    return Unlike(shot.Image, shot.Device(QRect(at, QSize())).topLeft(), shot.Scale, picture,
                  skipped.translated(-at));
}

struct TPart {
    const char* Name;
    QRect Box; // in the client area
};
constexpr QPoint InPanel = Layout::Panel.topLeft();
constexpr std::array Parts{
    TPart{"Einzelspieler", Layout::Einzelspieler.translated(InPanel)},
    TPart{"Mehrspieler", Layout::Mehrspieler.translated(InPanel)},
    TPart{"Schwierigkeitsgrad", Layout::Schwierigkeitsgrad.translated(InPanel)},
    TPart{"Beenden", Layout::Beenden.translated(InPanel)},
    TPart{"level", Layout::LevelLine.translated(InPanel)},
    TPart{"caption", Layout::RoundCaption},
    TPart{"corner", QRect(0, 0, TileSize, TileSize).translated(TileSize / 2, TileSize / 2)},
    TPart{"client", QRect(QPoint(), Layout::ClientSize)},
};
// The menu's entries, the first of the parts.
constexpr std::span Entries(Parts.data(), 4);

// The device pixels of a box of the client area at a scale that may be fractional, each edge
// rounded as the painter rounds it.
QRect DeviceBox(QRect box, double scale) {
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return QRect(QPoint(at(box.left()), at(box.top())),
                 QPoint(at(box.right() + 1) - 1, at(box.bottom() + 1) - 1));
}

// The menu entry drawn red: the one whose box holds the most red; none when no box holds any.
// The boxes overlap a little, so a neighbour's box may hold the edge of the red letters.
QString RedEntry(const QImage& image, QPoint origin, double scale) {
    QString red;
    int most = 0;
    for (const TPart& entry : Entries) {
        const QRect box = DeviceBox(entry.Box, scale).translated(origin);
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += IsStrongRed(At(image, x, y));
        if (count > most) {
            most = count;
            red = QString::fromLatin1(entry.Name);
        }
    }
    return red;
}
QString RedEntry(const TShot& shot) {
    return RedEntry(shot.Image, shot.Origin, shot.Scale);
}

// Whether the shot shows the menu, and then says what a look saw: the red entry.
bool ShowsMenu(const TShot& shot, QString& seen) {
    const QString entry = RedEntry(shot);
    const int frame = Unlike(shot, Picture("HINTERGRUND"), QPoint(), Layout::Panel);
    const int logo = Unlike(shot, Picture("MENUEKOPF"), InPanel + Layout::Logo.topLeft());
    if (frame == 0 && logo == 0 && !entry.isEmpty()) {
        seen = entry;
        return true;
    }
    seen = QStringLiteral("%1 pixels unlike the board around the menu, %2 unlike its logo, red "
                          "entry: %3")
               .arg(frame)
               .arg(logo)
               .arg(entry.isEmpty() ? QStringLiteral("none") : entry);
    return false;
}

// entry PICTURE X Y [SCALE]: the red menu entry, or "none".
int EntryCommand(const Args& args) {
    const QString entry = RedEntry(ShotOf(args, 4));
    Say(entry.isEmpty() ? QStringLiteral("none") : entry);
    return 0;
}

// menu PICTURE X Y [SCALE]: the red entry, once the menu shows over the board.
int MenuCommand(const Args& args) {
    QString seen;
    const bool menu = ShowsMenu(ShotOf(args, 4), seen);
    Say(seen);
    return menu ? 0 : NotYet;
}

// box PART X Y [SCALE]: the device pixels of a menu entry, "level", "caption", "corner" (from
// the middle of the frame's top left cell, a place to click) or the whole "client" area, as
// X Y W H.
int BoxCommand(const Args& args) {
    Need(args, 4);
    const int scale = args.size() > 4 ? Number(args[4]) : 1;
    const TShot at{QImage(), QPoint(Number(args[2]), Number(args[3])), scale};
    for (const TPart& part : Parts)
        if (args[1] == QLatin1String(part.Name)) {
            const QRect box = at.Device(part.Box);
            Say(QStringLiteral("%1 %2 %3 %4")
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height()));
            return 0;
        }
    Fail(QStringLiteral("no part %1 in the window").arg(args[1]));
}

// The board of a round as the game paints it, with a snake moved by the game's own step.
class TBoard final : public TMoveHost {
public:
    TBoard(TWurm& snake, TFeld& feld) : Snake(snake), Feld(feld), Image(Picture("HINTERGRUND")) {}
    void PaintTile(std::string_view name, TCellPos cell) override {
        if (IsOnBoard(cell))
            QPainter(&Image).drawImage(QPoint(cell.X, cell.Y) * TileSize, Picture(name));
    }
    void DrawSnakeSegment(int32_t index) override {
        DrawSegment(Snake, index, YellowSkin, Feld, *this);
    }
    uint32_t TickInterval() const override { return Interval; }
    void SetTickInterval(uint32_t ms) override { Interval = ms; }
    // One tick of a single-player round without items; false once the snake has died.
    bool Tick() {
        MoveStep(Snake, Feld, TDifficulty{}, *this);
        if (!Snake.Dead)
            DrawWholeSnake(Snake, YellowSkin, Feld, *this);
        return !Snake.Dead;
    }
    const QImage& Shown() const { return Image; }

private:
    TWurm& Snake;
    TFeld& Feld;
    QImage Image;
    uint32_t Interval = 0;
};

// after-tick PICTURE X Y N [SCALE]: whether a single-player round without items shows its
// board just after tick n (0: before the first), pixel for pixel; "never" once a later tick shows.
int AfterTickCommand(const Args& args) {
    Need(args, 5);
    const int n = Number(args[4]);
    const TShot shot = ShotOf(args, 5);
    if (const QString entry = RedEntry(shot); !entry.isEmpty()) {
        Say(QStringLiteral("the menu, %1 red").arg(entry));
        return NotYet;
    }
    TFeld feld;
    TWurm snake;
    ResetSinglePlayer(feld, snake);
    TBoard board(snake, feld);
    int unlikeTickN = -1;
    for (int tick = 0; tick <= n + 2; ++tick) {
        const int unlike = Unlike(shot, board.Shown(), QPoint());
        if (tick == n)
            unlikeTickN = unlike;
        if (unlike == 0 && tick == n) {
            Say(QStringLiteral("the board after tick %1").arg(n));
            return 0;
        }
        if (unlike == 0) {
            Say(QStringLiteral("the board after tick %1, not %2").arg(tick).arg(n));
            return tick > n ? Never : NotYet;
        }
        if (!board.Tick())
            break;
    }
    Say(QStringLiteral("not a board of the round's first ticks: %1 pixels unlike that after "
                       "tick %2")
            .arg(unlikeTickN)
            .arg(n));
    return NotYet;
}

struct TWay {
    const char* Name;
    int32_t X;
    int32_t Y;
};
constexpr std::array Ways{TWay{"up", 0, -1}, TWay{"down", 0, 1}, TWay{"left", -1, 0},
                          TWay{"right", 1, 0}};

// The picture of a snake's head going that way, by the game's own naming of its tiles.
std::string HeadTile(std::string_view skin, const TWay& way) {
    TWurm snake{};
    snake.Body.fill(NoCellPos);
    snake.Body[1] = TCellPos{5, 5};
    snake.Body[2] = TCellPos{5 - way.X, 5 - way.Y};
    snake.Length = 2;
    return TileName(snake, 1, skin);
}

struct THead {
    TCellPos Cell;
    const TWay* Going;
};

// The cells that show a head of this skin.
std::vector<THead> Heads(const TShot& shot, std::string_view skin) {
    std::vector<THead> heads;
    for (const TWay& way : Ways) {
        const QImage tile = Picture(HeadTile(skin, way));
        for (int32_t x = 0; x < BoardColumns; ++x)
            for (int32_t y = 0; y < BoardRows; ++y)
                if (Unlike(shot, tile, QPoint(x, y) * TileSize) == 0)
                    heads.push_back(THead{TCellPos{x, y}, &way});
    }
    return heads;
}

QString CellText(TCellPos cell) {
    return QStringLiteral("(%1, %2)").arg(cell.X).arg(cell.Y);
}

// step PICTURE X Y yellow|magenta FROM [SCALE]: in a two-player round, the way the snake's
// head went by one cell from FROM, "COLUMN,ROW" or "start" (where the round puts it), and the
// cell it came to: "WAY COLUMN ROW", the way "straight" when it kept the start's heading. Not
// yet while the head is not drawn or still there; never when two heads or a head further on
// show. FROM "anywhere" takes the head wherever it is, with the way it is going.
int StepCommand(const Args& args) {
    Need(args, 6);
    const bool yellow = args[4] == QLatin1String("yellow");
    if (!yellow && args[4] != QLatin1String("magenta"))
        Fail(QStringLiteral("no snake %1").arg(args[4]));
    const TShot shot = ShotOf(args, 6);
    const QString snake = yellow ? QStringLiteral("snake 1") : QStringLiteral("snake 2");
    TFeld feld;
    TWurm one, two;
    ResetTwoPlayer(feld, one, two);
    const TWurm& start = yellow ? one : two;
    const bool fromStart = args[5] == QLatin1String("start");
    const bool anywhere = args[5] == QLatin1String("anywhere");
    TCellPos from = start.Body[1];
    if (!fromStart && !anywhere) {
        const QStringList cell = args[5].split(QLatin1Char(','));
        if (cell.size() != 2)
            Fail(QStringLiteral("not a cell COLUMN,ROW: %1").arg(args[5]));
        from = TCellPos{Number(cell[0]), Number(cell[1])};
    }
    if (const QString entry = RedEntry(shot); !entry.isEmpty()) {
        Say(QStringLiteral("the menu, %1 red").arg(entry));
        return NotYet;
    }
    const std::vector<THead> heads = Heads(shot, yellow ? YellowSkin : MagentaSkin);
    if (heads.size() > 1) {
        Say(QStringLiteral("two heads of %1, at %2 and %3")
                .arg(snake, CellText(heads[0].Cell), CellText(heads[1].Cell)));
        return Never;
    }
    if (heads.empty() || (!anywhere && heads[0].Cell == from)) {
        Say(QStringLiteral("no tick yet: %1's head %2")
                .arg(snake, heads.empty() ? QStringLiteral("not drawn")
                                          : QStringLiteral("still at ") + CellText(from)));
        return NotYet;
    }
    const THead head = heads[0];
    const TWay& way = *head.Going;
    if (anywhere) {
        Say(QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(way.Name))
                .arg(head.Cell.X)
                .arg(head.Cell.Y));
        return 0;
    }
    if (head.Cell != TCellPos{from.X + way.X, from.Y + way.Y}) {
        Say(QStringLiteral(
                "a tick was not seen: %1's head at %2, going %3, is not one cell from %4")
                .arg(snake, CellText(head.Cell), QLatin1String(way.Name), CellText(from)));
        return Never;
    }
    const bool straight = fromStart && way.X == start.DirX && way.Y == start.DirY;
    Say(QStringLiteral("%1 %2 %3")
            .arg(straight ? QStringLiteral("straight") : QLatin1String(way.Name))
            .arg(head.Cell.X)
            .arg(head.Cell.Y));
    return 0;
}

// A scale from the command line, whole or fractional, from 1 to 4.
double ScaleOf(const QString& text) {
    bool ok = false;
    const double scale = text.toDouble(&ok);
    if (!ok || scale < 1 || scale > 4)
        Fail(QStringLiteral("not a scale from 1 to 4: %1").arg(text));
    return scale;
}

QString SizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// client PICTURE [SCALE]: the top left corner of the game's client area in a larger picture, as
// "X Y", by the black inside of the board's frame, which the menu and a round with a short snake
// leave as it is; given the scale, the client area's box in device pixels, "X Y W H". Not yet
// while no black inside of the board's size at that scale, within a pixel, shows.
int ClientCommand(const Args& args) {
    Need(args, 2);
    const double scale = args.size() > 2 ? ScaleOf(args[2]) : 1;
    const std::optional<QRect> board = BlackInside(Picture("HINTERGRUND"), 4);
    if (!board)
        Fail(QStringLiteral("the board picture has no black inside"));
    const QRect scaled = DeviceBox(*board, scale);
    // Black strokes of the frame, enlarged, are as much wider. With a scale the black inside is
    // the one of the board's size, apart from a black desktop around the window.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const auto fits = [&](const QRect& box) {
        return near(box.width(), scaled.width()) && near(box.height(), scaled.height());
    };
    std::optional<QRect> inside;
    if (args.size() > 2) {
        const std::vector<QRect> insides =
            BlackInsides(Load(args[1]), static_cast<int>(std::lround(4 * scale)));
        const auto found = std::find_if(insides.begin(), insides.end(), fits);
        if (found != insides.end())
            inside = *found;
        else if (!insides.empty())
            inside = insides.front();
    } else {
        inside = BlackInside(Load(args[1]), 4);
    }
    if (!inside || !fits(*inside)) {
        Say(QStringLiteral("no black inside of %1: %2")
                .arg(SizeText(scaled.size()),
                     inside ? SizeText(inside->size()) : QStringLiteral("none")));
        return NotYet;
    }
    const QPoint origin = inside->topLeft() - scaled.topLeft();
    const QSize size = DeviceBox(QRect(QPoint(), Layout::ClientSize), scale).size();
    Say(args.size() > 2 ? QStringLiteral("%1 %2 %3 %4")
                              .arg(origin.x())
                              .arg(origin.y())
                              .arg(size.width())
                              .arg(size.height())
                        : QStringLiteral("%1 %2").arg(origin.x()).arg(origin.y()));
    return 0;
}

// The band of the title bar's fill that the client area's first column meets right above it.
QRect TitleBand(const TShot& above) {
    const int x = above.Origin.x();
    int top = above.Origin.y();
    if (top == 0)
        return {};
    const QRgb fill = At(above.Image, x, top - 1);
    // The client area starts where the fill ends.
    if (At(above.Image, x, top) == fill)
        return {};
    while (top > 0 && At(above.Image, x, top - 1) == fill)
        --top;
    return QRect(x, top, Layout::ClientSize.width() * above.Scale, above.Origin.y() - top);
}

// The pixels of a box in the band that are not its fill, each group of touching ones apart.
std::vector<QRect> Marks(const QImage& image, const QRect& band, QRgb fill) {
    std::vector<char> seen(static_cast<size_t>(band.width()) * band.height(), 0);
    const auto mark = [&](QPoint p) {
        char& flag =
            seen[static_cast<size_t>(p.y() - band.top()) * band.width() + p.x() - band.left()];
        const bool fresh = !flag && At(image, p.x(), p.y()) != fill;
        flag = 1;
        return fresh;
    };
    std::vector<QRect> marks;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            if (!mark(QPoint(x, y)))
                continue;
            QRect box;
            std::vector<QPoint> todo{QPoint(x, y)};
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (const QPoint n = p + QPoint(dx, dy); band.contains(n) && mark(n))
                            todo.push_back(n);
            }
            marks.push_back(box);
        }
    return marks;
}

// A maximize button: a box drawn as its outline, at least five pixels each way at scale 1, the
// edges but their corners, which may be rounded, of one colour not the fill, and its middle the
// fill. A cross, a line or a smoothed letter is not.
bool IsOutline(const QImage& image, const QRect& box, QRgb fill, int scale) {
    if (box.width() < 5 * scale || box.height() < 5 * scale)
        return false;
    const QRgb ink = At(image, box.left() + 1, box.top());
    if (ink == fill || At(image, box.center().x(), box.center().y()) != fill)
        return false;
    for (int x = box.left() + 1; x < box.right(); ++x)
        if (At(image, x, box.top()) != ink || At(image, x, box.bottom()) != ink)
            return false;
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        if (At(image, box.left(), y) != ink || At(image, box.right(), y) != ink)
            return false;
    return true;
}

// The red of the band, the apple of the window's icon: how much, and its box.
std::pair<int, QRect> RedIn(const QImage& image, const QRect& band) {
    int count = 0;
    QRect box;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (IsStrongRed(At(image, x, y))) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    return {count, box};
}

// title PICTURE X Y [SCALE]: the title bar the game's window draws itself right above its client
// area at (X, Y), at a whole scale: its rows, the band of one fill that the client area's first
// column meets right above it, over the client area's width; the apple of the window's icon in
// it, all of it and not touching its top or bottom row; and the maximize button, the one box in
// it drawn as an outline. Answers "ROWS rows, the apple, maximize at MX MY", the middle of the
// button in the picture's pixels, or what it saw instead.
int TitleCommand(const Args& args) {
    const TShot above = ShotOf(args, 4);
    const QRect band = TitleBand(above);
    if (band.isEmpty()) {
        Say(QStringLiteral("no band of one fill ending right above the client area"));
        return NotYet;
    }
    const QRgb fill = At(above.Image, band.left(), band.top());
    const auto [red, apple] = RedIn(above.Image, band);
    const bool whole = red >= 20 * above.Scale * above.Scale && apple.top() > band.top() &&
                       apple.bottom() < band.bottom();
    std::vector<QRect> buttons = Marks(above.Image, band, fill);
    std::erase_if(
        buttons, [&](const QRect& box) { return !IsOutline(above.Image, box, fill, above.Scale); });
    const QString rows =
        QStringLiteral("%1 rows of %2").arg(band.height()).arg(QColor(fill).name().toUpper());
    if (!whole || buttons.size() != 1) {
        Say(QStringLiteral("%1 above the client area, %2 red pixels in %3, %4 boxes drawn as "
                           "outlines")
                .arg(rows)
                .arg(red)
                .arg(red > 0 ? QStringLiteral("%1 at %2,%3")
                                   .arg(SizeText(apple.size()))
                                   .arg(apple.x())
                                   .arg(apple.y())
                             : QStringLiteral("no box"))
                .arg(buttons.size()));
        return NotYet;
    }
    Say(QStringLiteral("%1 rows, the apple, maximize at %2 %3")
            .arg(band.height())
            .arg(buttons[0].center().x())
            .arg(buttons[0].center().y()));
    return 0;
}

// desktop-title PICTURE X Y ROWS [FILL]: whether the rows right above the client area at (X, Y),
// over its width, are a title bar a desktop draws: no red, which the apple in a title bar of the
// game's own shows, hardly any black (a tenth), where no title bar shows the ground, and over
// half of them the fill #RRGGBB, if given.
int DesktopTitleCommand(const Args& args) {
    Need(args, 5);
    const TShot above = ShotOf(args, args.size());
    const int rows = Number(args[4]);
    if (rows < 1 || rows > above.Origin.y()) {
        Say(QStringLiteral("no room for %1 title rows above the client area").arg(rows));
        return NotYet;
    }
    const QRect band(above.Origin - QPoint(0, rows),
                     QSize(Layout::ClientSize.width() * above.Scale, rows));
    const bool filled = args.size() > 5;
    const QRgb fill = filled ? Colour(args[5]) : 0;
    int black = 0, ofFill = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            black += (At(above.Image, x, y) & 0xffffffu) == 0;
            ofFill += At(above.Image, x, y) == fill;
        }
    const int red = RedIn(above.Image, band).first;
    const int all = band.width() * band.height();
    const QString seen =
        QStringLiteral("%1 red and %2 black pixels%3 in the %4 rows above")
            .arg(red)
            .arg(black)
            .arg(filled ? QStringLiteral(", %1 of %2,").arg(ofFill).arg(args[5]) : QString())
            .arg(rows);
    Say(seen);
    return red == 0 && black <= all / 10 && (!filled || ofFill > all / 2) ? 0 : NotYet;
}

// What the client area shows as pixel art, in its own pixels, and which of them are known; the
// rest, the menu's captions drawn at the screen's density, is not judged.
struct TArt {
    QImage Picture;
    std::vector<char> Known;
    bool IsKnown(int x, int y) const { return Known[y * Picture.width() + x] != 0; }
};

// The menu: the board around the panel, and the logo in it.
TArt MenuArt() {
    TArt art{Picture("HINTERGRUND"), {}};
    const QRect logo(InPanel + Layout::Logo.topLeft(), Picture("MENUEKOPF").size());
    QPainter(&art.Picture).drawImage(logo.topLeft(), Picture("MENUEKOPF"));
    for (int y = 0; y < art.Picture.height(); ++y)
        for (int x = 0; x < art.Picture.width(); ++x)
            art.Known.push_back(!Layout::Panel.contains(x, y) || logo.contains(x, y));
    return art;
}

// A single-player round without items just after tick n: the whole board.
TArt TickArt(int n) {
    TFeld feld;
    TWurm snake;
    ResetSinglePlayer(feld, snake);
    TBoard board(snake, feld);
    for (int tick = 0; tick < n && board.Tick(); ++tick) {
    }
    return TArt{board.Shown(),
                std::vector<char>(board.Shown().width() * board.Shown().height(), 1)};
}

// The state named from args[at] on, "menu" (the default) or "tick N", and its art.
struct TState {
    bool Menu;
    TArt Art;
};
TState StateOf(const Args& args, qsizetype at) {
    const bool menu = args.size() <= at || args[at] == QLatin1String("menu");
    if (!menu && (args[at] != QLatin1String("tick") || args.size() <= at + 1))
        Fail(QStringLiteral("a state is \"menu\" or \"tick N\""));
    return {menu, menu ? MenuArt() : TickArt(Number(args[at + 1]))};
}

// The pixels of the art, along one axis, that a device pixel's span d..d+1 covers, widened by
// the slack that pixels of uneven width may move an edge.
std::pair<int, int> Footprint(int d, double scale, double slack, int size) {
    const int from = static_cast<int>(std::floor(d / scale - slack));
    const int to = static_cast<int>(std::ceil((d + 1) / scale + slack)) - 1;
    return {std::max(0, from), std::min(size - 1, to)};
}

// The device pixels of known art whose colour is none of the art's pixels they cover: a crisp
// picture at a whole scale has none with no slack (each art pixel a uniform block of exactly its
// colour), a sharp one at a fractional scale none with half a pixel, where smoothing mixes
// colours the art does not have.
int Foreign(const QImage& shot, double scale, const TArt& art) {
    const double slack = scale == std::floor(scale) ? 0 : 0.5;
    const int w = art.Picture.width(), h = art.Picture.height();
    int foreign = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto [top, bottom] = Footprint(y, scale, slack, h);
        for (int x = 0; x < shot.width(); ++x) {
            const auto [left, right] = Footprint(x, scale, slack, w);
            bool known = true, seen = false;
            const QRgb colour = At(shot, x, y);
            for (int sy = top; sy <= bottom; ++sy)
                for (int sx = left; sx <= right; ++sx) {
                    known = known && art.IsKnown(sx, sy);
                    seen = seen || At(art.Picture, sx, sy) == colour;
                }
            foreign += known && !seen;
        }
    }
    return foreign;
}

// The k x k blocks of the red entry not of one colour: text drawn at the screen's density has
// detail finer than the blocks of pixel art.
int FineBlocks(const QImage& shot, int k) {
    const QRect box = DeviceBox(Layout::Einzelspieler.translated(InPanel), k);
    int fine = 0;
    for (int by = box.top(); by + k <= box.bottom() + 1; by += k)
        for (int bx = box.left(); bx + k <= box.right() + 1; bx += k) {
            bool uniform = true;
            for (int y = by; y < by + k; ++y)
                for (int x = bx; x < bx + k; ++x)
                    uniform = uniform && At(shot, x, y) == At(shot, bx, by);
            fine += !uniform;
        }
    return fine;
}

// The size a picture of the client area must have at the scale, within a pixel; what it is
// instead, if not.
std::optional<QString> UnlikeClientSize(const QImage& shot, double scale) {
    const QSize size = DeviceBox(QRect(QPoint(), Layout::ClientSize), scale).size();
    if (std::abs(shot.width() - size.width()) <= 1 && std::abs(shot.height() - size.height()) <= 1)
        return std::nullopt;
    return QStringLiteral("%1, not %2 within a pixel").arg(SizeText(shot.size()), SizeText(size));
}

// A trailing "--against BARE" of a command, taken off its arguments.
std::optional<QString> TakeAgainst(Args& args) {
    if (args.size() < 3 || args[args.size() - 2] != QLatin1String("--against"))
        return std::nullopt;
    const QString bare = args.takeLast();
    args.removeLast();
    return bare;
}

// The foreign pixels of a bare Qt window's client area that shows the same art at the same scale
// and place, as the compositor smooths any window there.
int BareForeign(const QString& file, double scale, const TArt& art) {
    const QImage bare = Load(file);
    if (const std::optional<QString> unlike = UnlikeClientSize(bare, scale))
        Fail(QStringLiteral("the bare window's client area is %1").arg(*unlike));
    return Foreign(bare, scale, art);
}

// scaled PICTURE SCALE [menu | tick N] [--against BARE]: whether a picture of the client area
// alone, at a scale that may be fractional, is the size the scale asks for, within a pixel, and
// shows the state (the menu by default) as the game's pictures at that scale: crisp at a whole
// scale, with the menu's captions finer than its blocks; sharp at a fractional one. Answers "WxH
// crisp|sharp: WHAT", or what it saw instead. Given BARE, a picture of a bare Qt window's client
// area showing the state's pictures (art) at the same scale and place, a picture that is not
// sharp passes as no worse than it, with no more pixels of colours the pictures do not have.
int ScaledCommand(const Args& call) {
    Args args = call;
    const std::optional<QString> against = TakeAgainst(args);
    Need(args, 3);
    const QImage shot = Load(args[1]);
    const double scale = ScaleOf(args[2]);
    const auto [menu, art] = StateOf(args, 3);
    if (const std::optional<QString> unlike = UnlikeClientSize(shot, scale)) {
        Say(*unlike);
        return NotYet;
    }
    const bool whole = scale == std::floor(scale);
    QString look = whole ? QStringLiteral("crisp") : QStringLiteral("sharp");
    const QString red = RedEntry(shot, QPoint(), scale);
    const int foreign = Foreign(shot, scale, art);
    const int bare = against && foreign > 0 ? BareForeign(*against, scale, art) : 0;
    const QString what = menu ? QStringLiteral("the menu, %1 red").arg(red)
                              : QStringLiteral("the board after tick %1").arg(args[4]);
    if (foreign > bare || menu == red.isEmpty()) {
        Say(QStringLiteral("%1: %2 pixels of colours the pictures do not have there%3; %4")
                .arg(SizeText(shot.size()))
                .arg(foreign)
                .arg(against ? QStringLiteral(", a bare window %1").arg(bare) : QString())
                .arg(red.isEmpty() ? QStringLiteral("no red entry") : red + " red"));
        return NotYet;
    }
    if (foreign > 0)
        look = QStringLiteral("no worse than a bare window, %1 pixels smoothed, it %2")
                   .arg(foreign)
                   .arg(bare);
    const int fine = menu && whole && scale > 1 ? FineBlocks(shot, static_cast<int>(scale)) : -1;
    if (fine >= 0 && fine <= 50) {
        Say(QStringLiteral("%1: captions drawn coarsely, %2 blocks finer than %3 x %3")
                .arg(SizeText(shot.size()))
                .arg(fine)
                .arg(scale));
        return NotYet;
    }
    Say(QStringLiteral("%1 %2: %3").arg(SizeText(shot.size()), look, what));
    return 0;
}

// art OUT [menu | tick N]: the pictures a state shows at the normal density, where the menu's
// captions leave the board as it is, saved as PNG: what a bare window shows beside the game.
int ArtCommand(const Args& args) {
    Need(args, 2);
    const TArt art = StateOf(args, 2).Art;
    if (!art.Picture.save(args[1], "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

// board OUT: the empty board, frame and black playing area, as the window shows it around the
// menu, saved as PNG.
int BoardCommand(const Args& args) {
    Need(args, 2);
    if (!Picture("HINTERGRUND").save(args[1], "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

} // namespace

std::optional<int> WindowCommand(const QStringList& args) {
    const std::pair<const char*, int (*)(const Args&)> commands[] = {
        {"entry", EntryCommand},
        {"menu", MenuCommand},
        {"box", BoxCommand},
        {"after-tick", AfterTickCommand},
        {"step", StepCommand},
        {"client", ClientCommand},
        {"board", BoardCommand},
        {"scaled", ScaledCommand},
        {"art", ArtCommand},
        {"title", TitleCommand},
        {"desktop-title", DesktopTitleCommand},
    };
    for (const auto& [name, command] : commands)
        if (args[0] == QLatin1String(name))
            return command(args);
    return std::nullopt;
}
