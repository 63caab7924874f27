#pragma once
// The controls of the window: an image holding a 24-bit bitmap, one-line labels, the panel and
// the filled rectangle. Each is placed at a fixed position in its parent.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

// Shows its bitmap unscaled at the top-left corner; the rest of its box is not painted, so the
// controls behind it show through.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, QRect bounds);

    // Test seam: the bitmap itself, also where other controls cover it on screen.
    const QImage& Picture() const { return Bitmap; }
    void SetPicture(QImage picture); // converted to 24 bits if needed
    // Copies a square of a picture onto the bitmap and repaints just that square; a square that
    // already shows those pixels is left alone.
    void CopyRect(QPoint to, const QImage& from, QRect source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Bitmap;
};

// One line of text, centred at the top of its box on the baseline of the face it asks for, even
// where another face stands in. A transparent label paints only its text; an opaque one paints
// black behind it. An auto-sized label fits its box to its text, its left edge staying where it is.
class TLabel : public QWidget {
public:
    TLabel(QWidget* parent, QRect bounds, const QString& caption, const QFont& font, QColor color);

    const QString& Caption() const { return Text; }
    void SetCaption(const QString& caption);
    QColor FontColor() const { return Color; }
    void SetFontColor(QColor color);
    void SetTransparent(bool transparent);
    void SetAutoSize(bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitToText();
    void Measure();
    QString Text;
    // The caption's width in the label's face, measured as the caption is set, so that the faces
    // are loaded and the text shaped before the window shows rather than at its first paint.
    int Advance = 0;
    QColor Color;
    bool Transparent = true;
    bool AutoSize = false;
};

// A plain container, painted in the window's colour.
class TPanel : public QWidget {
public:
    TPanel(QWidget* parent, QRect bounds);
};

// A rectangle filled with one colour and outlined in another, one pixel wide.
class TShape : public QWidget {
public:
    TShape(QWidget* parent, QRect bounds, QColor fill, QColor outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Fill;
    QColor Outline;
};
