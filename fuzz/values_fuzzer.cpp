// The value readers and the display texts of every field kind. The input
// is a declared type, then the cells' texts, all separated by zero bytes;
// a NULL follows the last cell. The column is set up as the query sets up
// a result column of that declared type. Where the per-cell reader has
// short ways for common text, every stored value must be what the readers
// of counted text give, and every date, time or yes/no read must keep the
// reading rule of tests/data/reading_rule.h (a trap otherwise); every value
// is read back as display text, as text and through every conversion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"
#include "data/ColumnInfo.h"
#include "data/FieldSettings.h"
#include "data/RowWidth.h"
#include "data/TypeDerivation.h"
#include "data/ValueReaders.h"
#include "dataset/Field.h"
#include "dataset/ValueColumn.h"
#include "tests/data/counted_reading.h"
#include "tests/data/reading_rule.h"

namespace {

std::vector<std::string> SplitAtZeros(std::string_view input) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\0', start);
    parts.emplace_back(input.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

template <typename Read>
void TryConversion(Read read) {
  try {
    read();
  } catch (const EDatabaseError&) {
    // Conversions between some kinds are refused by design.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      SplitAtZeros(std::string_view(reinterpret_cast<const char*>(data), size));

  ColumnInfo column;
  const DerivedType derived = DeriveColumnType(parts[0]);
  column.declared_kind = column.read_kind = derived.kind;
  column.size = derived.size;
  column.scale = derived.scale;
  const FieldSettings settings = FieldSettingsOf(column);
  if (settings.type == ftUnknown) return 0;
  try {
    CheckRowWidth(RowWidth({column}));
    CheckFieldSize(settings.type, settings.size);
  } catch (const Exception&) {
    return 0;  // the query refuses such a column before reading a value
  }

  const ValueReader reader(column.read_kind, FieldSizeOf(column.read_kind, column.size));
  ValueColumn values(StorageKindOf(column.read_kind));
  for (std::size_t i = 1; i < parts.size(); ++i) reader.Append(values, EngineText(parts[i]).get());
  reader.Append(values, nullptr);
  if (HasShortReading(column.read_kind)) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (StoredReading(column.read_kind, values, i - 1) !=
          CountedReading(column.read_kind, parts[i]))
        __builtin_trap();
    }
  }

  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::size_t row = i - 1;
    if (values.IsNull(row) || values.UnreadableAt(row)) continue;
    std::string fault;
    switch (column.read_kind) {
      case stDate:
      case stTime:
      case stTimestamp:
        fault = readingrule::DateTimeFault(column.read_kind, parts[i], values.DateTimeAt(row));
        break;
      case stBoolean:
        fault = readingrule::BooleanFault(parts[i], values.BooleanAt(row));
        break;
      default:
        break;
    }
    if (!fault.empty()) __builtin_trap();
  }

  TField field(nullptr, "F", settings.type);
  field.SetSize(static_cast<int>(settings.size));
  if (settings.display_width) field.SetDisplayWidth(*settings.display_width);
  if (settings.precision) field.SetPrecision(*settings.precision);
  field.Bind(&values);
  const int64_t rows = static_cast<int64_t>(values.Size());
  for (int64_t row = -1; row <= rows; ++row) {
    field.IsNullAt(row);
    field.DisplayTextAt(row);
    field.AsStringAt(row);
    TryConversion([&] { field.AsLargeIntAt(row); });
    TryConversion([&] { field.AsFloatAt(row); });
    TryConversion([&] { field.AsBooleanAt(row); });
    TryConversion([&] { field.AsDateTimeAt(row); });
  }
  return 0;
}
