/*
 * Computes a text's baseline from a table of known faces, and otherwise from the metrics Qt
 * reports for the font.
 */
#include "desktop/FaceMetrics.h"

#include <QFontMetrics>
#include <QStringList>
#include <QStringView>

namespace {

// A face's published vertical metrics, in its design units.
struct TFaceMetrics {
    QStringView Family;
    int UnitsPerEm;
    int Ascent;
};

// Regular and bold share these.
constexpr TFaceMetrics TrebuchetMS{.Family = u"Trebuchet MS", .UnitsPerEm = 2048, .Ascent = 1923};

constexpr TFaceMetrics KnownFaces[] = {TrebuchetMS};

const TFaceMetrics* Known(const QString& family) {
    for (const TFaceMetrics& face : KnownFaces)
        if (face.Family.compare(family, Qt::CaseInsensitive) == 0)
            return &face;
    return nullptr;
}

} // namespace

int Baseline(const QFont& font) {
    const TFaceMetrics* face = Known(font.families().value(0));
    // A font sized in points has a pixel size of -1 and takes this way too.
    if (face == nullptr || font.pixelSize() <= 0)
        return QFontMetrics(font).ascent();
    // At 16 pixels Trebuchet MS gives 1923 * 16 / 2048 = 15.02, rounded to 15.
    return qRound(double(face->Ascent) * font.pixelSize() / face->UnitsPerEm);
}
