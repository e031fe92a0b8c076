#include "data/ZReadOnlyQuery.h"

#include "core/DiagnosticLines.h"
#include "core/Exceptions.h"
#include "core/ProgramError.h"
#include "data/AvailableMemory.h"
#include "data/ExecutedStatement.h"
#include "data/FieldNaming.h"
#include "data/FieldSettings.h"

TZReadOnlyQuery::TZReadOnlyQuery(TComponent* owner)
    : TDataSet(owner), available_memory_(AvailableMemory) {}

TZReadOnlyQuery::~TZReadOnlyQuery() {
  // Its sources hear that it goes before it closes, as when it is freed
  // with delete.
  BeginDestroy();
  try {
    Close();
  } catch (...) {
    // Going away regardless; the statement is finalized below.
    LogDroppedError("a query closed as it went away");
  }
  statement_.Finalize();
  if (connection_ != nullptr) connection_->RemoveClient(this);
}

void TZReadOnlyQuery::SetConnection(TZConnection* connection) {
  if (connection == connection_) return;
  Close();
  Unprepare();
  if (connection_ != nullptr) connection_->RemoveClient(this);
  connection_ = connection;
  if (connection_ != nullptr) connection_->AddClient(this);
}

void TZReadOnlyQuery::SetSQL(std::vector<std::string> lines) {
  Close();
  Unprepare();
  sql_ = std::move(lines);
}

const std::vector<std::string>& TZReadOnlyQuery::Params() const {
  static const std::vector<std::string> kNone;
  return kNone;
}

std::string TZReadOnlyQuery::SQLText() const {
  std::string text;
  for (size_t i = 0; i < sql_.size(); ++i) {
    if (i > 0) text += '\n';
    text += sql_[i];
  }
  return text;
}

void TZReadOnlyQuery::Unprepare() {
  statement_.Finalize();
  prepared_ = false;
}

void TZReadOnlyQuery::InternalOpen() {
  // What was read is freed as the open unwinds, whichever way it fails.
  OutOfMemoryAsError([this] { OpenResult(); });
}

void TZReadOnlyQuery::OpenResult() {
  if (connection_ == nullptr)
    throw EDatabaseError(Name() + " : Database connection component is not assigned.");

  // Preparation: connect on demand; the statement object itself makes no
  // engine call.
  if (!prepared_) {
    connection_->Connect();
    prepared_ = true;
  }

  // Execution: the whole result, read before any field exists.
  const std::string sql = SQLText();
  const std::optional<uint64_t> available = available_memory_ ? available_memory_() : std::nullopt;
  std::optional<MemoryBudget> budget;
  if (available) budget.emplace(*available);
  ExecutedStatement result =
      ExecuteStatement(connection_->Api(), connection_->Handle(), sql, budget ? &*budget : nullptr);

  // Matching, then fields. On failure the values of this attempt go, and
  // the result's statement is finalized as it unwinds.
  try {
    values_ = std::move(result.values);
    // The statement analysis, each table's description (the connection's
    // kept copy, or read and kept) and the match of every column, once for
    // the whole result, before any field is made.
    TZSQLiteResultSetMetadata metadata(std::move(result.columns), sql,
                                       [this](const TZTableRef& table) -> const TableDescription& {
                                         return connection_->Describe(table);
                                       });
    metadata.Load();
    MakeFields(metadata);
  } catch (...) {
    ClearFields();
    values_.clear();
    throw;
  }
  statement_ = std::move(result.statement);
}

void TZReadOnlyQuery::MakeFields(TZSQLiteResultSetMetadata& metadata) {
  const int count = metadata.GetColumnCount();
  std::vector<std::string> labels;
  labels.reserve(count);
  for (int i = 1; i <= count; ++i) labels.push_back(metadata.GetColumnLabel(i));
  const std::vector<std::string> names = MakeFieldNames(labels);

  // Column by column, from the matched column information: kind and size,
  // then the flags.
  std::vector<FieldSettings> settings(count);
  for (int i = 1; i <= count; ++i) {
    // The field takes the kind its values were read with (ColumnInfo.h).
    ColumnInfo column = metadata.GetColumnInfo(i);
    column.read_only = metadata.IsReadOnly(i);
    column.writable = metadata.IsWritable(i);
    column.auto_increment = metadata.IsAutoIncrement(i);
    column.nullable = metadata.IsNullable(i);
    settings[i - 1] = FieldSettingsOf(column);
  }

  for (const FieldSettings& field : settings) CheckFieldSize(field.type, field.size);

  for (int i = 0; i < count; ++i) {
    const FieldSettings& s = settings[i];
    TField& field = AddField(names[i], s.type);
    field.SetSize(static_cast<int>(s.size));
    if (s.display_width) field.SetDisplayWidth(*s.display_width);
    if (s.precision) field.SetPrecision(*s.precision);
    field.SetReadOnly(s.read_only);
    field.SetRequired(s.required);
    field.Bind(&values_[i]);
  }
}

void TZReadOnlyQuery::InternalClose() {
  // The fields outlive this call briefly; they must not point at values
  // that are gone.
  for (const auto& field : Fields()) field->Bind(nullptr);
  statement_.Finalize();
  values_.clear();
}

int64_t TZReadOnlyQuery::InternalRecordCount() const {
  return values_.empty() ? 0 : static_cast<int64_t>(values_.front().Size());
}

void TZReadOnlyQuery::ConnectionClosing() noexcept {
  try {
    Close();
  } catch (...) {
    // Disconnecting goes on whatever the query says.
    LogDroppedError("a query closed as its connection disconnected");
  }
  Unprepare();
}

void TZReadOnlyQuery::ConnectionDestroyed() noexcept {
  // Closed already: the connection disconnected before it said so.
  connection_ = nullptr;
}
