#include "toolkit/Pictures.h"

#include <QResource>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

uint32_t Le32(const uchar* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Le16(const uchar* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr qint64 HeaderSize = 54;
constexpr int MaxSide = 4096;

// A row of the file is blue, green, red; the bitmap's is red, green, blue.
void SwapRow(const uchar* __restrict src, uchar* __restrict dst, int width) {
    for (int x = 0; x < width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

// A 24-bit, uncompressed Windows bitmap, rows bottom-up (or top-down for a negative height).
QImage DecodeBmp(const uchar* data, qint64 size) {
    if (size < HeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const uint32_t offset = Le32(data + 10);
    const auto width = static_cast<int32_t>(Le32(data + 18));
    const auto height = static_cast<int32_t>(Le32(data + 22));
    if (Le16(data + 28) != 24 || Le32(data + 30) != 0 || width <= 0 || width > MaxSide ||
        height == 0 || height < -MaxSide || height > MaxSide)
        return {};
    const int rows = height < 0 ? -height : height;
    const qint64 stride = (qint64{width} * 3 + 3) & ~qint64{3};
    if (offset + stride * rows > size)
        return {};
    QImage image(width, rows, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // One detach for the whole picture, then plain pointers: the pixels are written row by row.
    uchar* const bits = image.bits();
    for (int y = 0; y < rows; ++y)
        SwapRow(data + offset + stride * (height < 0 ? y : rows - 1 - y),
                bits + image.bytesPerLine() * y, width);
    return image;
}

// Where a stored picture's bytes lie. Qt keeps an uncompressed resource in the program's own
// memory for the whole run, so its place is looked up once by Qt's path search and found by name
// from then on; the pixels are still decoded into a new bitmap at every load.
struct TStored {
    const uchar* Data;
    qint64 Size;
};

struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using TStoreIndex = std::unordered_map<std::string, TStored, TNameHash, std::equal_to<>>;

QString ResourcePath(std::string_view name) {
    QString path = QStringLiteral(":/pictures/");
    path += QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
    path += QStringLiteral(".bmp");
    return path;
}

} // namespace

QImage LoadPicture(std::string_view name) {
    static TStoreIndex index;
    auto found = index.find(name);
    if (found == index.end()) {
        const QResource resource(ResourcePath(name));
        if (!resource.isValid())
            return {};
        if (resource.compressionAlgorithm() != QResource::NoCompression) {
            // Packed bytes exist only while unpacked, so there is no place to note.
            const QByteArray bytes = resource.uncompressedData();
            return DecodeBmp(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        }
        found = index.emplace(std::string(name), TStored{resource.data(), resource.size()}).first;
    }
    return DecodeBmp(found->second.Data, found->second.Size);
}
