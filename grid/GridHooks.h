// Callbacks through which the grid logic tells its widget (and anything that
// mirrors the grid, such as an accessibility object) what changed. Any of
// them may be left empty.
#pragma once

#include <functional>

struct GridHooks {
  // Something visible changed: cells, layout or scroll bars.
  std::function<void()> view_changed;
  // The current cell (record or column) moved.
  std::function<void()> current_cell_changed;
  // The grid started showing an open data set / went back to the empty grid.
  std::function<void()> opened;
  std::function<void()> closed;
  // The grid received the keyboard focus.
  std::function<void()> focus_gained;
  // The in-place editor opened or closed.
  std::function<void()> editor_changed;
};
