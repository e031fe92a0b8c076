// What stands behind the grid's accessible table object (AccessibleTable):
// it hears the grid's news while the grid is there, tells screen readers
// what changed through the signals of the table object, and answers the
// table object's questions and its cells' (CellHost). The table object's
// type and its ATK interfaces are in AccessibleTable.cpp and ask this
// class, which defines no type of its own.
//
// What readers hear and when: each piece of the grid's news is compared
// with what readers were last told (columns and rows, scrolling, focus,
// the current cell, the editor), and only the difference is told.
#pragma once

#include <atk/atk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridClient.h"
#include "toolkit/a11y/CellCache.h"
#include "toolkit/a11y/CellHost.h"
#include "toolkit/a11y/GridWidgetParts.h"

class GridController;
class TField;

class TableReporter final : public GridClient, public CellHost {
 public:
  // `object` is the table object this reporter stands behind.
  explicit TableReporter(AtkObject* object) : object_(object) {}
  TableReporter(const TableReporter&) = delete;
  TableReporter& operator=(const TableReporter&) = delete;
  ~TableReporter();

  // Starts from what `grid` shows now, without news about it, and hears its
  // news from then on.
  void Attach(GridWidgetParts& grid);
  // The grid goes away: hears nothing more, cuts off every cell, and the
  // table object says it is defunct.
  void Detach();

  // [Counts, cells and the cache]
  int ColumnCount() const;
  int RowCount() const;
  bool EditorShown() const;
  // Headers and cells, without the editor.
  int CellChildren() const;
  CellKey CurrentCell() const;
  bool InTable(int row, int column) const;
  // The cell or header at `key` (a new reference); null outside the table.
  AtkObject* RefCell(CellKey key);
  // The description of `column` handed out to readers; null when none.
  const char* ColumnDescription(int column) const;

  // [For the cells]
  GridWidgetParts* TableGrid() const override { return grid_; }
  int TableRows() const override { return RowCount(); }
  int TableColumns() const override { return ColumnCount(); }
  AtkObject* RefColumnHeader(int column) override;
  void ForgetCell(AtkObject* cell) override;

 private:
  // [News] from the grid; each tells readers what they need to hear.
  void ViewChanged() override;
  void CurrentCellChanged() override;
  void Opened() override { ModelChanged(); }
  void Closed() override { ModelChanged(); }
  void FocusGained() override;
  void EditorChanged() override;
  void ModelChanged();

  // Cuts every cell off the table: readers must ask again.
  void DropCells() { cells_.Drop(); }
  std::vector<const TField*> ColumnOrder() const;
  std::string Title(int column) const;
  void NotifyCell(CellKey key, AtkStateType type, bool on);
  void ColumnsChanged(std::vector<const TField*> order);
  void RowsChanged(int rows);
  void SyncShape();
  void SyncScrolling(const GridController& grid);
  void SyncFocus(const GridController& grid);
  void Sync();

  AtkObject* const object_;  // the table object this state belongs to
  GridWidgetParts* grid_ = nullptr;
  CellCache cells_;                  // headers and cells handed out
  std::vector<std::string> titles_;  // the column descriptions handed out

  // What readers were last told.
  std::vector<const TField*> order_;  // the columns' fields in screen order
  int rows_ = 0;
  int64_t top_ = 0;
  int64_t h_offset_ = 0;
  bool focused_ = false;
  CellKey active_;  // the current cell, kNoCell when there is none
  bool editor_open_ = false;
};
