#pragma once

#include "Picture.h"

#include <string>
#include <vector>

// The bytes of a 24-bit uncompressed bottom-up BMP file with a 54-byte header.
std::vector<unsigned char> encodeBmp(const Picture& picture);

// Writes encodeBmp(picture) to path; false if the file cannot be written.
bool writeBmp(const Picture& picture, const std::string& path);
