// Kinds of fields and column alignment of the data-set model.
#pragma once

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftFloat,
  ftBoolean,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftMemo,
  ftBlob,
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Whole-number and floating-point kinds; their columns are right-justified.
constexpr bool IsNumericFieldType(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftFloat;
}

const char* FieldTypeName(TFieldType t);
