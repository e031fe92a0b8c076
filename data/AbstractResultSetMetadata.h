// Answers questions about the columns of one result, by column number
// counted from 1. Questions about the result itself are answered from the
// column information as it stands; questions about the table behind a
// column first load the column information once (LoadColumns).
#pragma once

#include <optional>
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
  TZSQLType GetColumnType(int column) const { return At(column).kind; }
  std::string GetColumnTypeName(int column) const { return SqlTypeName(At(column).kind); }
  // The whole column information in its current state.
  ColumnInfo GetColumnInfo(int column) const { return At(column); }

  // Each loads the column information on first use. A load that throws
  // counts as not done: the error propagates and the next question retries.
  // Answers are copies, since a load replaces the column information.
  bool IsAutoIncrement(int column) { return Loaded(column).auto_increment; }
  bool IsCaseSensitive(int column) { return Loaded(column).case_sensitive; }
  bool IsSearchable(int column) { return Loaded(column).searchable; }
  virtual TZColumnNullableType IsNullable(int column) { return Loaded(column).nullable; }
  std::string GetColumnName(int column) { return Loaded(column).column_name; }
  std::string GetSchemaName(int column) { return Loaded(column).schema; }
  std::string GetCatalogName(int column) { return Loaded(column).catalog; }
  std::string GetTableName(int column) { return Loaded(column).table; }
  bool IsReadOnly(int column) { return Loaded(column).read_only; }
  bool IsWritable(int column) { return Loaded(column).writable; }
  bool IsDefinitelyWritable(int column) { return Loaded(column).definitely_writable; }
  std::optional<std::string> GetDefaultValue(int column) { return Loaded(column).default_value; }
  bool HasDefaultValue(int column) { return Loaded(column).default_value.has_value(); }

  // Loads the column information now, unless done; the questions above
  // then reuse it. A load that throws counts as not done.
  void Load();
  bool IsLoaded() const { return loaded_; }

 protected:
  // Completes the column information; works on a copy, which replaces the
  // current state only when it returns normally.
  virtual void LoadColumns(std::vector<ColumnInfo>& columns) = 0;

  const ColumnInfo& Loaded(int column);

 private:
  // The column numbered from 1; Exception when there is no such column.
  const ColumnInfo& At(int column) const;

  std::vector<ColumnInfo> columns_;
  bool loaded_ = false;
};
