// Emblem scaling: trim by alpha, Lanczos3 to a longer side of 160, PNG out.
#include <gtest/gtest.h>

#include "ddragon/emblem_scaling.hpp"
#include "ddragon/lanczos.hpp"
#include "ddragon/png_codec.hpp"
#include "support/png_images.hpp"

namespace tarnwick::ddragon_emblem_test {
namespace {

using testing::PngKind;

// Records a failure but still returns an empty image when the bytes do not decode, so the size and
// pixel checks that follow fail instead of reading an empty result.
RgbaImage decoded(const std::string& png) {
  auto image = decode_png_rgba(png);
  EXPECT_TRUE(image.has_value());
  return image ? *image : RgbaImage{};
}

// The IHDR fields of a PNG: bit depth, colour type, interlace method.
struct Header {
  int bit_depth, color_type, interlace;
};
// The offsets follow the PNG layout. There are 8 signature bytes, then the IHDR length and type,
// then width and height. That puts bit depth at byte 24 and colour type at 25. Interlace sits at
// 28, after the compression and filter bytes.
Header header_of(const std::string& png) {
  return {static_cast<unsigned char>(png.at(24)), static_cast<unsigned char>(png.at(25)),
          static_cast<unsigned char>(png.at(28))};
}

TEST(EmblemScaling, ScalesTheVisibleBoxToALongerSideOf160) {
  struct Case {
    std::uint32_t width, height, want_width, want_height;
  };
  // The longer side becomes 160 and the other side is scaled by the same factor, rounded to
  // nearest with a floor of 1. For 300 x 199, 199 × 160/300 = 106.1, so 106. For 640 x 359 the
  // short side is 89.75, so 90. A 50 x 40 box is enlarged to 160 x 128.
  const Case cases[] = {
      {300, 199, 160, 106}, {1000, 3, 160, 1},  // 0.48 is raised to 1
      {320, 5, 160, 3},                          // 2.5 rounds up
      {640, 359, 160, 90},  {1, 1, 160, 160},   {3, 1000, 1, 160}, {50, 40, 160, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(emblem_size(c.width, c.height), std::make_pair(c.want_width, c.want_height));
    // The transparent margins must be trimmed before scaling, so the output has the size
    // emblem_size gives for the bare content.
    auto png = testing::write_png_as(testing::with_margins(testing::colour_content(c.width, c.height), 7, 3, 11, 20),
                                     PngKind::Rgba8);
    auto out = shrink_emblem_png(png);
    ASSERT_TRUE(out.has_value());
    auto image = decoded(*out);
    EXPECT_EQ(image.width, c.want_width);
    EXPECT_EQ(image.height, c.want_height);
  }
}

TEST(EmblemScaling, ContentWhoseLongerSideIs160KeepsItsPixels) {
  auto content = testing::colour_content(160, 90, 5);
  // A visible box of 160 x 90 needs no scaling, so once the margins are cut the output must equal
  // the content pixel for pixel.
  auto out = shrink_emblem_png(testing::write_png_as(testing::with_margins(content, 40, 0, 0, 33), PngKind::Rgba8));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(decoded(*out), content);
}

TEST(EmblemScaling, MarginsOfAnyWidthOnAnySideGiveTheSameResult) {
  auto content = testing::colour_content(90, 61, 9);
  auto bare = shrink_emblem_png(testing::write_png_as(content, PngKind::Rgba8));
  ASSERT_TRUE(bare.has_value());
  // Each of the first four entries puts a one-pixel margin on a single side, and the last two mix
  // wide and zero margins. Every output must be byte-identical to the PNG of the unmargined
  // content.
  const std::uint32_t margins[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {37, 2, 0, 150}, {5, 80, 300, 9}};
  for (const auto& m : margins) {
    auto out = shrink_emblem_png(testing::write_png_as(testing::with_margins(content, m[0], m[1], m[2], m[3]), PngKind::Rgba8));
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, *bare) << m[0] << "," << m[1] << "," << m[2] << "," << m[3];
  }
}

TEST(EmblemScaling, EveryColourTypeGivesThe8BitRgbaResultOfItsPicture) {
  // The first and third margins add to the width and the second and fourth to the height: 120 + 13
  // + 6 = 139 by 75 + 4 + 30 = 109.
  auto picture = testing::with_margins(testing::grey_content(120, 75), 13, 4, 6, 30, /*faint=*/false);
  auto reference = shrink_emblem_png(testing::write_png_as(picture, PngKind::Rgba8));
  ASSERT_TRUE(reference.has_value());
  // The trimmed box is 120 x 75, so it becomes 160 x 100, since 75 × 160/120 = 100.
  EXPECT_EQ(decoded(*reference).width, 160u);
  EXPECT_EQ(decoded(*reference).height, 100u);
  // Every other input format must give the same 8-bit, non-interlaced bytes as the RGBA8
  // reference. Colour type 6 is PNG's RGB with alpha.
  for (PngKind kind : {PngKind::Rgba16, PngKind::GrayAlpha8, PngKind::GrayAlpha16, PngKind::Gray8KeyedTransparent,
                       PngKind::PaletteWithAlpha}) {
    SCOPED_TRACE(std::string(testing::kind_name(kind)));
    auto out = shrink_emblem_png(testing::write_png_as(picture, kind));
    ASSERT_TRUE(out.has_value());
    auto h = header_of(*out);
    EXPECT_EQ(h.bit_depth, 8);
    EXPECT_EQ(h.color_type, 6);
    EXPECT_EQ(h.interlace, 0);
    EXPECT_EQ(*out, *reference);
  }
  // An opaque picture has no margin to cut: the whole image is scaled.
  auto opaque = shrink_emblem_png(testing::write_png_as(picture, PngKind::Rgb8));
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ(decoded(*opaque).width, 160u);
  EXPECT_EQ(decoded(*opaque).height, 125u);  // 139 x 109 -> 160 x 125.47
}

TEST(EmblemScaling, GivesNothingWithoutAVisiblePixelOrAPng) {
  RgbaImage faint = RgbaImage::blank(30, 20);
  // An alpha of 8 on every pixel counts as not visible, so the trim leaves nothing and no PNG
  // comes back.
  for (std::size_t p = 0; p < faint.pixels.size(); p += 4) faint.pixels[p + 3] = 8;
  EXPECT_FALSE(shrink_emblem_png(testing::write_png_as(faint, PngKind::Rgba8)).has_value());

  const std::string jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  // Input that is not a PNG, empty input and a PNG cut in half all give no result rather than an
  // image.
  EXPECT_FALSE(shrink_emblem_png(jpeg).has_value());
  EXPECT_FALSE(shrink_emblem_png("").has_value());
  auto whole = testing::write_png_as(testing::colour_content(40, 40), PngKind::Rgba8);
  EXPECT_FALSE(shrink_emblem_png(whole.substr(0, whole.size() / 2)).has_value());
}

TEST(EmblemScaling, TransparentPixelsLendNoColourWhenResampled) {
  // Left half opaque red, right half fully transparent green.
  RgbaImage image = RgbaImage::blank(64, 32);
  for (std::uint32_t y = 0; y < 32; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      std::uint8_t* p = image.at(x, y);
      if (x < 32) p[0] = 255, p[3] = 255;
      else p[1] = 255;
    }
  // Both a shrink to 20 x 10 and an enlargement to 160 x 80 are checked, since the kernel reaches
  // across the red-green edge either way.
  for (auto [w, h] : {std::pair{20u, 10u}, {160u, 80u}}) {
    auto out = resample_lanczos3(image, w, h);
    ASSERT_EQ(out.pixels.size(), std::size_t(w) * h * 4);
    // Only pixels with some alpha are checked. Any green in them could only come from the
    // transparent half, so transparent pixels must carry no weight in the colour.
    for (std::size_t p = 0; p < out.pixels.size(); p += 4) {
      if (out.pixels[p + 3] == 0) continue;
      EXPECT_EQ(out.pixels[p + 1], 0) << "green leaked at pixel " << p / 4;
      EXPECT_EQ(out.pixels[p + 0], 255);
    }
    // The top-left corner lies deep in the opaque half and the bottom-right deep in the
    // transparent half, so their alpha stays at the two extremes.
    EXPECT_EQ(out.at(0, 0)[3], 255);
    EXPECT_EQ(out.at(w - 1, h - 1)[3], 0);
  }
}

}  // namespace
}  // namespace tarnwick::ddragon_emblem_test
