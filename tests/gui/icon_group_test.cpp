// Reading icon groups: 32-bit bitmap and PNG images, the choice of the image
// that best fits a wanted size, and the errors for malformed data.
#include "toolkit/IconGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Exceptions.h"

namespace {

// Appends the low `width` bytes of `value`, least significant first, so Put(out, 40, 4) gives 28
// 00 00 00 in hex. Higher bits are dropped silently.
void Put(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A square 32-bit bitmap whose bottom-left pixel is opaque red, the rest
// half-transparent blue (rows are stored bottom-up, BGRA).
std::string Bitmap(int size, int bit_count = 32) {
  // `bit_count` changes only the header field: the pixels below stay four bytes each whatever it
  // says.
  std::string out;
  Put(out, 40, 4);
  Put(out, size, 4);
  // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
  // height.
  Put(out, 2 * size, 4);
  Put(out, 1, 2);
  Put(out, bit_count, 2);
  Put(out, 0, 4);
  Put(out, 0, 4);
  // The fields above take 24 bytes; these 16 zeros complete the 40 that the header declares.
  out.append(16, '\0');
  for (int i = 0; i < size * size; ++i)
    out += i == 0 ? std::string("\x00\x00\xFF\xFF", 4) : std::string("\xFF\x00\x00\x80", 4);
  // The one-bit mask, all zero, with each row padded to four bytes: size 4 gives 4 * 4 = 16 bytes,
  // size 48 gives 8 * 48 = 384.
  out.append(static_cast<size_t>((size + 31) / 32 * 4 * size), '\0');
  return out;
}

std::string Group(const std::vector<std::pair<int, std::string>>& images) {
  std::string out;
  Put(out, 0, 2);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(images.size()), 2);
  // Image data starts after the 6-byte header and one 16-byte entry per image, so at 22 for a
  // single image.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const auto& [size, data] : images) {
    // The entry has one byte per dimension, and 0 stands for 256.
    Put(out, size == 256 ? 0 : size, 1);
    Put(out, size == 256 ? 0 : size, 1);
    Put(out, 0, 2);
    Put(out, 1, 2);
    Put(out, 32, 2);
    Put(out, static_cast<uint32_t>(data.size()), 4);
    Put(out, offset, 4);
    offset += static_cast<uint32_t>(data.size());
  }
  // Same order as the entries, since the offsets were summed that way.
  for (const auto& image : images) out += image.second;
  return out;
}

TEST(IconGroup, DecodesBitmapRowsBottomUpWithStraightAlpha) {
  const IconGroup group(Group({{4, Bitmap(4)}}));
  ASSERT_EQ(group.Images().size(), 1u);
  GdkPixbuf* pixbuf = group.Images()[0].pixbuf.get();
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 4);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // Row 3 of 4 is the bottom one, which the data stores first.
  const guchar* bottom_left = pixels + 3 * stride;
  EXPECT_EQ((std::vector<int>(bottom_left, bottom_left + 4)), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<int>(pixels, pixels + 4)), (std::vector<int>{0, 0, 255, 128}));
}

TEST(IconGroup, BestFitPrefersExactThenSmallestLargerThenLargest) {
  const IconGroup group(Group({{48, Bitmap(48)}, {16, Bitmap(16)}, {24, Bitmap(24)}}));
  EXPECT_EQ(group.BestFit(16)->width, 16);
  // 16 is nearer to 20, but a larger image wins over a smaller one.
  EXPECT_EQ(group.BestFit(20)->width, 24);
  EXPECT_EQ(group.BestFit(32)->width, 48);
  EXPECT_EQ(group.BestFit(64)->width, 48);
  EXPECT_EQ(IconGroup().BestFit(16), nullptr);
}

TEST(IconGroup, RefusesMalformedData) {
  std::string outside = Group({{4, Bitmap(4)}});
  // Low byte of the first entry's offset: 22 becomes 240, while the whole group has only 22 + 120
  // = 142 bytes.
  outside[6 + 12] = static_cast<char>(0xF0);  // offset beyond the data
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "icon group: no icon directory"},
      {std::string("\0\0\2\0\1\0", 6), "icon group: no icon directory"},
      {std::string("\0\0\1\0\2\0", 6), "icon group: icon directory cut short"},
      {outside, "icon group: image 0 lies outside the data"},
      {Group({{4, Bitmap(4, 24)}}), "icon group: only 32-bit uncompressed bitmaps are read"},
      {Group({{8, Bitmap(4)}}), "icon group: bitmap size differs from its entry"},
      {Group({{4, Bitmap(4).substr(0, 60)}}), "icon group: bitmap pixels cut short"},
      {Group({{4, std::string("\x89PNG\r\n\x1A\n broken", 15)}}), "icon group: PNG image"},
  };
  for (const auto& c : cases) {
    try {
      IconGroup group(c.bytes);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const Exception& e) {
      // Only the start of the message must match, so further detail may follow it.
      EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
    }
  }
}

}  // namespace
