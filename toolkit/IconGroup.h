// Reads an icon group (the .ico layout: a directory of images, each stored
// either as PNG or as a 32-bit BGRA bitmap with its mask) into pixbufs, and
// picks the image that best fits a wanted size.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>
#include <vector>

#include "toolkit/GObjectPtr.h"

struct IconImage {
  int width = 0;
  int height = 0;
  GObjectPtr<GdkPixbuf> pixbuf;
};

class IconGroup {
 public:
  IconGroup() = default;
  // Throws Exception naming what is malformed.
  explicit IconGroup(std::string_view bytes);

  const std::vector<IconImage>& Images() const { return images_; }
  bool Empty() const { return images_.empty(); }
  // The image of exactly `size`, else the smallest larger one, else the
  // largest; nullptr when there are none.
  const IconImage* BestFit(int size) const;

 private:
  std::vector<IconImage> images_;
};
