/*
 * Copies pixel by pixel without clipping, so src must fit inside dst.
 */
#include "Picture.h"

void paste(Picture& dst, const Picture& src, int left, int top) {
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            dst.at(left + x, top + y) = src.at(x, y);
        }
    }
}
