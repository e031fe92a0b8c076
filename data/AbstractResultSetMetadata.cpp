#include "data/AbstractResultSetMetadata.h"

#include "core/Exceptions.h"

TZAbstractResultSetMetadata::TZAbstractResultSetMetadata(std::vector<ColumnInfo> columns)
    : columns_(std::move(columns)) {}

const ColumnInfo& TZAbstractResultSetMetadata::At(int column) const {
  if (column < 1 || column > GetColumnCount())
    throw Exception("Column index out of range: " + std::to_string(column));
  return columns_[column - 1];
}

const ColumnInfo& TZAbstractResultSetMetadata::Loaded(int column) {
  const ColumnInfo& checked = At(column);
  if (loaded_) return checked;
  std::vector<ColumnInfo> loading = columns_;
  LoadColumns(loading);
  columns_ = std::move(loading);
  loaded_ = true;
  return columns_[column - 1];
}
