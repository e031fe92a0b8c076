#include "grid/InPlaceEditor.h"

#include <utility>

#include "grid/TextPlacement.h"

bool InPlaceEditor::OpensOn(const GridColumn& column, const CellContent& cell) {
  // A check box has no text to show, nor the blank row of a set without
  // records; a read-only column opens nothing. The text that takes a check
  // box's place opens as any text does.
  return !column.read_only && cell.kind == CellContent::Kind::Text;
}

EditorKeyAction InPlaceEditor::ActionOf(GridKey key, KeyModifiers modifiers) {
  switch (key) {
    case GridKey::Escape:
      return EditorKeyAction::Close;
    case GridKey::Enter:
      // At the grid's last cell it only closes.
      return EditorKeyAction::CloseAndMoveOn;
    case GridKey::Tab:
    case GridKey::Up:
    case GridKey::Down:
    case GridKey::PageUp:
    case GridKey::PageDown:
      return EditorKeyAction::CloseAndMove;
    case GridKey::Home:
    case GridKey::End:
      // Without Ctrl, the editor's own caret movement.
      return modifiers.ctrl ? EditorKeyAction::CloseAndMove : EditorKeyAction::PassOn;
    case GridKey::Left:
    case GridKey::Right:
    case GridKey::Other:
      return EditorKeyAction::PassOn;
    // Every typed character, Backspace, Delete, Insert, Space and the
    // clipboard keys are refused.
    case GridKey::F2:
    case GridKey::Insert:
    case GridKey::Delete:
    case GridKey::Space:
    case GridKey::Backspace:
    case GridKey::Character:
      return EditorKeyAction::Refuse;
  }
  return EditorKeyAction::Refuse;
}

void InPlaceEditor::Open(const CellContent& cell, EditorSelection selection, int cell_width,
                         const TextMeasurer* measurer) {
  open_ = true;
  select_all_ = selection == EditorSelection::AllText;
  text_ = cell.text;
  alignment_ = cell.alignment;
  fits_ = measurer == nullptr || ::TextFits(measurer->TextWidth(text_), cell_width);
}

bool InPlaceEditor::Close() {
  if (!open_) return false;
  open_ = false;
  select_all_ = false;
  fits_ = true;
  alignment_ = taLeftJustify;
  text_.clear();
  return true;
}
