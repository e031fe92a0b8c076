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

#include "dataset/MemoryBudget.h"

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

  StorageKind Kind() const { return kind_; }
  size_t Size() const { return size_; }

  // Every allocation made while appending is charged to `budget` first, so
  // an append that would pass it throws EOutOfMemory with the column
  // unchanged. nullptr (the default) charges nothing. The budget must
  // outlive its use here; detach it before it goes.
  void SetBudget(MemoryBudget* budget) { budget_ = budget; }

  // Appending a value of another storage kind than Kind() is a programming
  // error (asserted; a release build appends a null instead).
  void AppendNull();
  void AppendInteger(int64_t value);
  void AppendFloat(double value);
  void AppendBoolean(bool value);
  void AppendDateTime(double value);
  void AppendText(std::string_view bytes);

  bool IsNull(size_t row) const;
  int64_t IntegerAt(size_t row) const;
  double FloatAt(size_t row) const;
  bool BooleanAt(size_t row) const;
  double DateTimeAt(size_t row) const;
  // Valid until the column is cleared or destroyed.
  std::string_view TextAt(size_t row) const;

  // Heap bytes held (for the memory budget, benchmarks and diagnostics).
  size_t MemoryBytes() const;
  // Gives back the unused end of the last text block; appending may go on.
  void ShrinkToFit();
  void Clear();

 private:
  struct Impl;
  struct Chunk;
  // The chunk that takes the next row, made when the row is the first of
  // one; nullptr, after appending a null, when `kind` is not Kind().
  Chunk* NextChunk(StorageKind kind);

  StorageKind kind_;
  size_t size_ = 0;
  MemoryBudget* budget_ = nullptr;
  std::unique_ptr<Impl> impl_;
};
