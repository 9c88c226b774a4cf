// Tests of the graphics screen's PNG: read back through libpng, which checks every checksum,
// its header and every pixel must match the screen.
#include "console/screen_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What libpng reads from a PNG file: its header fields and its rows as stored.
struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
  std::vector<std::vector<png_byte>> rows;
};

struct ReadPosition {
  const std::string* bytes;
  size_t at;
};

void ReadFromString(png_structp png, png_bytep data, size_t length) {
  auto& in = *static_cast<ReadPosition*>(png_get_io_ptr(png));
  if (in.at + length > in.bytes->size()) png_error(png, "the file ends early");
  std::memcpy(data, in.bytes->data() + in.at, length);
  in.at += length;
}

// Reads into buffers that already have their size, so the long jump of an error skips no
// destructor. False when libpng found the file damaged or its rows do not fit the buffers.
bool ReadInto(png_structp png, png_infop info, ReadPosition* in, DecodedPng* out,
              std::vector<png_bytep>* rowPointers) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, in, ReadFromString);
  png_read_info(png, info);
  png_get_IHDR(png, info, &out->width, &out->height, &out->bitDepth, &out->colourType,
               &out->interlace, nullptr, nullptr);
  if (out->height != rowPointers->size() || png_get_rowbytes(png, info) > out->rows[0].size()) return false;
  png_read_image(png, rowPointers->data());
  png_read_end(png, nullptr);
  return true;
}

// The PNG decoded into `height` rows of `rowBytes` bytes; false when libpng could not read it.
bool Decode(const std::string& bytes, size_t height, size_t rowBytes, DecodedPng& out) {
  out.rows.assign(height, std::vector<png_byte>(rowBytes));
  std::vector<png_bytep> rowPointers;
  for (auto& row : out.rows) rowPointers.push_back(row.data());
  ReadPosition in{&bytes, 0};
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = reader ? png_create_info_struct(reader) : nullptr;
  const bool read = info && ReadInto(reader, info, &in, &out, &rowPointers);
  png_destroy_read_struct(&reader, &info, nullptr);
  return read;
}

TEST(GraphicsScreenPng, IsAValidOneBitImageOfEveryPixel) {
  console::GraphicsScreen screen;
  screen.drawLine(0, 0, 639, 479, 1);
  screen.fillBox(600, 10, 639, 20, 1);
  const std::string png = console::GraphicsScreenPng(screen);

  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  DecodedPng image;
  ASSERT_TRUE(Decode(png, 480, 80, image));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  EXPECT_EQ(image.bitDepth, 1);
  EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(image.interlace, PNG_INTERLACE_NONE);

  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool white = (image.rows[y][x / 8] >> (7 - x % 8)) & 1;
      ASSERT_EQ(white, screen.pixel(x, y) == 1) << x << "," << y;
    }
  }
}

}  // namespace
