/*
 * Keeps the grid registered with at most one data source and passes that source's events on to the
 * controller. Opened counts only when the set is there and active; otherwise the grid is emptied.
 */
#include "grid/GridDataLink.h"

GridDataLink::~GridDataLink() {
  if (source_ != nullptr) source_->RemoveLink(this);
}

void GridDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_ != nullptr) source_->RemoveLink(this);
  source_ = source;
  if (source_ != nullptr) source_->AddLink(this);
  // A newly linked set may have been open for long, so its state is read here instead of waiting
  // for an Opened event.
  TDataSet* dataset = source_ != nullptr ? source_->DataSet() : nullptr;
  if (dataset != nullptr && dataset->Active())
    controller_.DataOpened(*dataset);
  else
    controller_.DataClosed();
}

void GridDataLink::DataSourceRemoved(TDataSource* source) {
  if (source != source_) return;
  // Cleared first, so the destructor does not call a source that is gone.
  source_ = nullptr;
  controller_.DataClosed();
}

void GridDataLink::DataEvent(TDataSource* source, TDataEvent event) {
  if (source != source_) return;
  switch (event) {
    case TDataEvent::Opened: {
      TDataSet* dataset = source->DataSet();
      if (dataset != nullptr && dataset->Active())
        controller_.DataOpened(*dataset);
      else
        controller_.DataClosed();
      break;
    }
    case TDataEvent::Closed:
      controller_.DataClosed();
      break;
    case TDataEvent::Scrolled:
      controller_.DataScrolled();
      break;
    case TDataEvent::Changed:
      controller_.DataChanged();
      break;
  }
}
