// Answers questions about the columns of one result, by column number
// counted from 1. Questions about the result itself are answered from the
// column information as it stands; questions about the table behind a
// column are answered once the column information is loaded, in the one
// step that loads it (Load).
#pragma once

#include <string>
#include <vector>

#include "data/ColumnInfo.h"

class TZAbstractResultSetMetadata {
 public:
  explicit TZAbstractResultSetMetadata(std::vector<ColumnInfo> columns);
  virtual ~TZAbstractResultSetMetadata() = default;

  // Without loading.
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  std::string GetColumnLabel(int column) const { return At(column).label; }
  int GetSize(int column) const { return At(column).size; }
  int GetScale(int column) const { return At(column).scale; }
  TZSQLType GetColumnType(int column) const { return At(column).declared_kind; }
  std::string GetColumnTypeName(int column) const { return SqlTypeName(At(column).declared_kind); }
  // The whole column information in its current state.
  ColumnInfo GetColumnInfo(int column) const { return At(column); }

  // Answered from the loaded column information; asked before Load, each is
  // an Exception. Answers are copies, since a load replaces the column
  // information.
  bool IsAutoIncrement(int column) const { return Loaded(column).auto_increment; }
  virtual TZColumnNullableType IsNullable(int column) const { return Loaded(column).nullable; }
  std::string GetColumnName(int column) const { return Loaded(column).column_name; }
  std::string GetTableName(int column) const { return Loaded(column).table; }
  bool IsReadOnly(int column) const { return Loaded(column).read_only; }
  bool IsWritable(int column) const { return Loaded(column).writable; }

  // Loads the column information, unless done; the questions above then
  // answer from it. A load that throws counts as not done: the error
  // propagates and the next Load tries again.
  void Load();
  bool IsLoaded() const { return loaded_; }

 protected:
  // Completes the column information; works on a copy, which replaces the
  // current state only when it returns normally.
  virtual void LoadColumns(std::vector<ColumnInfo>& columns) = 0;

  // The column's loaded information; Exception for a column number out of
  // range, or before Load.
  const ColumnInfo& Loaded(int column) const;

 private:
  // The column numbered from 1; Exception when there is no such column.
  const ColumnInfo& At(int column) const;

  std::vector<ColumnInfo> columns_;
  bool loaded_ = false;
};
