// Test fixtures: a data set over value columns the test fills in, and a
// data link that records what it is told.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dataset/DataSet.h"
#include "dataset/DataSource.h"
#include "dataset/ValueColumn.h"

class MemoryDataSet : public TDataSet {
 public:
  explicit MemoryDataSet(TComponent* owner = nullptr, std::string name = "MemoryDataSet1")
      : TDataSet(owner) {
    SetName(std::move(name));
  }
  ~MemoryDataSet() override { Close(); }

  // A column of the result; all columns should have the same length.
  void AddColumn(std::string name, TFieldType type, ValueColumn values) {
    columns_.push_back({std::move(name), type, std::move(values)});
  }
  // `count` records of one whole-number field "id" holding 1..count.
  void FillIds(int64_t count) {
    ValueColumn ids(StorageKind::Integer);
    for (int64_t i = 1; i <= count; ++i) ids.AppendInteger(i);
    AddColumn("id", ftInteger, std::move(ids));
  }

  // What the query does when its records change while open.
  void SignalChanged() { SendEvent(TDataEvent::Changed); }

  // Runs inside InternalOpen after the fields are made; may throw.
  std::function<void()> on_open;
  int open_calls = 0;
  int close_calls = 0;

 protected:
  void InternalOpen() override {
    ++open_calls;
    for (Column& column : columns_) AddField(column.name, column.type).Bind(&column.values);
    if (on_open) on_open();
  }
  void InternalClose() override { ++close_calls; }
  int64_t InternalRecordCount() const override {
    return columns_.empty() ? 0 : static_cast<int64_t>(columns_.front().values.Size());
  }

 private:
  struct Column {
    std::string name;
    TFieldType type;
    ValueColumn values;
  };
  std::deque<Column> columns_;  // stable addresses: fields point into it
};

class RecordingLink : public TDataLink {
 public:
  void DataEvent(TDataSource* source, TDataEvent event) override {
    sources.push_back(source);
    events.push_back(event);
    if (on_event) on_event(event);
  }
  void DataSourceRemoved(TDataSource* source) override { removed_sources.push_back(source); }
  std::vector<TDataSource*> sources;
  std::vector<TDataEvent> events;
  std::vector<TDataSource*> removed_sources;  // each source that told it is gone
  std::function<void(TDataEvent)> on_event;
};

inline const char* EventName(TDataEvent event) {
  switch (event) {
    case TDataEvent::Opened:
      return "Opened";
    case TDataEvent::Closed:
      return "Closed";
    case TDataEvent::Scrolled:
      return "Scrolled";
    case TDataEvent::Changed:
      return "Changed";
  }
  return "?";
}

inline std::vector<std::string> EventNames(const std::vector<TDataEvent>& events) {
  std::vector<std::string> names;
  for (TDataEvent event : events) names.emplace_back(EventName(event));
  return names;
}
