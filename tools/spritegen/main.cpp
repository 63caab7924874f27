// Draws every picture of the game into the folder given on the command line: the tiles, the
// board and the menu logo as 24-bit BMP files, the program icon as PNG files.

#include "BmpWriter.h"
#include "Catalogue.h"
#include "Icon.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: spritegen OUTPUT-FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    bool ok = true;
    for (const NamedPicture& named : allPictures()) {
        const auto path = folder / (named.name + ".bmp");
        if (!writeBmp(named.picture, path.string())) {
            std::cerr << "spritegen: cannot write " << path << '\n';
            ok = false;
        }
    }
    for (int size : kIconSizes) {
        const auto path = folder / ("icon-" + std::to_string(size) + ".png");
        if (!writeIcon(size, path.string())) {
            std::cerr << "spritegen: cannot write " << path << '\n';
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
