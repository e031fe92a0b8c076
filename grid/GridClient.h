// Told by the grid logic what changed. The widget and anything that mirrors
// the grid (such as its accessible table) register themselves with
// GridController::AddClient and remove themselves before they go. Each
// method does nothing unless overridden.
//
// There is no news that the logic itself goes: it is a member of the grid
// widget and goes with it, and the widget, before that, removes itself and
// cuts off the accessible table (through its screen-reader link), which
// removes itself too. No client is left to tell. (The rule at the top of
// core/Component.h.)
#pragma once

class GridClient {
 public:
  // Something visible changed: cells, layout or scroll bars.
  virtual void ViewChanged() {}
  // The current cell (record or column) moved.
  virtual void CurrentCellChanged() {}
  // The grid started showing an open data set / went back to the empty grid.
  virtual void Opened() {}
  virtual void Closed() {}
  // The grid received the keyboard focus.
  virtual void FocusGained() {}
  // The in-place editor opened or closed.
  virtual void EditorChanged() {}

 protected:
  ~GridClient() = default;
};
