// The read-only query: runs its SQL on a connection, reads the whole result
// into memory inside Open, and offers it as typed, flagged fields of the
// data-set model. It never writes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ResultSetMetadata.h"
#include "data/SqliteStatement.h"
#include "data/ZConnection.h"
#include "dataset/DataSet.h"
#include "dataset/ValueColumn.h"

class TZReadOnlyQuery : public TDataSet, private TZConnectionClient {
 public:
  explicit TZReadOnlyQuery(TComponent* owner);
  // Closes first, which finalizes the engine statement.
  ~TZReadOnlyQuery() override;

  const char* ClassName() const noexcept override { return "TZReadOnlyQuery"; }

  // The settings the stored description sets. Changing the connection or
  // the SQL closes the query and drops its statement object.
  TZConnection* Connection() const { return connection_; }
  void SetConnection(TZConnection* connection);
  // The lines of the statement; they reach the engine joined by line feeds.
  const std::vector<std::string>& SQL() const { return sql_; }
  void SetSQL(std::vector<std::string> lines);
  std::string SQLText() const;

  // The stored description writes "Params = <>", and the class registry
  // takes no item there: the statement has no parameters, so this list is
  // always empty.
  const std::vector<std::string>& Params() const;

  bool CanModify() const override { return false; }

  // Where Open learns, as it begins, how many bytes of memory the system
  // can still give (the default reads /proc/meminfo; nullopt: no limit). A
  // result that would hold more fails the open with EOutOfMemory instead
  // of being read until the kernel kills the program. Tests put a small
  // figure here.
  using MemorySource = std::function<std::optional<uint64_t>()>;
  void SetAvailableMemorySource(MemorySource source) { available_memory_ = std::move(source); }

  // True while the statement object made at the first open exists: from
  // then until the connection disconnects or the SQL or connection change.
  bool Prepared() const { return prepared_; }

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  int64_t InternalRecordCount() const override;

 private:
  void ConnectionClosing() noexcept override;
  void ConnectionDestroyed() noexcept override;

  // The open proper; InternalOpen turns an allocation failure into the
  // out-of-memory error.
  void OpenResult();
  // Drops the statement object (the engine statement goes at close).
  void Unprepare();
  // Defines every field from the result's matched columns, then makes them
  // bound to values_.
  void MakeFields(TZSQLiteResultSetMetadata& metadata);

  TZConnection* connection_ = nullptr;
  std::vector<std::string> sql_;

  MemorySource available_memory_;
  bool prepared_ = false;
  // The open result: its engine statement and its values.
  SqliteStatement statement_;
  std::vector<ValueColumn> values_;
};
