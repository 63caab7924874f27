/*
 * Loads a picture by name from the program's Qt resources. The name becomes a path to a .bmp
 * resource, whose bytes, unpacked first if compressed, go to one decoder. A missing resource or a
 * header the decoder does not take gives a null image.
 */
#include "platform/Pictures.h"

#include <QResource>
#include <cstdint>
#include <cstring>

namespace {

uint32_t Le32(const uchar* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Le16(const uchar* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr qint64 HeaderSize = 54;
constexpr int MaxSide = 4096;

// A 24-bit, uncompressed Windows bitmap, rows bottom-up (or top-down for a negative height).
QImage DecodeBmp(const uchar* data, qint64 size) {
    if (size < HeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const uint32_t offset = Le32(data + 10);
    const auto width = static_cast<int32_t>(Le32(data + 18));
    const auto height = static_cast<int32_t>(Le32(data + 22));
    // The bounds also keep out the lowest int32_t, which could not be negated below.
    if (Le16(data + 28) != 24 || Le32(data + 30) != 0 || width <= 0 || width > MaxSide ||
        height == 0 || height < -MaxSide || height > MaxSide)
        return {};
    const int rows = height < 0 ? -height : height;
    // Rows are padded to a multiple of 4 bytes: width 5 has 15 bytes of pixels and a stride of 16.
    const qint64 stride = (qint64{width} * 3 + 3) & ~qint64{3};
    // The sum is 64-bit, so a large offset cannot wrap around.
    if (offset + stride * rows > size)
        return {};
    QImage image(width, rows, QImage::Format_RGB888);
    for (int y = 0; y < rows; ++y) {
        const uchar* src = data + offset + stride * (height < 0 ? y : rows - 1 - y);
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            // The file stores blue first, Format_RGB888 red first.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return image;
}

} // namespace

QImage LoadPicture(std::string_view name) {
    QString path = QStringLiteral(":/pictures/");
    path += QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
    path += QStringLiteral(".bmp");
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return DecodeBmp(resource.data(), resource.size());
    const QByteArray bytes = resource.uncompressedData();
    return DecodeBmp(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}
