// Column information of one result of the SQLite driver: the flags of each
// column come from matching the statement's select list against the
// descriptions of the tables it reads.
#pragma once

#include <string>
#include <vector>

#include "data/AbstractResultSetMetadata.h"
#include "data/ColumnMatching.h"

class TZSQLiteResultSetMetadata : public TZAbstractResultSetMetadata {
 public:
  // `describe` answers a table's description (the query asks its
  // connection, which reads each table's once and keeps it).
  TZSQLiteResultSetMetadata(std::vector<ColumnInfo> columns, std::string sql,
                            TableDescriptionProvider describe);

  // An auto-increment column always reads as nullable: the engine fills it
  // when it is left NULL.
  TZColumnNullableType IsNullable(int column) const override;

 protected:
  void LoadColumns(std::vector<ColumnInfo>& columns) override;

 private:
  std::string sql_;
  TableDescriptionProvider describe_;
};
