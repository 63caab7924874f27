#pragma once
#include <QImage>
#include <string_view>

// Loads a picture stored with the program by its name ("APFEL", "HINTERGRUND") into a new 24-bit
// bitmap; a null image when there is no picture of that name. The pictures are stored
// uncompressed, so this decodes straight from the program's own memory.
QImage LoadPicture(std::string_view name);
