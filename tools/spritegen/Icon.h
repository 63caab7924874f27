#pragma once

#include <string>

// Draws the program icon, the apple on a transparent ground, at size x size pixels and writes
// it as a PNG file; false if it cannot be written.
bool writeIcon(int size, const std::string& path);
