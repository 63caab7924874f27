#include "toolkit/Controls.h"

#include "desktop/FaceMetrics.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

TImage::TImage(QWidget* parent, QRect bounds) : QWidget(parent) {
    setGeometry(bounds);
}

void TImage::SetPicture(QImage picture) {
    Bitmap = picture.format() == QImage::Format_RGB888
                 ? std::move(picture)
                 : picture.convertToFormat(QImage::Format_RGB888);
    setAttribute(Qt::WA_OpaquePaintEvent, Bitmap.size() == size());
    update();
}

namespace {

// Qt's raster engine hands a fill or a picture of 96 rows or more to its pool of helper threads
// and waits for them, counting a row once for each rectangle of the painted area it crosses; at
// the first frame that means starting the pool. Painted in bands of fewer rows, one rectangle at
// a time, the same pixels come from the window's own thread.
constexpr int PooledRows = 96;

template <typename TPaint> void InBands(QRect area, TPaint paint) {
    for (int top = area.top(); top <= area.bottom(); top += PooledRows - 1)
        paint(QRect(area.left(), top, area.width(),
                    std::min(PooledRows - 1, area.bottom() + 1 - top)));
}

int RowsOf(const QRegion& region) {
    int rows = 0;
    for (const QRect& rect : region)
        rows += rect.height();
    return rows;
}

// True when `bitmap` holds at `to` the very pixels of `source` in `from`, row for row.
bool Holds(const QImage& bitmap, QPoint to, const QImage& from, QRect source) {
    const auto rowBytes = static_cast<size_t>(source.width()) * 3;
    for (int row = 0; row < source.height(); ++row)
        if (std::memcmp(bitmap.constScanLine(to.y() + row) + to.x() * 3,
                        from.constScanLine(source.y() + row) + source.x() * 3, rowBytes) != 0)
            return false;
    return true;
}

} // namespace

// Most squares of a tick are painted with the picture they already show (every segment of a
// snake is redrawn, but only its ends change), and those need neither a copy nor a repaint.
void TImage::CopyRect(QPoint to, const QImage& from, QRect source) {
    const QRect target = QRect(to, source.size()).intersected(Bitmap.rect());
    if (from.format() != QImage::Format_RGB888 || !from.rect().contains(source) ||
        target.size() != source.size() || Holds(Bitmap, target.topLeft(), from, source))
        return;
    const auto rowBytes = static_cast<size_t>(source.width()) * 3;
    uchar* const bits = Bitmap.bits();
    for (int row = 0; row < source.height(); ++row)
        std::memcpy(bits + Bitmap.bytesPerLine() * (target.y() + row) + target.x() * 3,
                    from.constScanLine(source.y() + row) + source.x() * 3, rowBytes);
    update(target);
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRegion area = event->region().intersected(Bitmap.rect());
    const auto draw = [&](QRect rect) { painter.drawImage(rect.topLeft(), Bitmap, rect); };
    // The few squares of a tick go in one call, the cheapest way.
    if (RowsOf(area) < PooledRows) {
        draw(area.boundingRect());
        return;
    }
    for (const QRect& rect : area)
        InBands(rect, draw);
}

TLabel::TLabel(QWidget* parent, QRect bounds, const QString& caption, const QFont& font,
               QColor color)
    : QWidget(parent), Text(caption), Color(color) {
    setGeometry(bounds);
    setFont(font);
    Measure();
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == Text)
        return;
    Text = caption;
    Measure();
    FitToText();
    update();
}

void TLabel::SetFontColor(QColor color) {
    if (color == Color)
        return;
    Color = color;
    update();
}

void TLabel::SetTransparent(bool transparent) {
    Transparent = transparent;
    update();
}

void TLabel::SetAutoSize(bool autoSize) {
    AutoSize = autoSize;
    FitToText();
}

void TLabel::Measure() {
    Advance = QFontMetrics(font()).horizontalAdvance(Text);
}

void TLabel::FitToText() {
    if (!AutoSize)
        return;
    resize(Advance, Baseline(font()) + QFontMetrics(font()).descent());
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Transparent)
        painter.fillRect(rect(), Qt::black);
    painter.setPen(Color);
    // Centred, on the baseline of the face the label asks for.
    painter.drawText(QPoint((width() - Advance) / 2, Baseline(font())), Text);
}

TPanel::TPanel(QWidget* parent, QRect bounds) : QWidget(parent) {
    setGeometry(bounds);
    setAutoFillBackground(true);
}

TShape::TShape(QWidget* parent, QRect bounds, QColor fill, QColor outline)
    : QWidget(parent), Fill(fill), Outline(outline) {
    setGeometry(bounds);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    InBands(rect(), [&](QRect band) { painter.fillRect(band, Fill); });
    painter.setPen(Outline);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
