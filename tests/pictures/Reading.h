#pragma once
// What every command of the pixel reader shares: its answers and failures, numbers and pictures
// from the command line, and the plain looks at a picture.

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// Ends the reader with exit status 2: a wrong call, or a picture it cannot read or fit.
[[noreturn]] void Fail(const QString& why);
// Prints the answer on a line of its own.
void Say(const QString& answer);
int Number(const QString& text);
// The picture in 32-bit RGB.
QImage Load(const QString& file);
// The colour of a pixel, opaque.
QRgb At(const QImage& image, int x, int y);
// The pixels of a picture, enlarged scale times pixel for pixel and laid at a point of the shot,
// that the shot shows otherwise; those in the picture's box skipped do not count. The shot must
// hold it all.
int Unlike(const QImage& shot, QPoint at, int scale, const QImage& picture, QRect skipped = {});
// A colour from the command line, #RRGGBB, opaque.
QRgb Colour(const QString& text);
// A strong red: red above 60 %, green and blue below 30 %.
bool IsStrongRed(QRgb colour);
// The black inside of a frame, black that stays when it shrinks by r pixels, so that thin black
// strokes do not count; none if no black is that wide.
std::optional<QRect> BlackInside(const QImage& image, int r);
// Each connected black inside, apart, such as the board's beside a black desktop around it.
std::vector<QRect> BlackInsides(const QImage& image, int r);
