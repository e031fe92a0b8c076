// Told by the grid logic what changed. The widget and anything that mirrors
// the grid (such as its accessible table) register themselves with
// GridController::AddClient and remove themselves before they go. Each
// method does nothing unless overridden.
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
