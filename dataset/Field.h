// A typed field of a data set: its settings and the display text of its
// values, of the current record or of any record by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/FieldType.h"
#include "dataset/StorageKind.h"
#include "dataset/ValueColumn.h"

class TDataSet;

class TField {
 public:
  TField(TDataSet* dataset, std::string field_name, TFieldType data_type);

  TDataSet* DataSet() const { return dataset_; }
  const std::string& FieldName() const { return field_name_; }
  TFieldType DataType() const { return data_type_; }
  // The class a field of this kind is ("TMemoField" for ftMemo).
  const char* ClassName() const { return FactsOf(data_type_).class_name; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  // Display label when one is set, otherwise the field name.
  const std::string& DisplayLabel() const;
  void SetDisplayLabel(std::string label) { display_label_ = std::move(label); }

  // Bytes for ftString and ftBytes; 0 for the others.
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }

  // Characters; when not set: 5 for ftBoolean ("False"), the size for
  // ftString, 10 for every other kind.
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { display_width_ = width; }

  // Significant digits of a ftFloat display text; 15 when not set.
  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }

  // Right-justified for numeric kinds, left-justified otherwise.
  TAlignment Alignment() const;
  // Whether the value at a 0-based index is the stored text of a value that
  // could not be read as its kind (ValueColumn::AppendUnreadable): a number,
  // a yes or no, a date or a time. Its display text, its text and its
  // conversions are those of that text, and it is shown left-justified, and
  // as text where its kind shows a check box, so that it does not pass for
  // a value of its kind.
  bool IsUnreadableAt(int64_t row) const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v) { read_only_ = v; }
  bool Required() const { return required_; }
  void SetRequired(bool v) { required_ = v; }

  // The values; nullptr while the data set holds none.
  void Bind(const ValueColumn* column) { column_ = column; }
  const ValueColumn* Column() const { return column_; }

  // Values of the data set's current record (null when there is none).
  // As* of a null value give "", 0, 0.0 or false.
  bool IsNull() const;
  std::string DisplayText() const;
  std::string AsString() const;
  int64_t AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  double AsDateTime() const;

  // Everything the record at a 0-based index holds, in the store's one
  // answer (ValueColumn::CellAt): what the grid shows of a cell is made
  // from it alone, asked once. Null for an index outside the records.
  StoredCell CellAt(int64_t row) const;
  // The display text of such an answer of this field, as DisplayTextAt
  // gives it.
  std::string DisplayTextOf(const StoredCell& cell) const;
  // The answer read as a boolean, as AsBooleanAt reads it (false for null).
  bool BooleanOf(const StoredCell& cell) const;

  // The same for the record at a 0-based index, without moving the current
  // record; an index outside the records reads as null.
  bool IsNullAt(int64_t row) const;
  // Display texts by kind: whole numbers in decimal; floats in general
  // format with Precision() significant digits and "." as decimal point;
  // dates "d-m-yy", times "hh:nn:ss", date-times both joined by a blank
  // with the time left out at midnight; "True"/"False" for booleans;
  // "(MEMO)"/"(memo)" for memos, "(blob)" for blobs whatever the value,
  // and for a text's value marked binary (ValueColumn::MarkLastBinary);
  // the stored bytes for ftBytes; "" for null otherwise.
  std::string DisplayTextAt(int64_t row) const;
  // The value as text: like DisplayTextAt, but the content of memos, blobs
  // and bytes, and floats with 15 significant digits.
  std::string AsStringAt(int64_t row) const;
  // Conversions between kinds: whole numbers, floats, booleans (0/1) and
  // date-times (the day count) convert into each other where that makes
  // sense (floats round to the nearest whole number); texts are read as a
  // decimal number or "True"/"False". Any other conversion, a text that does
  // not read, or a float outside the 64-bit range fails with EDatabaseError
  // "<FieldName> : cannot be read as ...".
  int64_t AsLargeIntAt(int64_t row) const;
  double AsFloatAt(int64_t row) const;
  bool AsBooleanAt(int64_t row) const;
  double AsDateTimeAt(int64_t row) const;

 private:
  // 0-based index of the data set's current record, -1 when there is none.
  int64_t CurrentRow() const;
  // A stored value (not null) as text, floats with `float_digits`.
  std::string FormatValue(const StoredCell& cell, int float_digits) const;
  // How a stored value (not null) is held: as its column's kind, or as
  // text when it is the kept text of a value its column could not read.
  StorageKind KindOf(const StoredCell& cell) const;
  [[noreturn]] void ConversionError(const char* target) const;

  TDataSet* dataset_;
  std::string field_name_;
  TFieldType data_type_;
  int index_ = -1;
  std::string display_label_;
  int size_ = 0;
  std::optional<int> display_width_;
  int precision_ = 15;
  bool visible_ = true;
  bool read_only_ = false;
  bool required_ = false;
  const ValueColumn* column_ = nullptr;
};
