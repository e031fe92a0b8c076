// What each key does in the grid while the in-place editor is closed;
// InPlaceEditor::ActionOf says what keys do while it is open. The grid
// logic (GridController::KeyPress) carries the command out.
#pragma once

#include "grid/GridInput.h"

enum class GridCommand {
  Ignore,          // taken, and nothing happens: the grid never edits
  PassOn,          // left to the window's focus handling
  Step,            // a move through the records, as the vertical scroll bar's
  PreviousColumn,  // Left
  NextColumn,      // Right
  FirstColumn,     // Home
  LastColumn,      // End
  NextCell,        // Tab: the next column, then the next row's first
  PreviousCell,    // Shift+Tab
  OpenEditor,      // Enter, F2
};

struct GridKeyCommand {
  GridCommand command = GridCommand::Ignore;
  ScrollAction step = ScrollAction::LineDown;  // for Step
};

GridKeyCommand CommandOfKey(GridKey key, KeyModifiers modifiers);
