// The grid's in-place editor: opened on the current cell, it shows the
// cell's text and refuses every change, since the grid never edits. This
// part holds what the editor shows while open and says what each key does
// to it; the grid logic (GridController) opens and closes it, moves the
// current cell, and tells its clients.
#pragma once

#include <cstdint>
#include <string>

#include "grid/CellContent.h"
#include "grid/GridColumn.h"
#include "grid/GridInput.h"
#include "grid/TextMeasurer.h"

// What an in-place editor that opens selects: nothing but the caret (Enter,
// F2), or all of its text (a click on the current cell).
enum class EditorSelection { Caret, AllText };

// What a key pressed while the editor is open does.
enum class EditorKeyAction {
  Close,           // closes; the current cell stays
  CloseAndMoveOn,  // closes and moves on as Tab does
  CloseAndMove,    // closes, then the key moves in the grid as without the editor
  PassOn,          // left to the editor's own caret movement
  Refuse,          // a change: taken and dropped
};

class InPlaceEditor {
 public:
  // Whether the editor opens on `cell` (DataContent), of `column`.
  static bool OpensOn(const GridColumn& column, const CellContent& cell);
  static EditorKeyAction ActionOf(GridKey key, KeyModifiers modifiers);

  bool IsOpen() const { return open_; }
  const std::string& Text() const { return text_; }
  bool SelectsAll() const { return select_all_; }
  // Whether the text fits its cell as the cell shows it (see
  // GridController::EditorTextFits).
  bool TextFits() const { return fits_; }
  // Where the text stands: as in its cell while it fits, else from the left.
  TAlignment Alignment() const { return fits_ ? alignment_ : taLeftJustify; }

  // Opens on the text of `cell`, `cell_width` wide, measured by `measurer`
  // (null, without a drawing surface: taken as fitting).
  void Open(const CellContent& cell, EditorSelection selection, int cell_width,
            const TextMeasurer* measurer);
  // Closes; false when it was not open.
  bool Close();

 private:
  bool open_ = false;
  bool select_all_ = false;
  bool fits_ = true;
  TAlignment alignment_ = taLeftJustify;
  std::string text_;
};
