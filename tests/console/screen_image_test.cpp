// Tests of the graphics screen's PNG: the file's structure, checksums and every pixel read back.
// The reader here follows the PNG and zlib formats independently of the writer's helpers.
#include "console/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Chunk {
  std::string type, data;
  uint32_t crc;
};

std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length), BigEndian32(png, at + 8 + length)});
    at += 12 + length;
  }
  return chunks;
}

TEST(GraphicsScreenPng, IsAValidOneBitImageOfEveryPixel) {
  console::GraphicsScreen screen;
  screen.drawLine(0, 0, 639, 479, 1);
  screen.fillBox(600, 10, 639, 20, 1);
  const std::string png = console::GraphicsScreenPng(screen);

  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(BigEndian32(chunks[0].data, 0), 640u);
  EXPECT_EQ(BigEndian32(chunks[0].data, 4), 480u);
  EXPECT_EQ(chunks[0].data.substr(8), std::string("\x01\x00\x00\x00\x00", 5));
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].crc, 0xAE426082u);  // the CRC every empty IEND chunk carries

  // The zlib stream: header, one final stored block, the rows, then the Adler-32 sum.
  const std::string& z = chunks[1].data;
  ASSERT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ((static_cast<unsigned char>(z[0]) * 256 + static_cast<unsigned char>(z[1])) % 31, 0u);
  EXPECT_EQ(z[2], 1);
  const size_t length = static_cast<unsigned char>(z[3]) | static_cast<unsigned char>(z[4]) << 8;
  ASSERT_EQ(length, 81u * 480u);
  ASSERT_EQ(z.size(), 7 + length + 4);
  const std::string rows = z.substr(7, length);
  uint32_t a = 1, b = 0;
  for (unsigned char byte : rows) a = (a + byte) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(BigEndian32(z, 7 + length), (b << 16) | a);

  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(rows[y * 81], 0) << "filter of row " << y;
    for (int x = 0; x < 640; ++x) {
      const bool white = (static_cast<unsigned char>(rows[y * 81 + 1 + x / 8]) >> (7 - x % 8)) & 1;
      ASSERT_EQ(white, screen.pixel(x, y) == 1) << x << "," << y;
    }
  }
}

}  // namespace
