// Index:
//   [SECTION] Token helpers
//   [SECTION] Sections      - split the tokens at the statement's keywords
//   [SECTION] Select list   - field references
//   [SECTION] From list     - table references
//   [SECTION] Linking       - unquote names, link fields to tables
#include "data/SelectSchema.h"

#include <array>

#include "core/AsciiCase.h"
#include "data/SqlTokenizer.h"

namespace {

// [SECTION] Token helpers

using Tokens = std::vector<SqlToken>;

bool IsWord(const SqlToken& token, std::string_view upper) {
  return token.kind == SqlTokenKind::Word && SameTextAscii(token.text, upper);
}

bool IsSymbol(const SqlToken& token, char symbol) {
  return token.kind == SqlTokenKind::Symbol && token.text.size() == 1 && token.text[0] == symbol;
}

// Index of the ")" that closes the "(" at `open`, or the last index when the
// bracket is never closed.
std::size_t MatchingClose(const Tokens& tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (IsSymbol(tokens[i], '(')) ++depth;
    if (IsSymbol(tokens[i], ')') && --depth == 0) return i;
  }
  return tokens.size() - 1;
}

// [SECTION] Sections

struct Section {
  std::string_view name;  // "SELECT", "GROUP*BY", ...; empty ahead of the first keyword
  Tokens body;            // the tokens after the keyword
};

// A keyword is one word, or two words with whitespace ("*") between them.
struct SectionKeyword {
  std::string_view name;
  std::string_view first;
  std::string_view second;  // empty for one-word keywords
};

// Two-word keywords come first so that FOR UPDATE wins over UPDATE.
constexpr std::array<SectionKeyword, 13> kSectionKeywords = {{
    {"GROUP*BY", "GROUP", "BY"},
    {"ORDER*BY", "ORDER", "BY"},
    {"FOR*UPDATE", "FOR", "UPDATE"},
    {"SELECT", "SELECT", ""},
    {"UPDATE", "UPDATE", ""},
    {"DELETE", "DELETE", ""},
    {"INSERT", "INSERT", ""},
    {"FROM", "FROM", ""},
    {"WHERE", "WHERE", ""},
    {"INTO", "INTO", ""},
    {"HAVING", "HAVING", ""},
    {"LIMIT", "LIMIT", ""},
    {"OFFSET", "OFFSET", ""},
}};

// The section keyword starting at `pos` and the number of tokens it spans.
std::optional<std::pair<std::string_view, std::size_t>> SectionKeywordAt(const Tokens& tokens,
                                                                         std::size_t pos) {
  for (const SectionKeyword& keyword : kSectionKeywords) {
    if (!IsWord(tokens[pos], keyword.first)) continue;
    if (keyword.second.empty()) return std::pair{keyword.name, std::size_t{1}};
    std::size_t next = pos + 1;
    while (next < tokens.size() && tokens[next].kind == SqlTokenKind::Blank) ++next;
    if (next > pos + 1 && next < tokens.size() && IsWord(tokens[next], keyword.second))
      return std::pair{keyword.name, next - pos + 1};
  }
  return std::nullopt;
}

std::vector<Section> SplitSections(const Tokens& tokens) {
  std::vector<Section> sections;
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size();) {
    if (depth == 0) {
      if (auto keyword = SectionKeywordAt(tokens, i)) {
        sections.push_back({keyword->first, {}});
        i += keyword->second;
        continue;
      }
    }
    if (IsSymbol(tokens[i], '(')) ++depth;
    if (IsSymbol(tokens[i], ')') && depth > 0) --depth;
    if (sections.empty()) sections.push_back({"", {}});
    sections.back().body.push_back(tokens[i]);
    ++i;
  }
  return sections;
}

const Section* FindSection(const std::vector<Section>& sections, std::string_view name) {
  for (const Section& section : sections)
    if (section.name == name) return &section;
  return nullptr;
}

// [SECTION] Select list

// Moves catalog <- schema <- table <- field one place to the left.
void ShiftNames(TZFieldRef& ref) {
  ref.catalog = std::move(ref.schema);
  ref.schema = std::move(ref.table);
  ref.table = std::move(ref.field);
  ref.field.clear();
}

class SelectItemReader {
 public:
  // Feeds one token of the item; a "(" is fed alone and its group skipped by
  // the caller.
  void Feed(const SqlToken& token) {
    switch (mode_) {
      case Mode::Names:
        return FeedName(token);
      case Mode::AfterField:
        return FeedAfterField(token);
      case Mode::Expression:
        return FeedExpression(token);
    }
  }

  void Finish(std::vector<TZFieldRef>& out) {
    if (mode_ == Mode::Expression) {
      if (!ref_.alias.empty()) out.push_back(std::move(ref_));
    } else if (!ref_.field.empty()) {
      out.push_back(std::move(ref_));
    }
    *this = SelectItemReader();
  }

 private:
  enum class Mode { Names, AfterField, Expression };

  void FeedName(const SqlToken& token) {
    if (IsWord(token, "AS")) {
      mode_ = Mode::AfterField;
    } else if (token.kind == SqlTokenKind::Word || IsSymbol(token, '*')) {
      // A name goes first or after a "."; one straight after another
      // ("a*b") is an expression, not a qualified name.
      if (last_was_name_) return ToExpression();
      ShiftNames(ref_);
      ref_.field = token.text;
      last_was_name_ = true;
    } else if (IsSymbol(token, '.')) {
      last_was_name_ = false;
    } else if (token.kind == SqlTokenKind::Blank) {
      if (last_was_name_) mode_ = Mode::AfterField;
    } else {
      ToExpression();
    }
  }

  void FeedAfterField(const SqlToken& token) {
    if (token.kind == SqlTokenKind::Blank || IsWord(token, "AS")) return;
    if (token.kind == SqlTokenKind::Word) {
      ref_.alias = token.text;
      return;
    }
    ToExpression();
  }

  // A word after a blank is the alias; any other token but a blank clears it.
  void FeedExpression(const SqlToken& token) {
    if (token.kind == SqlTokenKind::Blank) {
      after_blank_ = true;
      return;
    }
    if (token.kind == SqlTokenKind::Word && after_blank_)
      ref_.alias = token.text;
    else
      ref_.alias.clear();
    after_blank_ = false;
  }

  void ToExpression() {
    ref_ = TZFieldRef();
    ref_.is_field = false;
    mode_ = Mode::Expression;
    after_blank_ = false;
  }

  Mode mode_ = Mode::Names;
  TZFieldRef ref_;
  bool last_was_name_ = false;
  bool after_blank_ = false;
};

std::vector<TZFieldRef> ReadSelectList(const Tokens& tokens) {
  std::size_t i = 0;
  while (i < tokens.size() && tokens[i].kind == SqlTokenKind::Blank) ++i;
  if (i < tokens.size() && (IsWord(tokens[i], "DISTINCT") || IsWord(tokens[i], "ALL"))) ++i;

  std::vector<TZFieldRef> refs;
  SelectItemReader item;
  for (; i < tokens.size(); ++i) {
    if (IsSymbol(tokens[i], ',')) {
      item.Finish(refs);
      continue;
    }
    item.Feed(tokens[i]);
    if (IsSymbol(tokens[i], '(')) i = MatchingClose(tokens, i);
  }
  item.Finish(refs);
  return refs;
}

// [SECTION] From list

bool IsJoinWord(const SqlToken& token) {
  for (std::string_view word : {"NATURAL", "RIGHT", "LEFT", "INNER", "OUTER", "JOIN"})
    if (IsWord(token, word)) return true;
  return false;
}

class TableItemReader {
 public:
  void Feed(const SqlToken& token) {
    if (skipping_condition_) return;
    if (IsWord(token, "ON")) {
      skipping_condition_ = true;
    } else if (IsWord(token, "AS")) {
      names_ended_ = true;
    } else if (token.kind == SqlTokenKind::Word) {
      (names_ended_ ? ref_.alias : ref_.table) = token.text;
    } else if (IsSymbol(token, '.')) {
      if (names_ended_) return;
      ref_.catalog = std::move(ref_.schema);
      ref_.schema = std::move(ref_.table);
      ref_.table.clear();
    } else if (token.kind == SqlTokenKind::Blank) {
      if (!ref_.table.empty()) names_ended_ = true;
    } else if (IsSymbol(token, '(')) {
      // A bracketed sub-select or argument list takes the place of the
      // names; a word after it is an alias. The caller skips the group.
      names_ended_ = true;
    }
  }

  // Items without a table name (a sub-select, an empty item) give nothing.
  void Finish(std::vector<TZTableRef>& out) {
    if (!ref_.table.empty()) out.push_back(std::move(ref_));
    *this = TableItemReader();
  }

 private:
  TZTableRef ref_;
  bool names_ended_ = false;
  bool skipping_condition_ = false;
};

std::vector<TZTableRef> ReadFromList(const Tokens& tokens) {
  std::vector<TZTableRef> tables;
  TableItemReader item;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // A run of join words ends one item; the empty ones between give nothing.
    if (IsSymbol(tokens[i], ',') || IsJoinWord(tokens[i])) {
      item.Finish(tables);
      continue;
    }
    item.Feed(tokens[i]);
    if (IsSymbol(tokens[i], '(')) i = MatchingClose(tokens, i);
  }
  item.Finish(tables);
  return tables;
}

// [SECTION] Linking

// The driver's identifier quote is the double quote: such a name loses its
// first and last character. Bracketed names stay as they are.
void Unquote(std::string& name) {
  if (name.empty() || name.front() != '"') return;
  name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
}

template <typename Match>
std::optional<std::size_t> FirstTable(const std::vector<TZTableRef>& tables, Match match) {
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (match(tables[i])) return i;
  return std::nullopt;
}

std::optional<std::size_t> FindLinkedTable(const TZFieldRef& ref,
                                           const std::vector<TZTableRef>& tables) {
  if (ref.table.empty()) return std::nullopt;
  if (!ref.schema.empty()) {
    if (auto i = FirstTable(tables, [&](const TZTableRef& t) {
          return t.schema == ref.schema && t.table == ref.table;
        }))
      return i;
    return FirstTable(
        tables, [&](const TZTableRef& t) { return t.schema.empty() && t.table == ref.table; });
  }
  if (auto i = FirstTable(tables, [&](const TZTableRef& t) { return t.alias == ref.table; }))
    return i;
  return FirstTable(tables, [&](const TZTableRef& t) { return t.table == ref.table; });
}

void Link(TZSelectSchema& schema) {
  for (TZTableRef& table : schema.tables)
    for (std::string* name : {&table.catalog, &table.schema, &table.table, &table.alias})
      Unquote(*name);

  std::vector<TZFieldRef> linked;
  linked.reserve(schema.fields.size());
  for (TZFieldRef& ref : schema.fields) {
    for (std::string* name : {&ref.catalog, &ref.schema, &ref.table, &ref.field, &ref.alias})
      Unquote(*name);
    if (ref.is_field && ref.field == "*" && ref.table.empty()) {
      for (std::size_t i = 0; i < schema.tables.size(); ++i) {
        TZFieldRef star;
        star.field = "*";
        star.linked_table = i;
        linked.push_back(std::move(star));
      }
      continue;
    }
    if (ref.is_field) ref.linked_table = FindLinkedTable(ref, schema.tables);
    linked.push_back(std::move(ref));
  }
  schema.fields = std::move(linked);
}

}  // namespace

std::optional<TZSelectSchema> AnalyseSelect(std::string_view sql) {
  const std::vector<Section> sections = SplitSections(TokenizeSql(sql));
  const bool starts_with_select =
      (!sections.empty() && sections[0].name == "SELECT") ||
      (sections.size() > 1 && sections[0].name.empty() && sections[1].name == "SELECT");
  const Section* select = FindSection(sections, "SELECT");
  const Section* from = FindSection(sections, "FROM");
  if (!starts_with_select || select == nullptr || from == nullptr) return std::nullopt;

  TZSelectSchema schema;
  schema.fields = ReadSelectList(select->body);
  schema.tables = ReadFromList(from->body);
  Link(schema);
  return schema;
}
