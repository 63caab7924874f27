#pragma once
// The level the tests and benchmarks play on, as they write it into Snake.ini: "einfach" chosen,
// no items, so that a round goes only where it is steered, and a tick every 100 ms.

#include "game/Types.h"

#include <QByteArray>
#include <cstdint>

inline constexpr TDifficulty QuietLevel{100, 2, -1, 5, 10, -1, 2, -1, 5};

// The settings file of that level, with another start interval if one is given.
QByteArray QuietIni(int32_t interval = QuietLevel.Anfangsgeschwindigkeit);
