/*
 * Turns command line words into checked values and looks at pictures pixel by pixel. Numbers,
 * colours and files that cannot be read end the program through Fail, so callers get usable values
 * only. The search for black areas works in two stages: Survivors marks the pixels deep inside
 * black, and BlackInside or BlackInsides boxes them and grows the boxes back by the same r.
 */
#include "Reading.h"

#include <QColor>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Goes to stderr, so that stdout carries nothing but answers.
[[noreturn]] void Fail(const QString& why) {
    std::fprintf(stderr, "pixels: %s\n", qPrintable(why));
    std::exit(2);
}

void Say(const QString& answer) {
    std::printf("%s\n", qPrintable(answer));
}

int Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("not a number: %1").arg(text));
    return value;
}

QImage Load(const QString& file) {
    QImage image(file);
    if (image.isNull())
        Fail(QStringLiteral("cannot read %1").arg(file));
    return image.convertToFormat(QImage::Format_RGB32);
}

QRgb At(const QImage& image, int x, int y) {
    // Setting the alpha bits lets colours be compared as whole numbers, whatever the picture holds
    // in them.
    return image.pixel(x, y) | 0xff000000u;
}

QRgb Colour(const QString& text) {
    const QColor colour = QColor::fromString(text);
    // QColor also reads colour names such as red, so the leading # is demanded separately.
    if (!text.startsWith(QLatin1Char('#')) || !colour.isValid())
        Fail(QStringLiteral("not a colour: %1").arg(text));
    return colour.rgb() | 0xff000000u;
}

bool IsStrongRed(QRgb c) {
    // Of 255, 60 % is 153 and 30 % is 76.5.
    return qRed(c) > 153 && qGreen(c) < 77 && qBlue(c) < 77;
}

// Black pixels whose whole (2r+1) x (2r+1) neighbourhood lies in the picture and is black,
// found row-wise and then column-wise, a flag for each pixel row by row.
static std::vector<char> Survivors(const QImage& image, int r) {
    const int w = image.width(), h = image.height();
    // Whether the 2r+1 values around i along a line of n are all set: by their running count.
    const auto survivors = [r](const std::vector<char>& set, int n) {
        std::vector<int> sum(n + 1, 0);
        for (int i = 0; i < n; ++i)
            sum[i + 1] = sum[i] + set[i];
        std::vector<char> kept(n, 0);
        // Starts and ends r short of the edges, so a pixel near the border is never kept and no
        // sum is read out of range.
        for (int i = r; i + r < n; ++i)
            kept[i] = sum[i + r + 1] - sum[i - r] == 2 * r + 1;
        return kept;
    };
    std::vector<std::vector<char>> rows(h);
    for (int y = 0; y < h; ++y) {
        std::vector<char> line(w);
        for (int x = 0; x < w; ++x)
            line[x] = (At(image, x, y) & 0xffffffu) == 0;
        rows[y] = survivors(line, w);
    }
    std::vector<char> all(static_cast<size_t>(w) * h, 0);
    // A square is black when each of its rows is, so looking down the columns of the row results
    // is enough.
    for (int x = 0; x < w; ++x) {
        std::vector<char> column(h);
        for (int y = 0; y < h; ++y)
            column[y] = rows[y][x];
        const std::vector<char> kept = survivors(column, h);
        for (int y = 0; y < h; ++y)
            all[static_cast<size_t>(y) * w + x] = kept[y];
    }
    return all;
}

// The survivors' box grown by r again is the black inside.
std::optional<QRect> BlackInside(const QImage& image, int r) {
    const std::vector<char> kept = Survivors(image, r);
    // An empty QRect united with a pixel becomes that pixel's box. Separate black areas end up in
    // one box here.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (kept[static_cast<size_t>(y) * image.width() + x])
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return std::nullopt;
    // An area 10 wide with r = 4 keeps 2 columns and grows back to 10.
    return box.adjusted(-r, -r, r, r);
}

// Fills each group of survivors from its first pixel, with a stack of its own instead of
// recursion, so large areas cannot exhaust the call stack. The boxes come in the order in which a
// scan by rows meets the groups.
std::vector<QRect> BlackInsides(const QImage& image, int r) {
    const int w = image.width(), h = image.height();
    std::vector<char> kept = Survivors(image, r);
    std::vector<QRect> boxes;
    std::vector<QPoint> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!kept[static_cast<size_t>(y) * w + x])
                continue;
            QRect box;
            kept[static_cast<size_t>(y) * w + x] = 0;
            todo.emplace_back(x, y);
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h ||
                        !kept[static_cast<size_t>(n.y()) * w + n.x()])
                        continue;
                    // The flag is cleared on pushing, not on popping, so a pixel enters the stack
                    // only once.
                    kept[static_cast<size_t>(n.y()) * w + n.x()] = 0;
                    todo.push_back(n);
                }
            }
            boxes.push_back(box.adjusted(-r, -r, r, r));
        }
    return boxes;
}

int Unlike(const QImage& shot, QPoint at, int scale, const QImage& picture, QRect skipped) {
    int unlike = 0;
    for (int y = 0; y < picture.height() * scale; ++y)
        for (int x = 0; x < picture.width() * scale; ++x) {
            // Dividing maps a block of enlarged pixels to one of the picture: at scale 2, columns
            // 4 and 5 both give 2. The skipped box is in the picture's own pixels, and the count
            // in enlarged ones.
            const QPoint p(x / scale, y / scale);
            if (!skipped.contains(p))
                unlike += At(picture, p.x(), p.y()) != At(shot, at.x() + x, at.y() + y);
        }
    return unlike;
}
