// The values of one field for every record, stored compactly by storage
// kind: fixed-width numbers in chunks, texts packed end to end, and a null
// bit per record. Appending never moves stored texts or finished chunks
// (chunked), so a million-row result grows without copies.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "dataset/MemoryBudget.h"
#include "dataset/StorageKind.h"
#include "dataset/TextArena.h"

// What one row of a value column holds, in one answer (ValueColumn::CellAt):
// null, a value of the column's kind, the kept text of a value its column
// could not read (AppendUnreadable), or a text or kept text marked binary
// (MarkLastBinary).
struct StoredCell {
  enum class Holds { Null, Value, KeptText, Binary };
  Holds holds = Holds::Null;
  // A value: `whole` of an Integer (a Boolean's 0 or 1), `number` of a
  // Float or DateTime, `text` of a Text; a kept text or a binary value's
  // bytes: `text`. The text is valid until the column is cleared or
  // destroyed.
  int64_t whole = 0;
  double number = 0;
  std::string_view text;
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
  //
  // Each append is a few stores while the value fits the current chunk (and,
  // for texts, the current block); the rest takes the out-of-line path.
  void AppendNull();
  void AppendInteger(int64_t value);
  void AppendFloat(double value) { AppendNumber(StorageKind::Float, value); }
  void AppendBoolean(bool value);
  void AppendDateTime(double value) { AppendNumber(StorageKind::DateTime, value); }
  void AppendText(std::string_view bytes);
  // A value of a column of any kind but Text whose text its reading cannot
  // read: the row is not null, its number reads 0 (false, day 0), and it
  // keeps `bytes` (not empty), as the engine gave them, for UnreadableAt.
  // The bytes go into the column's text store as a text column's do, and
  // the row takes no number cell: a chunk of such rows and numbers costs
  // about what their texts would in a text column (Layout in the .cpp).
  void AppendUnreadable(std::string_view bytes);

  // Everything `row` holds, in one answer; null for a row outside the
  // column.
  StoredCell CellAt(size_t row) const;

  bool IsNull(size_t row) const;
  int64_t IntegerAt(size_t row) const;
  double FloatAt(size_t row) const;
  bool BooleanAt(size_t row) const;
  double DateTimeAt(size_t row) const;
  // Valid until the column is cleared or destroyed.
  std::string_view TextAt(size_t row) const;
  // The text kept by AppendUnreadable for `row`; nullopt for every other
  // row. Valid until the column is cleared or destroyed.
  std::optional<std::string_view> UnreadableAt(size_t row) const;
  // Marks the last row, a text or a kept text (AppendUnreadable), as a
  // binary value: its bytes are kept, but it is shown by a placeholder, as
  // its bytes are no text to show.
  void MarkLastBinary();
  bool IsBinaryAt(size_t row) const;

  // Heap bytes held (for the memory budget, benchmarks and diagnostics).
  size_t MemoryBytes() const;
  // Gives back the unused end of the last text block; appending may go on.
  void ShrinkToFit();
  void Clear();

 private:
  struct Impl;
  struct Chunk;
  struct KeptRows;
  class RefillOnExit;

  // Where the next row of the current chunk goes. `room` counts the rows
  // the fast path may still append; 0 sends the next append out of line,
  // which makes chunks, null bits and text blocks and then refills this.
  struct Cursor {
    unsigned char* cell = nullptr;  // the next cell (Boolean: the chunk's bits)
    size_t room = 0;
    unsigned step = 0;          // bytes per cell
    uint64_t bias = 0;          // an integer v fits the cell when v + bias <= limit
    uint64_t limit = 0;         // (unsigned); a text end fits when end <= limit
    uint64_t* nulls = nullptr;  // the chunk's null bits, once it has any
    char* text = nullptr;       // the next text byte in the current block
    size_t text_room = 0;       // bytes left in that block, at most kLargeText; 0 for
                                // other kinds, so the text check needs no kind check
    uint64_t text_base = 0;     // the chunk's first text position
  };

  static constexpr unsigned kChunkShift = 12;
  static constexpr size_t kChunkValues = size_t{1} << kChunkShift;
  static constexpr size_t kChunkMask = kChunkValues - 1;
  static constexpr size_t kLargeText = TextArena::kLargeText;

  // Numbers and text ends are written as 8 bytes and the cursor moves on by
  // the cell's width; every cell array has 8 bytes of room behind its last
  // cell. The narrow cell is the value's low bytes, which come first in
  // memory on a little-endian machine and last on a big-endian one: there
  // they are moved to the top first.
  void Put(uint64_t bits) {
    static_assert(std::endian::native == std::endian::little ||
                  std::endian::native == std::endian::big);
    if constexpr (std::endian::native == std::endian::big) bits <<= 64 - 8 * cursor_.step;
    std::memcpy(cursor_.cell, &bits, sizeof bits);
    cursor_.cell += cursor_.step;
    --cursor_.room;
    ++size_;
  }
  void AppendNumber(StorageKind kind, double value) {
    if (cursor_.room != 0 && kind_ == kind) return Put(std::bit_cast<uint64_t>(value));
    AppendSlow(kind, value);
  }

  // Copies n >= 1 bytes; the short texts of most cells without a call, by
  // two overlapping moves that stay within both ends.
  [[gnu::always_inline]] static void CopyText(char* to, const char* from, size_t n) {
    const auto pair = [&](auto word) {
      std::memcpy(&word, from, sizeof word);
      std::memcpy(to, &word, sizeof word);
      std::memcpy(&word, from + n - sizeof word, sizeof word);
      std::memcpy(to + n - sizeof word, &word, sizeof word);
    };
    struct Sixteen {
      uint64_t low, high;
    };
    if (n >= 16 && n <= 32) return pair(Sixteen{});
    if (n >= 8 && n < 16) return pair(uint64_t{});
    if (n >= 4 && n < 8) return pair(uint32_t{});
    if (n < 4) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
      return;
    }
    std::memcpy(to, from, n);
  }

  void AppendSlow(StorageKind kind, double value);
  void AppendIntegerSlow(int64_t value);
  void AppendBooleanSlow(bool value);
  void AppendTextSlow(std::string_view bytes);
  void AppendNullSlow();
  // The chunk that takes the next row, made when the row is the first of
  // one; nullptr, after appending a null, when `kind` is not Kind().
  // `width` is the integer cell width the first value needs.
  Chunk* NextChunk(StorageKind kind, unsigned width = 1);
  // Sets the cursor to the row after the last, in the current chunk.
  void Refill();

  StorageKind kind_;
  size_t size_ = 0;
  uint64_t text_end_ = 0;  // position after the last text
  Cursor cursor_;
  MemoryBudget* budget_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

inline void ValueColumn::AppendInteger(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  if (cursor_.room != 0 && kind_ == StorageKind::Integer && bits + cursor_.bias <= cursor_.limit)
    return Put(bits);
  AppendIntegerSlow(value);
}

inline void ValueColumn::AppendBoolean(bool value) {
  if (cursor_.room != 0 && kind_ == StorageKind::Boolean) {
    const size_t i = size_ & kChunkMask;
    cursor_.cell[i >> 3] |= static_cast<unsigned char>(value ? 1u << (i & 7) : 0u);
    --cursor_.room;
    ++size_;
    return;
  }
  AppendBooleanSlow(value);
}

inline void ValueColumn::AppendText(std::string_view bytes) {
  const size_t n = bytes.size();
  if (cursor_.room != 0 && n - 1 < cursor_.text_room) {  // 0 wraps, and is not taken
    const uint64_t end = text_end_ + n - cursor_.text_base;
    if (end <= cursor_.limit) {  // text ends are unsigned: no bias
      CopyText(cursor_.text, bytes.data(), n);
      cursor_.text += n;
      cursor_.text_room -= n;
      text_end_ += n;
      return Put(end);
    }
  }
  AppendTextSlow(bytes);
}

inline void ValueColumn::AppendNull() {
  if (cursor_.room != 0 && cursor_.nulls != nullptr) {
    const size_t i = size_ & kChunkMask;
    cursor_.nulls[i >> 6] |= uint64_t{1} << (i & 63);
    if (kind_ == StorageKind::Boolean) {  // bits start cleared
      --cursor_.room;
      ++size_;
      return;
    }
    // A null text ends where the previous one did; a null number is zero.
    return Put(kind_ == StorageKind::Text ? text_end_ - cursor_.text_base : 0);
  }
  AppendNullSlow();
}
