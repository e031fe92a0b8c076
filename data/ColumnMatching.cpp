#include "data/ColumnMatching.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The rows of one description by name, each index made at its first use:
// the first row of each exact name, and the first row of each name as
// upper-cased, so that every description name is upper-cased once per
// matching however many columns look it up.
class RowIndex {
 public:
  explicit RowIndex(const TableDescription& description) : description_(description) {}

  const TableDescription& Rows() const { return description_; }

  // The first row named exactly `name`, else the first whose name matches
  // it when both are upper-cased.
  const TableColumnRow* Find(const std::string& name, const NameUpperCaser& upper_case) {
    if (name.empty()) return nullptr;
    if (!exact_) {
      exact_.emplace();
      for (const TableColumnRow& row : description_)
        if (row.column_name) exact_->emplace(*row.column_name, &row);
    }
    if (auto found = exact_->find(name); found != exact_->end()) return found->second;
    if (!upper_) {
      upper_.emplace();
      for (const TableColumnRow& row : description_)
        if (row.column_name) upper_->emplace(upper_case(*row.column_name), &row);
    }
    auto found = upper_->find(upper_case(name));
    return found != upper_->end() ? found->second : nullptr;
  }

 private:
  const TableDescription& description_;
  // emplace keeps the first row of a name.
  std::optional<std::unordered_map<std::string_view, const TableColumnRow*>> exact_;
  std::optional<std::unordered_map<std::string, const TableColumnRow*>> upper_;
};

// Each table's description, asked for at most once per matching.
class Descriptions {
 public:
  Descriptions(const TZSelectSchema& schema, const TableDescriptionProvider& describe)
      : schema_(schema), describe_(describe), got_(schema.tables.size()) {}

  RowIndex& Of(std::size_t table) {
    if (!got_[table]) got_[table] = std::make_unique<RowIndex>(describe_(schema_.tables[table]));
    return *got_[table];
  }

 private:
  const TZSelectSchema& schema_;
  const TableDescriptionProvider& describe_;
  std::vector<std::unique_ptr<RowIndex>> got_;
};

// A linked "*" becomes one reference per described column of its table.
std::vector<TZFieldRef> ExpandStars(const TZSelectSchema& schema, Descriptions& descriptions) {
  std::vector<TZFieldRef> refs;
  refs.reserve(schema.fields.size());
  for (const TZFieldRef& ref : schema.fields) {
    if (!(ref.is_field && ref.field == "*" && ref.linked_table)) {
      refs.push_back(ref);
      continue;
    }
    for (const TableColumnRow& row : descriptions.Of(*ref.linked_table).Rows()) {
      TZFieldRef column;
      column.field = row.column_name.value_or("");
      column.linked_table = ref.linked_table;
      refs.push_back(std::move(column));
    }
  }
  return refs;
}

// True when `name` reads "alias.field", or "table.field" when the linked
// table has no alias. Compared in place: this runs for every reference of
// every column, and building the text each time made wide tables slow.
bool IsQualifiedName(const TZSelectSchema& schema, const TZFieldRef& ref, std::string_view name) {
  const TZTableRef& table = schema.tables[*ref.linked_table];
  const std::string_view qualifier = table.alias.empty() ? table.table : table.alias;
  return name.size() == qualifier.size() + 1 + ref.field.size() && name.starts_with(qualifier) &&
         name[qualifier.size()] == '.' && name.substr(qualifier.size() + 1) == ref.field;
}

template <typename Match>
TZFieldRef* FirstUnused(std::vector<TZFieldRef>& refs, Match match) {
  for (TZFieldRef& ref : refs)
    if (!ref.used && match(ref)) return &ref;
  return nullptr;
}

TZFieldRef* FindReference(std::vector<TZFieldRef>& refs, const TZSelectSchema& schema,
                          std::size_t column_count, std::size_t column,
                          const std::string& engine_name) {
  if (engine_name.empty()) return nullptr;
  if (refs.size() == column_count) {
    TZFieldRef& same_place = refs[column];
    if (!same_place.used && (same_place.alias == engine_name || same_place.field == engine_name))
      return &same_place;
  }
  if (auto* ref = FirstUnused(refs, [&](const TZFieldRef& r) { return r.alias == engine_name; }))
    return ref;
  if (auto* ref = FirstUnused(refs, [&](const TZFieldRef& r) {
        return r.linked_table && IsQualifiedName(schema, r, engine_name);
      }))
    return ref;
  return FirstUnused(refs, [&](const TZFieldRef& r) { return r.field == engine_name; });
}

void MakeUnmatched(ColumnInfo& column) {
  column.read_only = true;
  column.writable = false;
  column.table.clear();
  column.column_name.clear();
}

void TakeOver(ColumnInfo& column, const TableColumnRow& row, const std::string& searched) {
  column.table = row.table_name.value_or("");
  column.column_name = searched;
  // The read kind stays: values are still read by what the result gave.
  if (row.data_type) column.declared_kind = *row.data_type;
  if (row.nullable) column.nullable = *row.nullable;
  if (row.auto_increment) column.auto_increment = *row.auto_increment;
  if (row.writable) column.writable = *row.writable;
  if (row.read_only) column.read_only = *row.read_only;
}

}  // namespace

void MatchColumns(std::vector<ColumnInfo>& columns, std::string_view sql,
                  const TableDescriptionProvider& describe, const NameUpperCaser& upper_case) {
  const std::optional<TZSelectSchema> schema = AnalyseSelect(sql);
  if (!schema) return;
  Descriptions descriptions(*schema, describe);
  std::vector<TZFieldRef> refs = ExpandStars(*schema, descriptions);

  for (std::size_t i = 0; i < columns.size(); ++i) {
    ColumnInfo& column = columns[i];
    MakeUnmatched(column);
    TZFieldRef* ref = FindReference(refs, *schema, columns.size(), i, column.engine_name);
    if (ref) ref->used = true;

    const TableColumnRow* row = nullptr;
    std::string searched = ref ? ref->field : column.engine_name;
    if (ref && ref->is_field && ref->linked_table)
      row = descriptions.Of(*ref->linked_table).Find(searched, upper_case);
    for (std::size_t t = 0; row == nullptr && t < schema->tables.size(); ++t)
      row = descriptions.Of(t).Find(searched, upper_case);
    if (row) TakeOver(column, *row, searched);
  }
}
