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

enum TZDatasetOption {
  doOemTranslate,
  doCalcDefaults,
  doAlwaysDetailResync,
  doSmartOpen,
  doPreferPrepared,
  doDontSortOnPost,
};

class TZReadOnlyQuery : public TDataSet, private TZConnectionClient {
 public:
  explicit TZReadOnlyQuery(TComponent* owner);
  // Closes first, which finalizes the engine statement.
  ~TZReadOnlyQuery() override;

  const char* ClassName() const noexcept override { return "TZReadOnlyQuery"; }

  // Changing the connection or the SQL closes the query and drops its
  // statement object.
  TZConnection* Connection() const { return connection_; }
  void SetConnection(TZConnection* connection);
  // The lines of the statement; they reach the engine joined by line feeds.
  const std::vector<std::string>& SQL() const { return sql_; }
  void SetSQL(std::vector<std::string> lines);
  std::string SQLText() const;

  // Settings kept for the window description; with their defaults they ask
  // for nothing more than the plain query (no parameters, no master-detail
  // link, no sorting, no filter).
  const std::vector<std::string>& Params() const { return params_; }
  void SetParams(std::vector<std::string> v) { params_ = std::move(v); }
  bool ParamCheck() const { return param_check_; }
  void SetParamCheck(bool v) { param_check_ = v; }
  const std::vector<TZDatasetOption>& Options() const { return options_; }
  void SetOptions(std::vector<TZDatasetOption> v) { options_ = std::move(v); }
  // 0: all rows when the number of records is asked for.
  int FetchRow() const { return fetch_row_; }
  void SetFetchRow(int v) { fetch_row_ = v; }
  bool IsUniDirectional() const { return false; }
  const std::vector<std::string>& Properties() const { return properties_; }
  void SetProperties(std::vector<std::string> v) { properties_ = std::move(v); }
  const std::string& MasterFields() const { return master_fields_; }
  void SetMasterFields(std::string v) { master_fields_ = std::move(v); }
  const std::string& LinkedFields() const { return linked_fields_; }
  void SetLinkedFields(std::string v) { linked_fields_ = std::move(v); }
  const std::string& IndexFieldNames() const { return index_field_names_; }
  void SetIndexFieldNames(std::string v) { index_field_names_ = std::move(v); }
  const std::string& SortedFields() const { return sorted_fields_; }
  void SetSortedFields(std::string v) { sorted_fields_ = std::move(v); }
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string v) { filter_ = std::move(v); }
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool v) { filtered_ = v; }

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
  std::vector<std::string> params_;
  bool param_check_ = true;
  std::vector<TZDatasetOption> options_ = {doCalcDefaults};
  int fetch_row_ = 0;
  std::vector<std::string> properties_;
  std::string master_fields_, linked_fields_, index_field_names_, sorted_fields_, filter_;
  bool filtered_ = false;

  MemorySource available_memory_;
  bool prepared_ = false;
  // The open result: its engine statement and its values.
  SqliteStatement statement_;
  std::vector<ValueColumn> values_;
};
