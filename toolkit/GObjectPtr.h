// Owns one reference to a GObject (a pixbuf, a pango layout, a loader): the
// reference is dropped when the owner goes, on every way out.
#pragma once

#include <glib-object.h>

#include <memory>

struct GObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A new owner of a reference taken now, for objects whose reference
// belongs to someone else; nullptr stays empty.
template <typename T>
GObjectPtr<T> TakeReference(T* object) {
  if (object != nullptr) g_object_ref(object);
  return GObjectPtr<T>(object);
}
