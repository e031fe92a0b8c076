// Draws the program icon, a resistor on a rounded tile, at the six sizes of
// MAINICON and writes them as one icon group (the 256-pixel image as PNG,
// the others as 32-bit bitmaps) and as separate PNG files for installing.
//
//   make_main_icon <output folder>
//   -> mainicon.ico, partsview-256.png ... partsview-16.png
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kSizes[] = {256, 128, 64, 48, 32, 16};

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Drawn on a 256-unit canvas, scaled to the image size.
void Draw(cairo_t* cr, int size) {
  cairo_scale(cr, size / 256.0, size / 256.0);
  // Tile: a deep blue gradient.
  RoundedRectangle(cr, 8, 8, 240, 240, 44);
  cairo_pattern_t* tile = cairo_pattern_create_linear(0, 8, 0, 248);
  cairo_pattern_add_color_stop_rgb(tile, 0, 0.20, 0.42, 0.78);
  cairo_pattern_add_color_stop_rgb(tile, 1, 0.07, 0.20, 0.45);
  cairo_set_source(cr, tile);
  cairo_fill(cr);
  cairo_pattern_destroy(tile);
  // Leads.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, size >= 32 ? 12 : 20);
  cairo_set_source_rgb(cr, 0.85, 0.87, 0.90);
  cairo_move_to(cr, 30, 128);
  cairo_line_to(cr, 226, 128);
  cairo_stroke(cr);
  // Body.
  RoundedRectangle(cr, 62, 84, 132, 88, 30);
  cairo_set_source_rgb(cr, 0.93, 0.80, 0.55);
  cairo_fill(cr);
  // Colour bands: brown, black, red, gold (1 kOhm, 5 %); the smallest
  // images keep two so that they stay readable.
  struct Band {
    double x, r, g, b;
  };
  const Band bands[] = {{88, 0.45, 0.25, 0.10},
                        {114, 0.05, 0.05, 0.05},
                        {140, 0.80, 0.10, 0.10},
                        {170, 0.83, 0.66, 0.20}};
  for (int i = 0; i < 4; ++i) {
    if (size < 32 && (i == 1 || i == 3)) continue;
    cairo_rectangle(cr, bands[i].x - 8, 84, size < 32 ? 22 : 16, 88);
    cairo_set_source_rgb(cr, bands[i].r, bands[i].g, bands[i].b);
    cairo_fill(cr);
  }
}

cairo_surface_t* Render(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, size);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::string*>(closure);
  out->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PutLE(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Png(cairo_surface_t* surface) {
  std::string png;
  cairo_surface_write_to_png_stream(surface, &AppendBytes, &png);
  return png;
}

// 32-bit bitmap as icons store it: header with doubled height, BGRA rows
// bottom-up (straight alpha), then a 1-bit mask (set where transparent).
std::string Bitmap(cairo_surface_t* surface, int size) {
  const int mask_stride = (size + 31) / 32 * 4;
  std::string out;
  PutLE(out, 40, 4);
  PutLE(out, static_cast<uint32_t>(size), 4);
  PutLE(out, static_cast<uint32_t>(2 * size), 4);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  PutLE(out, 0, 4);
  PutLE(out, static_cast<uint32_t>(size * size * 4 + mask_stride * size), 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::string mask(static_cast<size_t>(mask_stride * size), '\0');
  for (int y = size - 1; y >= 0; --y) {
    const int row = size - 1 - y;
    for (int x = 0; x < size; ++x) {
      uint32_t argb;
      std::memcpy(&argb, pixels + y * stride + x * 4, 4);
      const uint32_t a = argb >> 24;
      auto straight = [a](uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
      out += static_cast<char>(straight(argb & 0xFF));
      out += static_cast<char>(straight((argb >> 8) & 0xFF));
      out += static_cast<char>(straight((argb >> 16) & 0xFF));
      out += static_cast<char>(a);
      if (a == 0)
        mask[static_cast<size_t>(row * mask_stride + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
  }
  return out + mask;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> images;
  for (int size : kSizes) {
    cairo_surface_t* surface = Render(size);
    const std::string png = Png(surface);
    if (!WriteFile(folder + "/partsview-" + std::to_string(size) + ".png", png)) return 1;
    images.push_back(size == 256 ? png : Bitmap(surface, size));
    cairo_surface_destroy(surface);
  }
  std::string ico;
  PutLE(ico, 0, 2);
  PutLE(ico, 1, 2);
  PutLE(ico, static_cast<uint32_t>(images.size()), 2);
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    PutLE(ico, size == 256 ? 0 : static_cast<uint32_t>(size), 1);
    PutLE(ico, size == 256 ? 0 : static_cast<uint32_t>(size), 1);
    PutLE(ico, 0, 1);  // no palette
    PutLE(ico, 0, 1);
    PutLE(ico, 1, 2);   // planes
    PutLE(ico, 32, 2);  // bits per pixel
    PutLE(ico, static_cast<uint32_t>(images[i].size()), 4);
    PutLE(ico, offset, 4);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) ico += image;
  return WriteFile(folder + "/mainicon.ico", ico) ? 0 : 1;
}
