#pragma once
#include "game/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

// Skin prefixes of the snake pictures.
constexpr std::string_view YellowSkin = "";
constexpr std::string_view MagentaSkin = "MP-";
constexpr std::string_view BlueSkin = "AYZBLOKK-";
constexpr int32_t BeersForBlueSkin = 5;

// The picture of segment i of a snake, chosen from its two neighbours: a head, a tail end or a
// body piece, its letters naming the sides it joins. ownSkin is the snake's sober skin.
std::string TileName(const TWurm& s, int32_t i, std::string_view ownSkin);
