// The graphics screen encoded by libpng as a one-bit greyscale PNG, compressed and checksummed.
// libpng reports errors by a long jump, so only the encoding function holds a jump target.
#include "console/screen_image.h"

#include <png.h>

#include <fstream>
#include <new>
#include <vector>

namespace console {

namespace {

constexpr int BytesPerRow = GraphicsScreen::Width / 8;

// The pixels packed eight to a byte, leftmost in the high bit, a set bit being white (colour 1).
std::vector<png_byte> PackedRows(const GraphicsScreen& screen) {
  std::vector<png_byte> rows;
  rows.reserve(BytesPerRow * GraphicsScreen::Height);
  for (int y = 0; y < GraphicsScreen::Height; ++y) {
    for (int x = 0; x < GraphicsScreen::Width; x += 8) {
      unsigned byte = 0;
      for (int bit = 0; bit < 8; ++bit) byte = (byte << 1) | (screen.pixel(x + bit, y) ? 1u : 0u);
      rows.push_back(static_cast<png_byte>(byte));
    }
  }
  return rows;
}

// libpng's output goes into the std::string its io pointer names. A failed append becomes a
// libpng error: no C++ exception may pass through libpng's frames.
void AppendToString(png_structp png, png_bytep data, size_t length) {
  auto& out = *static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out.append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void NoFlush(png_structp) {}

// Everything between the jump target and its return is plain data, so the long jump that
// reports an error skips no destructor. False when libpng reported an error.
bool Encode(png_structp png, png_infop info, png_bytepp rows, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, GraphicsScreen::Width, GraphicsScreen::Height, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string GraphicsScreenPng(const GraphicsScreen& screen) {
  std::vector<png_byte> packed = PackedRows(screen);
  std::vector<png_bytep> rows;
  for (int y = 0; y < GraphicsScreen::Height; ++y) rows.push_back(packed.data() + y * BytesPerRow);
  std::string png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  const bool encoded = info && Encode(writer, info, rows.data(), &png);
  png_destroy_write_struct(&writer, &info);
  if (!encoded) png.clear();
  return png;
}

bool WriteGraphicsScreenPng(const GraphicsScreen& screen, const std::string& path) {
  const std::string png = GraphicsScreenPng(screen);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace console
