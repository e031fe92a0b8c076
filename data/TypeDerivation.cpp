#include "data/TypeDerivation.h"

#include <charconv>

#include "core/AsciiCase.h"

namespace {

// A size or scale between the parentheses: leading blanks and tabs, an
// optional sign, decimal digits and nothing else, within the range of int.
// Anything else, a trailing blank included, is no number and gives 0.
int ReadSizeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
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

bool StartsWith(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}

// The ordered kind table; the first test that matches decides.
TZSQLType KindOfTypeName(std::string_view name) {
  if (StartsWith(name, "BOOL")) return stBoolean;
  if (name == "TINYINT") return stByte;
  if (name == "SMALLINT") return stShort;
  if (name == "MEDIUMINT") return stInteger;
  if (StartsWith(name, "INT")) return stInteger;
  if (name == "BIGINT") return stLong;
  if (StartsWith(name, "REAL")) return stDouble;
  if (StartsWith(name, "FLOAT")) return stDouble;
  if (name == "NUMERIC" || name == "DECIMAL" || name == "NUMBER") return stDouble;
  if (StartsWith(name, "DOUB")) return stDouble;
  if (name == "MONEY") return stBigDecimal;
  if (StartsWith(name, "CHAR")) return stString;
  if (name == "VARCHAR") return stString;
  if (name == "VARBINARY" || name == "BINARY") return stBytes;
  if (name == "DATE") return stDate;
  if (name == "TIME") return stTime;
  if (name == "TIMESTAMP" || name == "DATETIME") return stTimestamp;
  if (Contains(name, "BLOB")) return stBinaryStream;
  if (Contains(name, "CLOB")) return stAsciiStream;
  if (Contains(name, "TEXT")) return stAsciiStream;
  return stString;
}

TZSQLType NarrowInteger(int size) {
  if (size <= 2) return stByte;
  if (size <= 4) return stShort;
  if (size <= 9) return stInteger;
  return stLong;
}

}  // namespace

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

  derived.kind = KindOfTypeName(name);
  if (derived.kind == stInteger && derived.size != 0) derived.kind = NarrowInteger(derived.size);
  if (derived.kind == stString && derived.size == 0) derived.size = 255;
  return derived;
}

std::string_view StorageClassTypeName(int storage_class) {
  switch (storage_class) {
    case 1:
      return "INT";  // SQLITE_INTEGER
    case 2:
      return "FLOAT";  // SQLITE_FLOAT
    case 3:
      return "CHAR";  // SQLITE_TEXT
    case 4:
      return "BLOB";  // SQLITE_BLOB
    default:
      return "";  // SQLITE_NULL, or no row
  }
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
  column.kind = type.kind;
  column.value_kind = type.kind;
  column.size = type.size;
  column.scale = type.scale;
  return column;
}
