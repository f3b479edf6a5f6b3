// Reading back what has been drawn, and writing it out as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keg {

// RGBA rows from the top of the back buffer, which must be width x height.
std::vector<uint8_t> ReadPixels(int width, int height);
// False, with the reason logged, when the file cannot be written.
bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace keg
