// The grid's behaviour without any toolkit: which columns and rows it shows,
// what each cell holds, the current cell, and how keys, clicks, the wheel
// and the scroll bars move through the data set. It never asks the data set
// to edit; the in-place editor it opens only shows a cell's text.
//
// Rows are counted from the top row shown (row 0 is the first data row
// under the titles); records are 0-based indexes into the data set; columns
// are screen positions.
//
// Call flow:
//   widget event -> KeyPress / MousePress / Wheel / VerticalScroll ...
//     (one GridNews::Action: its news wait for its end)
//     -> TakeStep / MoveBy -> TDataSet::MoveBy / First / Last
//     -> the set reports Scrolled -> DataScrolled -> keep the current record
//        in view
//   end of the action -> clients: one ViewChanged, and one
//   CurrentCellChanged when the current cell moved
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grid/CellContent.h"
#include "grid/ColumnDrag.h"
#include "grid/GridClient.h"
#include "grid/GridColumns.h"
#include "grid/GridGeometry.h"
#include "grid/GridInput.h"
#include "grid/GridNews.h"
#include "grid/GridRepaint.h"
#include "grid/InPlaceEditor.h"
#include "grid/TextMeasurer.h"

class TDataSet;

class GridController {
 public:
  // `measurer` (may be null: no drawing surface) must outlive the controller.
  explicit GridController(const TextMeasurer* measurer = nullptr);
  GridController(const GridController&) = delete;
  GridController& operator=(const GridController&) = delete;

  // [Settings]
  // Measures in the grid's font from now on (null: no drawing surface).
  void SetMeasurer(const TextMeasurer* measurer);
  void SetMetrics(const GridMetrics& metrics);
  const GridMetrics& Metrics() const { return metrics_; }
  // Size of the cell area, scroll bars excluded.
  void SetSize(int width, int height);
  // The grid's own ReadOnly: makes every column read-only from the next open.
  void SetReadOnly(bool read_only) {
    column_access_ = read_only ? ColumnAccess::ReadOnly : ColumnAccess::AsTheField;
  }
  bool ReadOnly() const { return column_access_ == ColumnAccess::ReadOnly; }

  // [Clients] are told what changed, in the order they were added. They
  // may be added and removed at any time, also while news is being
  // delivered; a client removed meanwhile hears nothing more. A client must
  // remove itself before it goes, and before the controller goes: the
  // controller tells nothing of its own end (GridClient.h says why).
  void AddClient(GridClient* client) { news_.AddClient(client); }
  void RemoveClient(GridClient* client) { news_.RemoveClient(client); }

  // [Data events] as the data source reports them.
  void DataOpened(TDataSet& dataset);
  void DataClosed();
  void DataScrolled();
  void DataChanged();

  // [State]
  TDataSet* DataSet() const { return dataset_; }
  // An open data set with at least one visible field; otherwise the grid is
  // the empty grid.
  bool Showing() const { return dataset_ != nullptr && !columns_.Empty(); }
  const GridColumns& Columns() const { return columns_; }
  GridGeometry Geometry() const;
  int64_t RecordCount() const;
  // -1 while not showing.
  int CurrentColumn() const { return Showing() ? current_column_ : -1; }
  // The current record, -1 when there is none.
  int64_t CurrentRecord() const;
  // The row of the current record (0 for the blank row of an empty set), -1
  // while not showing.
  int CurrentRow() const;
  int64_t TopRecord() const { return top_; }
  int64_t HOffset() const { return h_offset_; }
  // Data rows laid out, partly visible ones included; at least 1.
  int RowsShown() const;
  // The record a row shows, -1 for a blank row.
  int64_t RecordAtRow(int row) const;
  bool Focused() const { return focused_; }
  // What the cell area shows now, for telling what a change must draw again
  // (GridRepaint).
  GridPicture Picture() const;

  // [Content]
  CellContent TitleCell(int column) const;
  CellContent DataCell(int row, int column) const;
  // The cell of a record, by its 0-based index (blank when there is none).
  CellContent RecordCell(int64_t record, int column) const;
  // The display text of a record's cell ("" when there is none).
  std::string CellText(int64_t record, int column) const;
  bool IndicatorMarked(int row) const;
  bool IsCurrentCell(int row, int column) const;

  // [Keyboard] Keys for the grid, or for its editor while that is open.
  KeyResult KeyPress(GridKey key, KeyModifiers modifiers = {});
  void FocusChanged(bool focused);

  // [Mouse] in cell-area coordinates.
  void MousePress(int x, int y, MouseButton button);
  // With the left button up, a drag whose release went elsewhere (another
  // window took the pointer) ends here as if released.
  void MouseMotion(int x, int y, LeftButton left);
  void MouseRelease(int x, int y, MouseButton button);
  // Whether the pointer would grab a title border for resizing.
  bool OverTitleBorder(int x, int y) const;
  // Positive notches scroll down.
  void Wheel(int notches);
  // The horizontal wheel (or Shift with the vertical one): positive notches
  // scroll right, each by kWheelSteps arrow steps.
  void HorizontalWheel(int notches);
  // While a title is dragged to another place: the x of the boundary between
  // titles where its column will land; nothing while the drop would leave it
  // where it is.
  std::optional<int64_t> DropMarkerX() const;

  // [Scroll bars] The vertical bar stands for the position in the data set;
  // the horizontal one is in pixels, its arrows stepping kArrowChars average
  // characters and its trough the visible data width.
  static constexpr int kArrowChars = 4;
  static constexpr int kWheelSteps = 3;
  ScrollRange VerticalRange() const;
  ScrollRange HorizontalRange() const;
  // `value` is the thumb position for Track and Release.
  void VerticalScroll(ScrollAction action, int64_t value = 0);
  bool ThumbTracking() const { return thumb_tracking_; }
  void HorizontalScrollTo(int64_t offset);

  // [Editor] shows the current cell's text and refuses changes
  // (InPlaceEditor).
  bool EditorOpen() const { return editor_.IsOpen(); }
  const std::string& EditorText() const { return editor_.Text(); }
  // Opened by a click: the whole text starts selected.
  bool EditorSelectsAll() const { return editor_.SelectsAll(); }
  // Where the editor shows its text: as the cell shows it, so the column's
  // alignment while the text fits the cell and from the left when it does
  // not; then its start must show (the caret at the beginning).
  bool EditorTextFits() const { return editor_.TextFits(); }
  TAlignment EditorAlignment() const;
  void CloseEditor();

 private:
  // Opens the editor on the current cell when it opens there.
  void OpenEditor(EditorSelection selection);
  KeyResult HandleKey(GridKey key, KeyModifiers modifiers);
  KeyResult EditorKeyPress(GridKey key, KeyModifiers modifiers);
  // Tab and Shift+Tab: to the next or previous cell, row by row; at the
  // last or first cell shown they pass the key on.
  KeyResult TabForward();
  KeyResult TabBackward();
  // The moves through the records that the keys share with the vertical
  // scroll bar: LineUp, LineDown, PageUp, PageDown, Top or Bottom.
  void TakeStep(ScrollAction step);
  void MoveBy(int64_t distance);
  void SetColumn(int column, ColumnReveal reveal = ColumnReveal::Whole);
  void ClickCell(int row, int column);
  // The pointer moved to x with the left button held: a drag follows it.
  void FollowDrag(int x);
  // A dragged column lands; the current cell stays on its field.
  void MoveColumn(ColumnMove move);
  // Back to the first column and record at the top left, nothing dragged.
  void ResetView();
  void Layout();
  void KeepRecordVisible();
  void ClampHOffset();
  void EnsureColumnVisible(ColumnReveal reveal);
  // Something visible changed: told at once, or at the end of the user
  // action under way (GridNews).
  void Changed() { news_.Changed(); }

  const TextMeasurer* measurer_;
  GridMetrics metrics_;
  int width_ = 0;
  int height_ = 0;
  int char_width_ = 0;  // an average character in the grid's font
  ColumnAccess column_access_ = ColumnAccess::AsTheField;
  bool focused_ = false;
  // Counts changes of the data and of the font (GridPicture::content).
  uint64_t content_changes_ = 0;

  TDataSet* dataset_ = nullptr;
  GridColumns columns_;
  int current_column_ = 0;
  int64_t top_ = 0;
  int64_t h_offset_ = 0;

  bool thumb_tracking_ = false;
  int64_t thumb_value_ = 0;
  ColumnDrag drag_;
  InPlaceEditor editor_;

  GridNews news_;  // last: it reads the current cell through the members above
};
