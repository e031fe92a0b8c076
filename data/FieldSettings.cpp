/*
 * Turns a result column into the settings of its field, by lookups in the facts of its column kind
 * and then of the field type that kind maps to. FieldSettingsOf passes a bad size through
 * unchanged; only CheckFieldSize throws for it.
 */
#include "data/FieldSettings.h"

#include <string>

#include "core/Exceptions.h"

int64_t FieldSizeOf(TZSQLType kind, int size) {
  const ColumnKindFacts& facts = FactsOf(kind);
  // Widening p before the product keeps it in 64 bits: with 3 per p and 3 extra, p = 1000000000
  // gives 3000000003, beyond a 32-bit int.
  return facts.size_per_p * static_cast<int64_t>(size) + facts.size_extra;
}

int FloatPrecisionOf(int size) {
  return size > 1 || size == -1 ? size : 2;
}

bool IsReadOnlyColumn(const ColumnInfo& column) {
  return column.read_only;
}

bool IsRequiredColumn(const ColumnInfo& column) {
  return column.writable && !column.auto_increment && column.nullable == ntNoNulls;
}

FieldSettings FieldSettingsOf(const ColumnInfo& column) {
  FieldSettings settings;
  settings.type = FieldTypeOf(column.read_kind);
  settings.size = FieldSizeOf(column.read_kind, column.size);
  switch (FactsOf(settings.type).size_use) {
    case DeclaredSizeUse::None:
      break;
    case DeclaredSizeUse::DisplayWidth:
      settings.display_width = column.size;
      break;
    case DeclaredSizeUse::Precision:
      settings.precision = FloatPrecisionOf(column.size);
      break;
  }
  settings.read_only = IsReadOnlyColumn(column);
  settings.required = IsRequiredColumn(column);
  return settings;
}

void CheckFieldSize(TFieldType type, int64_t size) {
  if (size < FactsOf(type).smallest_size)
    throw EDatabaseError("Invalid field size : " + std::to_string(size));
}

StorageKind StorageKindOf(TZSQLType kind) {
  return StorageOf(FieldTypeOf(kind));
}
