// Connects a grid's logic to a data source: registers with it and turns the
// data set's news into the controller's data events.
#pragma once

#include "dataset/DataSource.h"
#include "grid/GridController.h"

class GridDataLink : public TDataLink {
 public:
  explicit GridDataLink(GridController& controller) : controller_(controller) {}
  ~GridDataLink() override;
  GridDataLink(const GridDataLink&) = delete;
  GridDataLink& operator=(const GridDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  // Unlinks from the old source and shows the new one's set when it is open
  // (the empty grid otherwise). nullptr unlinks.
  void SetDataSource(TDataSource* source);
  void DataEvent(TDataSource* source, TDataEvent event) override;
  // Forgets the source without calling it, back to the empty grid.
  void DataSourceRemoved(TDataSource* source) override;

 private:
  GridController& controller_;
  TDataSource* source_ = nullptr;
};
