#include "Reading.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    return image.pixel(x, y) | 0xff000000u;
}

bool IsStrongRed(QRgb c) {
    return qRed(c) > 153 && qGreen(c) < 77 && qBlue(c) < 77;
}

// Black pixels whose whole (2r+1) x (2r+1) neighbourhood lies in the picture and is black,
// found row-wise and then column-wise; their box grown by r again is the black inside.
std::optional<QRect> BlackInside(const QImage& image, int r) {
    const int w = image.width(), h = image.height();
    // Whether the 2r+1 values around i along a line of n are all set: by their running count.
    const auto survivors = [r](const std::vector<char>& set, int n) {
        std::vector<int> sum(n + 1, 0);
        for (int i = 0; i < n; ++i)
            sum[i + 1] = sum[i] + set[i];
        std::vector<char> kept(n, 0);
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
    QRect box;
    for (int x = 0; x < w; ++x) {
        std::vector<char> column(h);
        for (int y = 0; y < h; ++y)
            column[y] = rows[y][x];
        const std::vector<char> kept = survivors(column, h);
        for (int y = 0; y < h; ++y)
            if (kept[y])
                box |= QRect(x, y, 1, 1);
    }
    if (box.isEmpty())
        return std::nullopt;
    return box.adjusted(-r, -r, r, r);
}

int Unlike(const QImage& shot, QPoint at, int scale, const QImage& picture, QRect skipped) {
    int unlike = 0;
    for (int y = 0; y < picture.height() * scale; ++y)
        for (int x = 0; x < picture.width() * scale; ++x) {
            const QPoint p(x / scale, y / scale);
            if (!skipped.contains(p))
                unlike += At(picture, p.x(), p.y()) != At(shot, at.x() + x, at.y() + y);
        }
    return unlike;
}
