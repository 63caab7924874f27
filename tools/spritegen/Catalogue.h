#pragma once

#include "Picture.h"

#include <string>
#include <vector>

struct NamedPicture {
    std::string name;
    Picture picture;
};

// Every picture the game loads by name: the items, the logo, the 60 snake tiles and the board.
std::vector<NamedPicture> allPictures();

// The sizes the program icon is drawn at.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128};
