// Reads screenshots for the window tests, the same way on every system. Prints its answer on
// one line; exit status 2 for a wrong call or a picture it cannot read or fit. What the game's
// window shows, by its own layout, pictures and rules:
//
//   pixels entry FILE X Y [SCALE]               the red menu entry of the client area at (X, Y),
//                                               or "none"
//   pixels menu FILE X Y [SCALE]                that entry, once the menu shows over the board
//   pixels after-tick FILE X Y N [SCALE]        whether a single-player round shows its tick N
//   pixels step FILE X Y yellow|magenta FROM [SCALE]
//                                               the way a two-player snake's head went from FROM,
//                                               or where it is going, FROM "anywhere"
//   pixels client FILE [SCALE]                  where the client area lies in a larger picture,
//                                               "X Y"; given SCALE, its box "X Y W H"
//   pixels scaled FILE SCALE [menu | tick N] [--against BARE]
//                                               whether a picture of the client area alone is
//                                               its size at SCALE and shows the state crisp
//                                               (whole SCALE) or sharp (fractional), or no
//                                               more smoothed than BARE, a bare window's
//                                               client area showing the state's art there
//   pixels box PART X Y [SCALE]                 the pixels of a part of the window, X Y W H;
//                                               "client" is the whole client area
//   pixels board OUT                            the empty board, saved as PNG
//   pixels art OUT [menu | tick N]              the pictures the state shows, saved as PNG
//
// (WindowReading.cpp says more.) SCALE is the window's, 2 on a screen of twice the density, and
// only client and scaled take a fractional one, such as 1.5. "Crisp": every pixel of the game's
// pictures a uniform block of exactly its colour; "sharp": no colour there that the pictures do
// not have, though pixels may be of uneven width. The checks end with 0 when the picture shows
// the state, 1 when not yet and 3 when never. Plain looks at a picture:
//
//   pixels pixel FILE X Y [X Y ...]             #RRGGBB of each pixel, one a line
//   pixels size FILE                            WxH
//   pixels format FILE                          the file's format, e.g. png
//   pixels count FILE X Y W H CLASS             pixels of CLASS in the rectangle
//   pixels ink FILE X Y W H CLASS               their bounding box WxH+X+Y (0x0+0+0: none)
//   pixels differ SHOT X Y REF [SCALE] [--ignore X Y W H]...
//                                               pixels of REF, enlarged SCALE times pixel for
//                                               pixel, that SHOT shows otherwise at (X, Y);
//                                               ignored rectangles are in REF's enlarged pixels
//   pixels blocks FILE X Y W H N                pixels of the rectangle in N x N blocks (from
//                                               its corner) that are not of one colour
//   pixels inside FILE                          the black inside of the frame, WxH+X+Y: black
//                                               that stays when it shrinks by four pixels
//   pixels crop IN OUT X Y W H                  that rectangle of IN, saved as PNG
//   pixels copy IN OUT                          IN saved as PNG without any text or time
//
// CLASS is #RRGGBB (exactly that colour), !#RRGGBB (any other) or "red" (a strong red).

#include "Reading.h"
#include "WindowReading.h"

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Args = QStringList;
using ColourClass = std::function<bool(QRgb)>;

// A rectangle of four numbers from args[at], which must lie in the picture.
QRect Within(const QImage& image, const Args& args, int at) {
    if (args.size() < at + 4)
        Fail(QStringLiteral("a rectangle needs X Y W H"));
    const QRect rect(Number(args[at]), Number(args[at + 1]), Number(args[at + 2]),
                     Number(args[at + 3]));
    if (rect.isEmpty() || !image.rect().contains(rect))
        Fail(QStringLiteral("rectangle %1x%2+%3+%4 not inside the %5x%6 picture")
                 .arg(rect.width())
                 .arg(rect.height())
                 .arg(rect.x())
                 .arg(rect.y())
                 .arg(image.width())
                 .arg(image.height()));
    return rect;
}

QString Hex(QRgb rgb) {
    return QColor(rgb).name(QColor::HexRgb).toUpper();
}

QString Box(const QRect& rect) {
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

ColourClass Class(const QString& text) {
    if (text == QLatin1String("red"))
        return IsStrongRed;
    if (text.startsWith(QLatin1Char('!'))) {
        const QRgb colour = Colour(text.mid(1));
        return [colour](QRgb c) { return (c | 0xff000000u) != colour; };
    }
    const QRgb colour = Colour(text);
    return [colour](QRgb c) { return (c | 0xff000000u) == colour; };
}

void Need(const Args& args, qsizetype count) {
    if (args.size() < count)
        Fail(QStringLiteral("%1 needs more arguments").arg(args[0]));
}

void PixelCommand(const Args& args) {
    Need(args, 4);
    const QImage image = Load(args[1]);
    if (args.size() % 2 != 0)
        Fail(QStringLiteral("pixel needs X Y pairs"));
    for (qsizetype i = 2; i < args.size(); i += 2) {
        const int x = Number(args[i]), y = Number(args[i + 1]);
        if (!image.valid(x, y))
            Fail(QStringLiteral("(%1, %2) lies outside the picture").arg(x).arg(y));
        Say(Hex(At(image, x, y)));
    }
}

// The pixels of a class in a rectangle: how many, and their bounding box.
struct Ink {
    int Count = 0;
    QRect Bounds;
};

Ink InkOf(const Args& args) {
    Need(args, 7);
    const QImage image = Load(args[1]);
    const QRect rect = Within(image, args, 2);
    const ColourClass in = Class(args[6]);
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (in(At(image, x, y))) {
                ++ink.Count;
                ink.Bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

void DifferCommand(const Args& args) {
    Need(args, 5);
    const QImage shot = Load(args[1]);
    const QPoint at(Number(args[2]), Number(args[3]));
    const QImage ref = Load(args[4]);
    qsizetype next = 5;
    int scale = 1;
    if (args.size() > next && args[next] != QLatin1String("--ignore"))
        scale = Number(args[next++]);
    if (scale < 1)
        Fail(QStringLiteral("scale below 1"));
    std::vector<QRect> ignored;
    while (args.size() > next) {
        if (args[next] != QLatin1String("--ignore") || args.size() < next + 5)
            Fail(QStringLiteral("expected --ignore X Y W H"));
        ignored.emplace_back(Number(args[next + 1]), Number(args[next + 2]), Number(args[next + 3]),
                             Number(args[next + 4]));
        next += 5;
    }
    const QRect area(at, ref.size() * scale);
    if (!shot.rect().contains(area))
        Fail(QStringLiteral("%1 enlarged %2 times does not fit into %3 at (%4, %5)")
                 .arg(args[4])
                 .arg(scale)
                 .arg(args[1])
                 .arg(at.x())
                 .arg(at.y()));
    int differing = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(ignored.begin(), ignored.end(),
                            [&](const QRect& r) { return r.contains(p); }))
                continue;
            differing += At(ref, x / scale, y / scale) != At(shot, at.x() + x, at.y() + y);
        }
    Say(QString::number(differing));
}

void BlocksCommand(const Args& args) {
    Need(args, 7);
    const QImage image = Load(args[1]);
    const QRect rect = Within(image, args, 2);
    const int n = Number(args[6]);
    if (n < 1 || rect.width() % n != 0 || rect.height() % n != 0)
        Fail(QStringLiteral("the rectangle is no whole number of %1 x %1 blocks").arg(n));
    int loose = 0;
    for (int by = rect.top(); by <= rect.bottom(); by += n)
        for (int bx = rect.left(); bx <= rect.right(); bx += n) {
            const QRgb first = At(image, bx, by);
            bool uniform = true;
            for (int y = by; y < by + n && uniform; ++y)
                for (int x = bx; x < bx + n && uniform; ++x)
                    uniform = At(image, x, y) == first;
            loose += uniform ? 0 : n * n;
        }
    Say(QString::number(loose));
}

void InsideCommand(const Args& args) {
    Need(args, 2);
    const std::optional<QRect> inside = BlackInside(Load(args[1]), 4);
    if (!inside)
        Fail(QStringLiteral("no black inside in %1").arg(args[1]));
    Say(Box(*inside));
}

void Save(const QImage& image, const QString& file) {
    if (!image.save(file, "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(file));
}

void CropCommand(const Args& args) {
    Need(args, 7);
    const QImage image = Load(args[1]);
    Save(image.copy(Within(image, args, 3)), args[2]);
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        Fail(QStringLiteral("which command?"));
    if (const std::optional<int> status = WindowCommand(args))
        return *status;
    const QString& command = args[0];
    if (command == QLatin1String("pixel")) {
        PixelCommand(args);
    } else if (command == QLatin1String("size")) {
        Need(args, 2);
        const QImage image = Load(args[1]);
        Say(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    } else if (command == QLatin1String("format")) {
        Need(args, 2);
        Say(QString::fromLatin1(QImageReader::imageFormat(args[1])));
    } else if (command == QLatin1String("count")) {
        Say(QString::number(InkOf(args).Count));
    } else if (command == QLatin1String("ink")) {
        Say(Box(InkOf(args).Bounds));
    } else if (command == QLatin1String("differ")) {
        DifferCommand(args);
    } else if (command == QLatin1String("inside")) {
        InsideCommand(args);
    } else if (command == QLatin1String("blocks")) {
        BlocksCommand(args);
    } else if (command == QLatin1String("crop")) {
        CropCommand(args);
    } else if (command == QLatin1String("copy")) {
        Need(args, 3);
        const QImage image = Load(args[1]);
        // A picture made from the bare pixels carries none of the file's texts.
        Save(QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                    image.format())
                 .copy(),
             args[2]);
    } else {
        Fail(QStringLiteral("unknown command %1").arg(command));
    }
    return 0;
}
