// A minimal PNG writer for the two-colour graphics screen, with no library behind it.
// The image data goes into one uncompressed deflate block: small enough, and simple to trust.
#include "console/screen_image.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace console {

namespace {

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
  AppendBigEndian32(png, static_cast<uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  png += typed;
  AppendBigEndian32(png, Crc32(typed));
}

// Each row: filter byte 0, then the pixels packed eight to a byte, leftmost in the high bit,
// a set bit being white (colour 1).
std::string PackedRows(const GraphicsScreen& screen) {
  std::string rows;
  for (int y = 0; y < GraphicsScreen::Height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < GraphicsScreen::Width; x += 8) {
      unsigned byte = 0;
      for (int bit = 0; bit < 8; ++bit) byte = (byte << 1) | (screen.pixel(x + bit, y) ? 1u : 0u);
      rows.push_back(static_cast<char>(byte));
    }
  }
  return rows;
}

// A zlib stream holding `data` in one stored (uncompressed) deflate block.
std::string StoredZlib(std::string_view data) {
  static_assert((GraphicsScreen::Width / 8 + 1) * GraphicsScreen::Height <= 0xFFFF, "one stored block");
  std::string out = {0x78, 0x01, 0x01};  // zlib header; final block, stored
  const auto length = static_cast<uint16_t>(data.size());
  out.push_back(static_cast<char>(length & 0xFF));
  out.push_back(static_cast<char>(length >> 8));
  out.push_back(static_cast<char>(~length & 0xFF));
  out.push_back(static_cast<char>((~length >> 8) & 0xFF));
  out += data;
  AppendBigEndian32(out, Adler32(data));
  return out;
}

}  // namespace

std::string GraphicsScreenPng(const GraphicsScreen& screen) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBigEndian32(header, GraphicsScreen::Width);
  AppendBigEndian32(header, GraphicsScreen::Height);
  header += std::string{1, 0, 0, 0, 0};  // bit depth 1, greyscale, deflate, no filtering variant, no interlace
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", StoredZlib(PackedRows(screen)));
  AppendChunk(png, "IEND", {});
  return png;
}

bool WriteGraphicsScreenPng(const GraphicsScreen& screen, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string png = GraphicsScreenPng(screen);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace console
