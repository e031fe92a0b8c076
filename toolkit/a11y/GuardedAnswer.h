// Screen readers call the accessibility objects from GTK+'s C code, where no
// error may pass. Each answer that reads the grid runs as an event delivery:
// an error is reported like any other, and the reader gets the fallback.
#pragma once

#include "toolkit/EventDelivery.h"
#include "toolkit/a11y/GridWidgetParts.h"

// `work(grid)`, or `fallback` when there is no grid (it went away, or the
// object no longer stands for a place in it) or the work failed.
template <class T, class Work>
T GuardedAnswer(GridWidgetParts* grid, T fallback, Work&& work) {
  if (grid == nullptr) return fallback;
  T result = fallback;
  DeliverEvent(&grid->Control(), [&] { result = work(*grid); });
  return result;
}
