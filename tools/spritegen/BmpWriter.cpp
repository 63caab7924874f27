/*
 * Builds a whole BMP image in memory, then writes it out in one call. encodeBmp appends the
 * 14-byte file header, the 40-byte info header and the pixel rows strictly in file order. Its
 * numbers go through put16 and put32, which emit the low byte first whatever the byte order of the
 * machine.
 */
#include "BmpWriter.h"

#include <cstdint>
#include <fstream>

namespace {

constexpr std::uint32_t kHeaderSize = 14 + 40;

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back((v >> shift) & 0xFF);
    }
}

} // namespace

std::vector<unsigned char> encodeBmp(const Picture& picture) {
    // BMP rows are padded to a multiple of 4 bytes: 12 pixels make 36 bytes and stay at 36, while
    // 5 pixels make 15 and take 16.
    const auto rowSize = std::uint32_t(picture.width * 3 + 3) / 4 * 4;
    const auto dataSize = rowSize * std::uint32_t(picture.height);
    std::vector<unsigned char> out;
    out.reserve(kHeaderSize + dataSize);

    out.push_back('B');
    out.push_back('M');
    put32(out, kHeaderSize + dataSize);
    put32(out, 0); // two reserved words
    put32(out, kHeaderSize);

    put32(out, 40);
    put32(out, std::uint32_t(picture.width));
    put32(out, std::uint32_t(picture.height)); // positive height: bottom row first
    put16(out, 1);                             // planes
    put16(out, 24);                            // bits per pixel
    put32(out, 0);                             // BI_RGB, no compression
    put32(out, dataSize);
    put32(out, 0); // no pixels-per-metre hint, horizontal
    put32(out, 0); // and vertical
    put32(out, 0); // no palette
    put32(out, 0);

    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p = picture.at(x, y);
            // The format stores blue first, the reverse of the order in Rgb.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (auto n = std::uint32_t(picture.width * 3); n < rowSize; ++n) {
            out.push_back(0);
        }
    }
    return out;
}

bool writeBmp(const Picture& picture, const std::string& path) {
    const auto bytes = encodeBmp(picture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open is reported here too, because the stream stays in its failed state through the
    // write.
    return bool(file);
}
