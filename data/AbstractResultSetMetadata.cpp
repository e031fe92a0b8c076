/*
 * Keeps one vector of column information behind two checks: At tests the column number, and Loaded
 * also requires that Load has completed.
 */
#include "data/AbstractResultSetMetadata.h"

#include "core/Exceptions.h"

TZAbstractResultSetMetadata::TZAbstractResultSetMetadata(std::vector<ColumnInfo> columns)
    : columns_(std::move(columns)) {}

const ColumnInfo& TZAbstractResultSetMetadata::At(int column) const {
  if (column < 1 || column > GetColumnCount())
    throw Exception("Column index out of range: " + std::to_string(column));
  return columns_[column - 1];
}

void TZAbstractResultSetMetadata::Load() {
  if (loaded_) return;
  std::vector<ColumnInfo> loading = columns_;
  LoadColumns(loading);
  columns_ = std::move(loading);
  loaded_ = true;
}

const ColumnInfo& TZAbstractResultSetMetadata::Loaded(int column) const {
  // The number is tested first, so a wrong column number is reported as such even before Load.
  const ColumnInfo& info = At(column);
  if (!loaded_) throw Exception("Column information is not loaded.");
  return info;
}
