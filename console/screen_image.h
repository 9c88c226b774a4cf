// The graphics screen as an image file: a two-colour PNG, white drawing on black as the window shows it.
// The headless runner writes one at each key wait on the graphics screen.
#pragma once

#include <string>

#include "console/graphics_screen.h"

namespace console {

// The PNG file's bytes: 640 x 480, one bit per pixel; colour 1 is white and colour 0 black.
// Empty when the image cannot be encoded (no memory left).
std::string GraphicsScreenPng(const GraphicsScreen& screen);

// Writes the PNG to `path`; false when the file cannot be written.
bool WriteGraphicsScreenPng(const GraphicsScreen& screen, const std::string& path);

}  // namespace console
