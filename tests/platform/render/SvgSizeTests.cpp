// An SVG's size is read from its root element's attributes instead of drawing the picture: the
// reading must agree with what the rasteriser makes of every picture the game ships, and give up
// (so the picture is drawn to learn it) on what it cannot read for sure.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/render/Texture.h"

namespace engine::test {
namespace {

TEST(SvgSizeTest, ReadsWidthHeightOrViewBox) {
  struct Case {
    const char* svg;
    bool read;
    glm::ivec2 size;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="640" viewBox="0 0 64 640">)", true, {64, 640}},
      {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg width='12px' height='8px'>)", true, {12, 8}},
      {R"(<svg viewBox="0 0 360,640">)", true, {360, 640}},
      {R"(<svg width="10.5" height="3">)", true, {11, 3}},
      {R"(<svg stroke-width="4" width="20" height="30">)", true, {20, 30}},
      {R"(<svg width="50%" height="100">)", false, {0, 0}},
      {R"(<svg width="2cm" height="2cm">)", false, {0, 0}},
      {R"(<svg width="20">)", false, {0, 0}},
      {R"(<svg>)", false, {0, 0}},
      {R"(<svgfoo width="1" height="1">)", false, {0, 0}},
      {"not a picture", false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    glm::ivec2 size{0, 0};
    EXPECT_EQ(SvgSizeFromAttributes(c.svg, &size), c.read);
    if (c.read) {
      EXPECT_EQ(size, c.size);
    }
  }
}

TEST(SvgSizeTest, AgreesWithTheRasteriserOnEveryShippedPicture) {
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QUIMBLY_ASSETS_DIR)) {
    if (!entry.is_regular_file() || !IsSvgPath(entry.path().string())) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    glm::ivec2 read{0, 0};
    ASSERT_TRUE(SvgSizeFromAttributes(text.str(), &read)) << "the game's pictures give their size in pixels";
    SDL_RWops* rw = SDL_RWFromFile(entry.path().string().c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    SDL_Surface* drawn = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(read, glm::ivec2(drawn->w, drawn->h));
    SDL_FreeSurface(drawn);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace engine::test
