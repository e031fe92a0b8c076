/*
 * Decodes an icon file held in memory into pixbufs and picks one by width. The constructor walks
 * the directory, checks that each image lies within the data and hands it to the PNG or the bitmap
 * decoder; BestFit then searches the decoded images. Any malformed part throws, so a group exists
 * only when every image was decoded.
 */
#include "toolkit/IconGroup.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/Exceptions.h"

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads `width` bytes, lowest first, by starting at the last: 20 01 gives 0x01, then 0x0120. It
// checks no bounds, so callers must have verified the size.
uint32_t ReadLE(std::string_view bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  return value;
}

[[noreturn]] void Malformed(const std::string& what) {
  throw Exception("icon group: " + what);
}

struct GErrorFree {
  void operator()(GError* error) const noexcept { g_error_free(error); }
};

GObjectPtr<GdkPixbuf> DecodePng(std::string_view data) {
  const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  GError* error = nullptr;
  const bool ok =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(data.data()),
                              data.size(), &error) &&
      gdk_pixbuf_loader_close(loader.get(), &error);
  // Takes over the error, if one was set, so that it is freed even when Malformed throws below.
  const std::unique_ptr<GError, GErrorFree> failure(error);
  if (!ok) gdk_pixbuf_loader_close(loader.get(), nullptr);
  // The loader owns the pixbuf and goes at return, so the result needs a reference of its own.
  GObjectPtr<GdkPixbuf> pixbuf =
      ok ? TakeReference(gdk_pixbuf_loader_get_pixbuf(loader.get())) : nullptr;
  if (pixbuf == nullptr)
    Malformed("PNG image: " + std::string(failure ? failure->message : "no image"));
  return pixbuf;
}

// A 32-bit BGRA bitmap, rows bottom-up, its height doubled for the mask
// that follows (the alpha channel makes the mask redundant).
GObjectPtr<GdkPixbuf> DecodeBitmap(std::string_view data, int width, int height) {
  if (data.size() < 40) Malformed("bitmap header cut short");
  const uint32_t header_size = ReadLE(data, 0, 4);
  const int32_t bmp_width = static_cast<int32_t>(ReadLE(data, 4, 4));
  const int32_t bmp_height = static_cast<int32_t>(ReadLE(data, 8, 4));
  const uint32_t bit_count = ReadLE(data, 14, 2);
  const uint32_t compression = ReadLE(data, 16, 4);
  if (bit_count != 32 || compression != 0) Malformed("only 32-bit uncompressed bitmaps are read");
  // A 32x32 entry must hold a bitmap 32 wide and 64 high, yet only 32 * 32 * 4 = 4096 bytes of
  // pixels are required; the mask is not read.
  if (bmp_width != width || bmp_height != 2 * height)
    Malformed("bitmap size differs from its entry");
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The header size is compared first because the subtraction is unsigned and would wrap if the
  // header were larger than the data.
  if (header_size > data.size() || data.size() - header_size < pixels * 4)
    Malformed("bitmap pixels cut short");
  GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height));
  guchar* out = gdk_pixbuf_get_pixels(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  const auto* in = reinterpret_cast<const unsigned char*>(data.data()) + header_size;
  for (int y = 0; y < height; ++y) {
    // Flips the rows: with a height of 32, output row 0 comes from stored row 31. The output
    // advances by the pixbuf's stride, which may exceed width * 4.
    const unsigned char* row = in + static_cast<size_t>(height - 1 - y) * width * 4;
    guchar* target = out + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      // Swaps blue and red, since a pixbuf keeps its bytes in RGBA order.
      target[x * 4 + 0] = row[x * 4 + 2];
      target[x * 4 + 1] = row[x * 4 + 1];
      target[x * 4 + 2] = row[x * 4 + 0];
      target[x * 4 + 3] = row[x * 4 + 3];
    }
  }
  return pixbuf;
}
}  // namespace

IconGroup::IconGroup(std::string_view bytes) {
  if (bytes.size() < 6 || ReadLE(bytes, 0, 2) != 0 || ReadLE(bytes, 2, 2) != 1)
    Malformed("no icon directory");
  const size_t count = ReadLE(bytes, 4, 2);
  if (bytes.size() < 6 + count * 16) Malformed("icon directory cut short");
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 6 + i * 16;
    // One byte cannot hold 256, so the directory stores it as 0; the height follows the same rule.
    const int width =
        ReadLE(bytes, entry, 1) == 0 ? 256 : static_cast<int>(ReadLE(bytes, entry, 1));
    const int height =
        ReadLE(bytes, entry + 1, 1) == 0 ? 256 : static_cast<int>(ReadLE(bytes, entry + 1, 1));
    const size_t size = ReadLE(bytes, entry + 8, 4);
    const size_t offset = ReadLE(bytes, entry + 12, 4);
    // Testing the offset first keeps the subtraction from wrapping.
    if (offset > bytes.size() || size > bytes.size() - offset)
      Malformed("image " + std::to_string(i) + " lies outside the data");
    const std::string_view data = bytes.substr(offset, size);
    // The content decides the decoder, as the directory entry has no field read for it. A PNG's
    // own dimensions are kept, not the entry's.
    const bool png = data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0;
    GObjectPtr<GdkPixbuf> pixbuf = png ? DecodePng(data) : DecodeBitmap(data, width, height);
    const int pixbuf_width = gdk_pixbuf_get_width(pixbuf.get());
    const int pixbuf_height = gdk_pixbuf_get_height(pixbuf.get());
    images_.push_back({pixbuf_width, pixbuf_height, std::move(pixbuf)});
  }
}

// An exact width wins at once; otherwise the smallest larger image, and failing that the largest
// smaller one. With widths 16, 32 and 48, a size of 24 moves from 16 to 32 and stays there, while
// 64 ends at 48. An empty group gives nullptr. The result points into images_, so it must not
// outlive the group.
const IconImage* IconGroup::BestFit(int size) const {
  const IconImage* best = nullptr;
  for (const IconImage& image : images_) {
    if (image.width == size) return &image;
    if (best == nullptr) {
      best = &image;
    } else if (image.width > size) {
      if (best->width < size || image.width < best->width) best = &image;
    } else if (best->width < size && image.width > best->width) {
      best = &image;
    }
  }
  return best;
}
