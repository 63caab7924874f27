/*
 * Renders the apple through samplePixel at the requested size and saves it as a PNG with
 * transparency.
 */
#include "Icon.h"

#include "Apple.h"

#include <QImage>
#include <QString>

bool writeIcon(int size, const std::string& path) {
    const double pixel = 16.0 / size;
    const auto scene = [pixel](Vec p) { return appleAt(p, pixel); };
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const PixelSample s = samplePixel(scene, x, y, pixel);
            // ARGB32 holds colour that is not multiplied by alpha, so the coverage weighting is
            // divided out; an empty pixel divides by 1 instead of 0.
            const double a = s.alpha > 0 ? s.alpha : 1;
            const Rgb c = toRgb({s.weighted.r / a, s.weighted.g / a, s.weighted.b / a});
            image.setPixel(x, y, qRgba(c.r, c.g, c.b, toByte(s.alpha * 255)));
        }
    }
    return image.save(QString::fromStdString(path), "PNG");
}
