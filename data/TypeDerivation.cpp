#include "data/TypeDerivation.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>

#include "core/AsciiCase.h"
#include "core/ByteClasses.h"

namespace {

// A size or scale between the parentheses: leading blanks and tabs, an
// optional sign, decimal digits and nothing else, within the range of int.
// Anything else, a trailing blank included, is no number and gives 0.
int ReadSizeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpaceOrTab(text[i])) ++i;
  text.remove_prefix(i);
  // from_chars takes "-" but not "+"; a "+" followed by a second sign must
  // still fail, so it is only dropped in front of a digit.
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

// How a rule of the kind table tests the type name before "(".
enum class NameTest {
  Is,          // the whole name is the text
  StartsWith,  // the name begins with the text
  Contains,    // the text stands anywhere in the name
};

struct TypeNameRule {
  NameTest test;
  std::string_view text;
  TZSQLType kind;
};

// The ordered kind table: the first rule that matches decides; a name that
// no rule matches is a string.
constexpr TypeNameRule kTypeNameRules[] = {
    {NameTest::StartsWith, "BOOL", stBoolean},
    {NameTest::Is, "TINYINT", stByte},
    {NameTest::Is, "SMALLINT", stShort},
    {NameTest::Is, "MEDIUMINT", stInteger},
    {NameTest::StartsWith, "INT", stInteger},
    {NameTest::Is, "BIGINT", stLong},
    {NameTest::StartsWith, "REAL", stDouble},
    {NameTest::StartsWith, "FLOAT", stDouble},
    {NameTest::Is, "NUMERIC", stDouble},
    {NameTest::Is, "DECIMAL", stDouble},
    {NameTest::Is, "NUMBER", stDouble},
    {NameTest::StartsWith, "DOUB", stDouble},
    {NameTest::Is, "MONEY", stBigDecimal},
    {NameTest::StartsWith, "CHAR", stString},
    {NameTest::Is, "VARCHAR", stString},
    {NameTest::Is, "VARBINARY", stBytes},
    {NameTest::Is, "BINARY", stBytes},
    {NameTest::Is, "DATE", stDate},
    {NameTest::Is, "TIME", stTime},
    {NameTest::Is, "TIMESTAMP", stTimestamp},
    {NameTest::Is, "DATETIME", stTimestamp},
    {NameTest::Contains, "BLOB", stBinaryStream},
    {NameTest::Contains, "CLOB", stAsciiStream},
    {NameTest::Contains, "TEXT", stAsciiStream},
};

bool Matches(const TypeNameRule& rule, std::string_view name) {
  switch (rule.test) {
    case NameTest::Is:
      return name == rule.text;
    case NameTest::StartsWith:
      return name.substr(0, rule.text.size()) == rule.text;
    case NameTest::Contains:
      return name.find(rule.text) != std::string_view::npos;
  }
  return false;
}

// The type name that stands in for a missing declared type, by the storage
// class of the column's first value.
struct StandInTypeName {
  int storage_class;
  std::string_view type_name;
};

constexpr StandInTypeName kStandInTypeNames[] = {
    {SQLITE_INTEGER, "INT"},
    {SQLITE_FLOAT, "FLOAT"},
    {SQLITE_TEXT, "CHAR"},
    {SQLITE_BLOB, "BLOB"},
};

// The kinds a declared size picks, in the table's order, hold ever more
// digits, so the first that holds p is the narrowest; the last holds any.
constexpr bool DigitsRiseToAny() {
  int most = 0;
  for (const ColumnKindFacts& line : kColumnKinds) {
    if (line.most_digits == 0) continue;
    if (line.most_digits <= most) return false;
    most = line.most_digits;
  }
  return most == INT_MAX;
}
static_assert(DigitsRiseToAny(), "kColumnKinds' most_digits rise to INT_MAX");

TZSQLType KindOfDigits(int size) {
  return std::find_if(std::begin(kColumnKinds), std::end(kColumnKinds),
                      [size](const ColumnKindFacts& line) {
                        return line.most_digits != 0 && size <= line.most_digits;
                      })
      ->kind;
}

}  // namespace

std::optional<TZSQLType> KindNamedByRule(std::string_view type_name) {
  for (const TypeNameRule& rule : kTypeNameRules)
    if (Matches(rule, type_name)) return rule.kind;
  return std::nullopt;
}

DerivedType DeriveColumnType(std::string_view declared_type) {
  const std::string upper = AsciiUpper(declared_type);
  std::string_view name = upper;
  DerivedType derived;

  const size_t open = name.find('(');
  const size_t close = name.find(')');
  if (open != std::string_view::npos && close != std::string_view::npos) {
    // A ")" in front of the first "(" leaves nothing between them.
    const std::string_view inside =
        close > open ? name.substr(open + 1, close - open - 1) : std::string_view();
    const size_t comma = inside.find(',');
    if (comma == std::string_view::npos) {
      derived.size = ReadSizeNumber(inside);
    } else {
      derived.size = ReadSizeNumber(inside.substr(0, comma));
      derived.scale = ReadSizeNumber(inside.substr(comma + 1));
    }
    name = name.substr(0, open);
  }

  derived.kind = KindNamedByRule(name).value_or(stString);
  if (FactsOf(derived.kind).narrowed_by_size && derived.size != 0)
    derived.kind = KindOfDigits(derived.size);
  if (derived.size == 0) derived.size = FactsOf(derived.kind).unsized_p;
  return derived;
}

std::string_view StorageClassTypeName(int storage_class) {
  for (const StandInTypeName& line : kStandInTypeNames)
    if (line.storage_class == storage_class) return line.type_name;
  return "";  // SQLITE_NULL, or no row
}

std::string TypeNameBeforeParen(std::string_view declared_type) {
  std::string upper = AsciiUpper(declared_type);
  const size_t open = upper.find('(');
  if (open != std::string::npos) upper.resize(open);
  return upper;
}

ColumnInfo ColumnOfDeclaredType(std::string_view declared_type) {
  const DerivedType type = DeriveColumnType(declared_type);
  ColumnInfo column;
  column.declared_kind = type.kind;
  column.read_kind = type.kind;
  column.size = type.size;
  column.scale = type.scale;
  return column;
}
