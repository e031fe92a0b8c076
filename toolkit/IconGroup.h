// Reads an icon group (the .ico layout: a directory of images, each stored
// either as PNG or as a 32-bit BGRA bitmap with its mask) into pixbufs, and
// picks the image that best fits a wanted size.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>
#include <vector>

struct IconImage {
  int width = 0;
  int height = 0;
  GdkPixbuf* pixbuf = nullptr;  // owned by the IconGroup
};

class IconGroup {
 public:
  IconGroup() = default;
  // Throws Exception naming what is malformed.
  explicit IconGroup(std::string_view bytes);
  ~IconGroup();
  IconGroup(IconGroup&& other) noexcept : images_(std::move(other.images_)) {}
  IconGroup& operator=(IconGroup&& other) noexcept;
  IconGroup(const IconGroup&) = delete;
  IconGroup& operator=(const IconGroup&) = delete;

  const std::vector<IconImage>& Images() const { return images_; }
  bool Empty() const { return images_.empty(); }
  // The image of exactly `size`, else the smallest larger one, else the
  // largest; nullptr when there are none.
  const IconImage* BestFit(int size) const;

 private:
  void Clear();
  std::vector<IconImage> images_;
};
