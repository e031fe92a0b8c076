// The values of one field for every record, stored compactly by storage
// kind: fixed-width numbers in chunks, texts packed end to end, and a null
// bit per record. Appending never moves what is stored (chunked), so a
// million-row result grows without copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum class StorageKind {
  Integer,   // int64_t; whole numbers
  Float,     // double
  Boolean,   // bool
  DateTime,  // TDateTime (double)
  Text,      // bytes; strings, memos, byte and blob values
};

class ValueColumn {
 public:
  explicit ValueColumn(StorageKind kind);
  ~ValueColumn();
  ValueColumn(ValueColumn&&) noexcept;
  ValueColumn& operator=(ValueColumn&&) noexcept;

  StorageKind kind() const { return kind_; }
  size_t size() const { return size_; }

  // Appending a value of another storage kind than kind() is a programming
  // error (asserted).
  void append_null();
  void append_integer(int64_t value);
  void append_float(double value);
  void append_boolean(bool value);
  void append_datetime(double value);
  void append_text(std::string_view bytes);

  bool is_null(size_t row) const;
  int64_t integer_at(size_t row) const;
  double float_at(size_t row) const;
  bool boolean_at(size_t row) const;
  double datetime_at(size_t row) const;
  // Valid until the column is cleared or destroyed.
  std::string_view text_at(size_t row) const;

  // Heap bytes held (for benchmarks and diagnostics).
  size_t memory_bytes() const;
  void clear();

 private:
  struct Impl;
  StorageKind kind_;
  size_t size_ = 0;
  std::unique_ptr<Impl> impl_;
};
