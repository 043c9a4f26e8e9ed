#pragma once
// A picture in memory (RGBA, 8 bits per channel, rows top to bottom) and its PNG/JPEG encoding.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  glm::vec4 Pixel(int x, int y) const;  // 0..1; transparent black outside
};

// Encoded bytes, or nullopt with `error` set.
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error = nullptr);
std::optional<std::vector<std::uint8_t>> EncodeJpg(const Image& image, int quality = 90,
                                                   std::string* error = nullptr);
// Written atomically (see WriteFileAtomic).
bool SavePng(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);
// Decodes a PNG/JPEG file (tests, tools).
std::optional<Image> LoadImageFile(const std::filesystem::path& path, std::string* error = nullptr);
// Whether a picture file (PNG, JPEG or SVG) decodes to a non-empty picture with the readers the
// textures use, so a checker reports what the game could not draw. An SVG is parsed whole but
// drawn at a pixel or two: whether it draws does not depend on its size.
bool PictureDecodes(const std::filesystem::path& file);
// The quick form for every start: an SVG whose root gives its size (as the textures read it) is
// taken as drawable without parsing the rest; anything else is decoded as above.
bool PictureGivesItsSize(const std::filesystem::path& file);

}  // namespace engine
