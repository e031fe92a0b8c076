// A grid's logic wired to a real data set through a data source, as the
// widget wires it, with fixed metrics: 12-pixel indicator, 20-pixel rows and
// title, and a cell area showing `visible_rows` whole rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/DataSource.h"
#include "grid/GridController.h"
#include "grid/GridDataLink.h"
#include "tests/dataset/memory_data_set.h"
#include "tests/grid/fixed_measurer.h"

constexpr int kRow = 20;

inline ValueColumn Integers(int64_t count, int64_t first = 1) {
  ValueColumn column(StorageKind::Integer);
  for (int64_t i = 0; i < count; ++i) column.AppendInteger(first + i);
  return column;
}

inline ValueColumn Texts(const std::vector<std::string>& values) {
  ValueColumn column(StorageKind::Text);
  for (const std::string& v : values) column.AppendText(v);
  return column;
}

inline ValueColumn Booleans(int64_t count) {
  ValueColumn column(StorageKind::Boolean);
  for (int64_t i = 0; i < count; ++i) column.AppendBoolean(i % 2 == 0);
  return column;
}

class GridFixture : public ::testing::Test {
 protected:
  // Counts the grid's news into the fixture.
  struct Counter : GridClient {
    explicit Counter(GridFixture& f) : fixture(f) {}
    void ViewChanged() override { ++fixture.view_changes; }
    void CurrentCellChanged() override { ++fixture.cell_moves; }
    void Opened() override { ++fixture.opened; }
    void Closed() override { ++fixture.closed; }
    void EditorChanged() override { ++fixture.editor_changes; }
    GridFixture& fixture;
  };

  GridFixture() : measurer(8, 16), grid(&measurer), link(grid) {
    GridMetrics metrics;
    metrics.indicator_width = 12;
    metrics.row_height = kRow;
    metrics.title_height = kRow;
    grid.SetMetrics(metrics);
    source.SetDataSet(&data);
    link.SetDataSource(&source);
    grid.AddClient(&counter);
  }
  ~GridFixture() override {
    grid.RemoveClient(&counter);
    link.SetDataSource(nullptr);
  }

  // `count` records with the fields id (integer), name (text, display
  // width 10), ok (boolean) and note (text, read-only).
  void OpenRecords(int64_t count, int visible_rows = 5, int width = 600) {
    std::vector<std::string> names, notes;
    for (int64_t i = 0; i < count; ++i) {
      names.push_back("part" + std::to_string(i + 1));
      notes.push_back("note" + std::to_string(i + 1));
    }
    data.AddColumn("id", ftInteger, Integers(count));
    data.AddColumn("name", ftString, Texts(names));
    data.AddColumn("ok", ftBoolean, Booleans(count));
    data.AddColumn("note", ftString, Texts(notes));
    data.on_open = [this] {
      data.Fields()[1]->SetDisplayWidth(10);
      data.Fields()[3]->SetDisplayWidth(10);
      data.Fields()[3]->SetReadOnly(true);
    };
    grid.SetSize(width, kRow + visible_rows * kRow);
    data.Open();
  }

  // Record index and column, as a pair for compact expectations.
  std::pair<int64_t, int> Cell() const { return {grid.CurrentRecord(), grid.CurrentColumn()}; }

  // Centre of a data cell / title / indicator cell in area coordinates.
  std::pair<int, int> CellPoint(int row, int column) const {
    const GridGeometry g = grid.Geometry();
    return {static_cast<int>(g.ColumnX(column)) + g.ColumnWidth(column) / 2,
            g.RowTop(row) + kRow / 2};
  }
  void Click(int row, int column, MouseButton button = MouseButton::Left) {
    const auto [x, y] = CellPoint(row, column);
    grid.MousePress(x, y, button);
    grid.MouseRelease(x, y, button);
  }

  FixedMeasurer measurer;
  MemoryDataSet data;
  TDataSource source{nullptr};
  GridController grid;
  GridDataLink link;
  int view_changes = 0;
  int cell_moves = 0;
  int opened = 0;
  int closed = 0;
  int editor_changes = 0;
  Counter counter{*this};
};
