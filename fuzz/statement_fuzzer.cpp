// The statement text: tokenizer, statement analysis and column matching.
// The result columns are named after the words of the text, and every
// table the matching asks for is described with columns named after the
// same words, some upper-cased, so that each path of the matching is taken.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "data/ColumnMatching.h"
#include "data/SqlTokenizer.h"
#include "data/TableDescriptionBuilder.h"

namespace {

constexpr std::size_t kMaxNames = 64;

// The tokenizer's contract: every token is at least one byte and no longer
// than the rest of the text.
void CheckTokenSpans(std::string_view sql) {
  for (std::size_t pos = 0; pos < sql.size();) {
    const SqlTokenSpan span = ScanSqlToken(sql, pos);
    if (span.length == 0 || span.length > sql.size() - pos) __builtin_trap();
    pos += span.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view sql(reinterpret_cast<const char*>(data), size);
  CheckTokenSpans(sql);

  std::vector<std::string> words;
  for (const SqlToken& token : TokenizeSql(sql))
    if (token.kind == SqlTokenKind::Word && words.size() < kMaxNames)
      words.emplace_back(token.text);

  std::vector<ColumnInfo> columns(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    columns[i].engine_name = i % 5 == 4 ? std::string() : words[i];
    columns[i].label = words[i];
  }

  std::deque<TableDescription> descriptions;
  const TableDescriptionProvider describe =
      [&](const TZTableRef& table) -> const TableDescription& {
    TableDescription& description = descriptions.emplace_back();
    static const char* const kTypes[] = {"INTEGER", "VARCHAR(20)", "TEXT", "", "DECIMAL(10,2)"};
    for (std::size_t i = 0; i < words.size(); ++i) {
      TableInfoAnswerRow row;
      row.column_name = i % 3 == 1 ? AsciiUpper(words[i]) : words[i];
      row.declared_type = kTypes[i % 5];
      row.not_null = i % 2;
      row.primary_key_position = i == 0;
      description.push_back(BuildTableColumnRow(row, table.table));
    }
    return description;
  };
  MatchColumns(columns, sql, describe);
  return 0;
}
