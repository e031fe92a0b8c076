// One idea, hence one file: how a value column lays out its rows in memory
// and reads them back (numbers, bits, text ends and kept texts by chunk).
#include "dataset/ValueColumn.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

// Layout
//
// Cells are not zeroed when allocated (the kernel has just zeroed the fresh
// pages; zeroing again would touch every byte twice): every row appended
// writes its cell (a null number a zero, a null text the previous end), and
// no cell past the last row is read.
//
// Values live in chunks of kChunkValues rows; a row's chunk and slot in it
// come from shifts, so every read is O(1). A chunk is allocated whole when
// its first row is appended and never moves or grows afterwards, except that
// an integer chunk widens its cells (1, 2, 4 or 8 bytes) when a value does
// not fit: that copies at most one chunk, at most three times. A chunk's
// cells start as wide as its first value needs.
//
// Texts go into the TextArena (TextArena.h), which hands out positions. A
// chunk records its first text position and, per row, the end of the value
// relative to it (16 bits while the chunk's positions span less than 64 KiB,
// widened to 32 bits once they do, as when a text moves on to the next
// block; a chunk starts at 32 bits when the one before it held more than
// 64 KiB of text); the value's start is the end of the previous row, or the
// start of the next block when the value did not fit there -- the reader
// repeats the writer's test (TextArena::TextStart). A value longer than
// kLargeText is stored apart by the arena, and a per-row bit says so. That
// keeps a chunk's positions well inside 32 bits: at most 4096 values of up
// to 64 KiB.
//
// A number chunk (every kind but Text) keeps the texts of its unreadable
// rows the same way, in the same arena, with one end per kept text (the
// k-th kept row's at k), relative to a first position made at the chunk's
// first such row. Those rows take no number cell: a whole-number, float or
// date-time chunk holds the cells of its other rows in order, so a row's
// cell is its row less the kept rows before it, and a mixed chunk costs
// about what its texts would cost in a text column. Which rows keep a text
// is a bit per row with the count before each word (KeptRows), made only
// once a chunk mixes kept rows and others: while every row of a chunk so
// far keeps a text, the row is the text's number. Yes/no bits stay one per
// row. A chunk is made for the rows it may take; once it is full, a mixed
// chunk's cells and ends are cut to the rows they hold. A chunk whose first
// row is unreadable makes its number cells only when a number or a null
// comes; until then every row of it reads 0, and every append to it takes
// the out-of-line path.

namespace {

// Numbers and text ends are stored 8 bytes at a time (see ValueColumn::Put).
constexpr size_t kCellSlack = 8;

bool GetBit(const uint64_t* words, size_t i) {
  return words != nullptr && (words[i >> 6] >> (i & 63) & 1) != 0;
}

template <typename T>
T Load(const unsigned char* cells, size_t i) {
  T value;
  std::memcpy(&value, cells + i * sizeof(T), sizeof(T));
  return value;
}

template <typename T>
void Store(unsigned char* cells, size_t i, T value) {
  std::memcpy(cells + i * sizeof(T), &value, sizeof(T));
}

int64_t LoadInteger(const unsigned char* cells, unsigned width, size_t i) {
  switch (width) {
    case 1:
      return Load<int8_t>(cells, i);
    case 2:
      return Load<int16_t>(cells, i);
    case 4:
      return Load<int32_t>(cells, i);
    default:
      return Load<int64_t>(cells, i);
  }
}

void StoreInteger(unsigned char* cells, unsigned width, size_t i, int64_t value) {
  switch (width) {
    case 1:
      Store(cells, i, static_cast<int8_t>(value));
      break;
    case 2:
      Store(cells, i, static_cast<int16_t>(value));
      break;
    case 4:
      Store(cells, i, static_cast<int32_t>(value));
      break;
    default:
      Store(cells, i, value);
      break;
  }
}

uint64_t LoadEnd(const unsigned char* cells, unsigned width, size_t i) {
  return width == 2 ? Load<uint16_t>(cells, i) : Load<uint32_t>(cells, i);
}

void StoreEnd(unsigned char* cells, unsigned width, size_t i, uint64_t end) {
  if (width == 2)
    Store(cells, i, static_cast<uint16_t>(end));
  else
    Store(cells, i, static_cast<uint32_t>(end));
}

// Makes a number cell read 0, as a null's row does. Yes/no bits start
// cleared; text cells hold ends, which their callers set.
void StoreZeroNumber(StorageKind kind, unsigned char* cells, unsigned width, size_t i) {
  switch (kind) {
    case StorageKind::Integer:
      StoreInteger(cells, width, i, 0);
      break;
    case StorageKind::Float:
    case StorageKind::DateTime:
      Store(cells, i, 0.0);
      break;
    case StorageKind::Boolean:
    case StorageKind::Text:
      break;
  }
}

uint64_t EndLimit(unsigned width) {
  return width == 2 ? 0xFFFF : 0xFFFFFFFF;
}

template <typename T>
bool Fits(int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

unsigned WidthFor(int64_t value) {
  if (Fits<int8_t>(value)) return 1;
  if (Fits<int16_t>(value)) return 2;
  if (Fits<int32_t>(value)) return 4;
  return 8;
}

}  // namespace

// Text ends, relative to the position where the first of them starts
// (Layout): those of a text chunk's rows, or of a number chunk's kept texts.
struct TextEnds {
  unsigned char* cells;
  unsigned width;
  uint64_t base;

  uint64_t EndAt(size_t i) const { return base + LoadEnd(cells, width, i); }
  uint64_t PreviousEnd(size_t i) const { return i == 0 ? base : EndAt(i - 1); }
};

// Which rows of a mixed number chunk keep a text: a bit per row, and the
// kept rows before each word of them, up to the word of the last kept row.
struct ValueColumn::KeptRows {
  static constexpr size_t kWords = kChunkValues / 64;
  uint64_t bits[kWords] = {};
  uint16_t before[kWords] = {};
  unsigned counted_words = 0;  // `before` holds the words below this
  unsigned count = 0;

  bool Has(size_t i) const { return (bits[i >> 6] >> (i & 63) & 1) != 0; }
  // Kept rows above every row before it: the last kept row's word or a
  // later one.
  size_t Before(size_t i) const {
    const size_t word = i >> 6;
    const size_t below = word < counted_words ? before[word] : count;
    return below + static_cast<size_t>(std::popcount(bits[word] & ((uint64_t{1} << (i & 63)) - 1)));
  }
  void Add(size_t i) {
    const size_t word = i >> 6;
    while (counted_words <= word) before[counted_words++] = static_cast<uint16_t>(count);
    bits[word] |= uint64_t{1} << (i & 63);
    ++count;
  }
};

struct ValueColumn::Chunk {
  std::unique_ptr<unsigned char[]> cells;  // values, bits or text ends
  std::unique_ptr<uint64_t[]> nulls;       // allocated at the first null
  std::unique_ptr<uint64_t[]> large;       // text rows held in `large_values`
  std::unique_ptr<uint64_t[]> binary;      // text rows shown by a placeholder
  uint64_t text_base = 0;                  // position where the first text starts
  unsigned width = 0;                      // integer or text-end cell width in bytes
  // Number chunks: the ends of the kept texts, how many, and which rows
  // keep them once the chunk mixes them with others (Layout).
  std::unique_ptr<unsigned char[]> kept;
  uint64_t kept_base = 0;
  unsigned kept_width = 0;
  unsigned kept_count = 0;
  bool cut = false;  // full, its cells and ends cut to its rows
  std::unique_ptr<KeptRows> kept_rows;

  TextEnds Texts() const { return {cells.get(), width, text_base}; }
  TextEnds Kept() const { return {kept.get(), kept_width, kept_base}; }
  // Whether row `i`, below the chunk's next row, keeps a text.
  bool Keeps(size_t i) const { return kept_rows ? kept_rows->Has(i) : i < kept_count; }
  // The number cell of row `i`, which keeps no text; or of the next row.
  size_t CellOf(size_t i) const { return kept_rows ? i - kept_rows->Before(i) : i - kept_count; }
};

struct ValueColumn::Impl {
  static constexpr size_t kBitWords = kChunkValues / 64;

  std::vector<Chunk> chunks;
  TextArena texts;
  HeldBytes held;  // cells and bits

  // The bytes of `count` cells of `kind`, `width` bytes each where the
  // kind's cells have no width of their own, with the slack the appending
  // writes need while `slack`.
  static size_t CellBytes(StorageKind kind, unsigned width, size_t count = kChunkValues,
                          bool slack = true) {
    const unsigned bits = FactsOf(kind).cell_bits;
    if (bits == 1) return (count + 7) / 8;  // bits, set by OR
    return count * (bits != 0 ? bits / 8 : width) + (slack ? kCellSlack : 0);
  }

  // Makes a chunk's bit words (cleared) when it has none yet.
  void MakeBits(MemoryBudget* budget, std::unique_ptr<uint64_t[]>& words) {
    if (words) return;
    held.Charge(budget, kBitWords * sizeof(uint64_t));
    words = std::make_unique<uint64_t[]>(kBitWords);
  }

  void SetBit(MemoryBudget* budget, std::unique_ptr<uint64_t[]>& words, size_t i) {
    MakeBits(budget, words);
    words[i >> 6] |= uint64_t{1} << (i & 63);
  }

  // The chunk for a new row, allocated when the row is the first of it (and
  // not already made by an append that then failed). `width` is the integer
  // cell width of the first value; 0 makes a number chunk without cells.
  Chunk& ChunkFor(MemoryBudget* budget, StorageKind kind, size_t row, unsigned width,
                  uint64_t text_end) {
    const size_t index = row / kChunkValues;
    if (index == chunks.size()) {
      HeldBytes::ChargeGrowth(budget, chunks);
      if (!chunks.empty()) CutToRows(kind, chunks.back());
      Chunk chunk;
      if (width == 0 && kind != StorageKind::Text) {
        chunks.push_back(std::move(chunk));
        return chunks.back();
      }
      if (kind == StorageKind::Integer) chunk.width = width;
      // Narrow text ends unless the chunk before needed wide ones for its bytes
      // (not merely for a move to the next block).
      if (kind == StorageKind::Text)
        chunk.width =
            chunks.empty() || texts.BytesBetween(chunks.back().text_base, text_end) <= EndLimit(2)
                ? 2
                : 4;
      const size_t bytes = CellBytes(kind, chunk.width);
      held.Charge(budget, bytes);
      // Boolean cells are bits set by OR; the others are written whole.
      chunk.cells = kind == StorageKind::Boolean
                        ? std::make_unique<unsigned char[]>(bytes)
                        : std::make_unique_for_overwrite<unsigned char[]>(bytes);
      chunk.text_base = text_end;
      chunks.push_back(std::move(chunk));
    }
    return chunks[index];
  }

  // Copies the first `used` cells into wider ones: integers keep their sign,
  // text ends are unsigned.
  void Widen(MemoryBudget* budget, StorageKind kind, Chunk& chunk, unsigned width, size_t used) {
    WidenCells(budget, kind, chunk.cells, chunk.width, width, used);
  }
  void WidenCells(MemoryBudget* budget, StorageKind kind, std::unique_ptr<unsigned char[]>& cells,
                  unsigned& width, unsigned wider, size_t used) {
    const size_t bytes = CellBytes(kind, wider);
    held.Charge(budget, bytes);
    auto widened = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    for (size_t i = 0; i < used; ++i) {
      if (kind == StorageKind::Integer)
        StoreInteger(widened.get(), wider, i, LoadInteger(cells.get(), width, i));
      else
        StoreEnd(widened.get(), wider, i, LoadEnd(cells.get(), width, i));
    }
    held.Release(CellBytes(kind, width));
    cells = std::move(widened);
    width = wider;
  }

  // The number cells of a chunk that had none, the cells of the nulls
  // before reading 0 (the bits of the rows before false). `width`: the
  // integer cell width.
  void MakeCells(MemoryBudget* budget, StorageKind kind, Chunk& chunk, unsigned width) {
    if (kind == StorageKind::Integer) chunk.width = width;
    const size_t bytes = CellBytes(kind, chunk.width);
    held.Charge(budget, bytes);
    chunk.cells = std::make_unique<unsigned char[]>(bytes);
  }

  // Before a row that keeps no text goes into a chunk whose rows so far all
  // keep one: the bits that say which do (Layout).
  void MarkKeptRows(MemoryBudget* budget, Chunk& chunk) {
    if (chunk.kept_count == 0 || chunk.kept_rows) return;
    held.Charge(budget, sizeof(KeptRows));
    auto rows = std::make_unique<KeptRows>();
    for (size_t i = 0; i < chunk.kept_count; ++i) rows->Add(i);
    chunk.kept_rows = std::move(rows);
  }

  // Cuts the cells and kept ends of a full chunk that mixes kept texts and
  // numbers to the rows they hold; nothing is appended to it any more.
  void CutToRows(StorageKind kind, Chunk& chunk) {
    if (chunk.kept_count == 0 || chunk.cut) return;
    chunk.cut = true;
    const auto cut = [&](std::unique_ptr<unsigned char[]>& cells, StorageKind cell_kind,
                         unsigned width, size_t count) {
      const size_t bytes = CellBytes(cell_kind, width, count, false);
      const size_t old_bytes = CellBytes(cell_kind, width);
      if (bytes >= old_bytes) return;
      auto fewer = std::make_unique_for_overwrite<unsigned char[]>(bytes);
      std::memcpy(fewer.get(), cells.get(), bytes);
      cells = std::move(fewer);
      held.Release(old_bytes - bytes);
    };
    cut(chunk.kept, StorageKind::Text, chunk.kept_width, chunk.kept_count);
    if (chunk.cells && FactsOf(kind).cell_bits != 1)
      cut(chunk.cells, kind, chunk.width, kChunkValues - chunk.kept_count);
  }

  // Stores `bytes` after `text_end` as the text at `slot` of the ends
  // `cells` (`width` bytes each, from `base`), for row `row` of its chunk:
  // a text longer than kLargeText apart, marked in `large`. Widens the ends
  // first when the new end needs it; on an error nothing is stored.
  void PutText(MemoryBudget* budget, std::unique_ptr<unsigned char[]>& cells, unsigned& width,
               uint64_t base, std::unique_ptr<uint64_t[]>& large, size_t slot, size_t row,
               std::string_view bytes, uint64_t& text_end) {
    // Widened first: a failure below leaves the same values, only wider.
    const bool is_large = bytes.size() > kLargeText;
    const uint64_t stored = is_large ? sizeof(uint64_t) : bytes.size();
    if (texts.TextStart(text_end, stored) + stored - base > EndLimit(width))
      WidenCells(budget, StorageKind::Text, cells, width, 4, slot);
    if (is_large) {
      // The mark's words are made first: once the index is stored, nothing
      // may fail before the row is counted.
      MakeBits(budget, large);
      texts.PutLarge(budget, bytes, text_end);
      SetBit(nullptr, large, row);
    } else {
      texts.Put(budget, bytes, text_end);
    }
    StoreEnd(cells.get(), width, slot, text_end - base);
  }

  // The text at `slot` of the ends `ends`, of row `row` of `chunk`.
  std::string_view TextOf(const Chunk& chunk, const TextEnds& ends, size_t slot, size_t row) const {
    const uint64_t previous = ends.PreviousEnd(slot);
    const uint64_t end = ends.EndAt(slot);
    const std::string_view stored = texts.Get(texts.TextStart(previous, end - previous), end);
    return GetBit(chunk.large.get(), row) ? texts.LargeAt(stored) : stored;
  }

  // The kept text of row `i` of `chunk`, which keeps one.
  std::string_view KeptTextOf(const Chunk& chunk, size_t i) const {
    return TextOf(chunk, chunk.Kept(), chunk.kept_rows ? chunk.kept_rows->Before(i) : i, i);
  }
};

ValueColumn::ValueColumn(StorageKind kind) : kind_(kind), impl_(std::make_unique<Impl>()) {}
ValueColumn::~ValueColumn() = default;

ValueColumn::ValueColumn(ValueColumn&& other) noexcept
    : kind_(other.kind_),
      size_(std::exchange(other.size_, 0)),
      text_end_(std::exchange(other.text_end_, 0)),
      cursor_(std::exchange(other.cursor_, {})),
      budget_(std::exchange(other.budget_, nullptr)),
      impl_(std::move(other.impl_)) {}

ValueColumn& ValueColumn::operator=(ValueColumn&& other) noexcept {
  if (this != &other) {
    kind_ = other.kind_;
    size_ = std::exchange(other.size_, 0);
    text_end_ = std::exchange(other.text_end_, 0);
    cursor_ = std::exchange(other.cursor_, {});
    budget_ = std::exchange(other.budget_, nullptr);
    impl_ = std::move(other.impl_);
  }
  return *this;
}

// Refills the cursor when an out-of-line append ends, by return or by an
// exception: a widened chunk or a new block must not leave it pointing at
// cells or bytes that are gone.
class ValueColumn::RefillOnExit {
 public:
  explicit RefillOnExit(ValueColumn& column) : column_(column) {}
  ~RefillOnExit() { column_.Refill(); }
  RefillOnExit(const RefillOnExit&) = delete;
  RefillOnExit& operator=(const RefillOnExit&) = delete;

 private:
  ValueColumn& column_;
};

void ValueColumn::Refill() {
  cursor_ = {};
  const size_t i = size_ & kChunkMask;
  if (i == 0 || !impl_) return;  // the next row starts a chunk
  Chunk& chunk = impl_->chunks[size_ >> kChunkShift];
  if (!chunk.cells) return;  // a number chunk without cells yet: all out of line
  cursor_.room = kChunkValues - i;
  cursor_.nulls = chunk.nulls.get();
  switch (kind_) {
    case StorageKind::Integer: {
      const unsigned bits = 8 * chunk.width;
      cursor_.bias = uint64_t{1} << (bits - 1);
      cursor_.limit = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
      cursor_.step = chunk.width;
      break;
    }
    case StorageKind::Float:
    case StorageKind::DateTime:
      cursor_.step = sizeof(double);
      break;
    case StorageKind::Boolean:
      break;
    case StorageKind::Text: {
      cursor_.limit = EndLimit(chunk.width);
      cursor_.step = chunk.width;
      cursor_.text_base = chunk.text_base;
      const TextArena::Room room = impl_->texts.RoomAfter(text_end_);
      cursor_.text = room.bytes;
      cursor_.text_room = std::min(room.size, kLargeText);
      break;
    }
  }
  cursor_.cell = chunk.cells.get() + chunk.CellOf(i) * cursor_.step;
}

ValueColumn::Chunk* ValueColumn::NextChunk(StorageKind kind, unsigned width) {
  assert(kind == kind_ && "a value of another storage kind than the column's");
  if (kind != kind_) {
    AppendNull();
    return nullptr;
  }
  if (!impl_) impl_ = std::make_unique<Impl>();
  return &impl_->ChunkFor(budget_, kind_, size_, width, text_end_);
}

void ValueColumn::AppendNullSlow() {
  RefillOnExit refill(*this);
  if (!impl_) impl_ = std::make_unique<Impl>();
  Chunk& chunk = impl_->ChunkFor(budget_, kind_, size_, 1, text_end_);
  const size_t i = size_ & kChunkMask;
  impl_->MarkKeptRows(budget_, chunk);
  impl_->SetBit(budget_, chunk.nulls, i);
  if (!chunk.cells) {  // its cells, once made, start at 0
    ++size_;
    return;
  }
  if (kind_ == StorageKind::Text)
    StoreEnd(chunk.cells.get(), chunk.width, i, text_end_ - chunk.text_base);
  else
    StoreZeroNumber(kind_, chunk.cells.get(), chunk.width, chunk.CellOf(i));
  ++size_;
}

void ValueColumn::AppendIntegerSlow(int64_t value) {
  RefillOnExit refill(*this);
  const unsigned width = WidthFor(value);
  Chunk* chunk = NextChunk(StorageKind::Integer, width);
  if (chunk == nullptr) return;
  impl_->MarkKeptRows(budget_, *chunk);
  const size_t cell = chunk->CellOf(size_ & kChunkMask);
  if (!chunk->cells)
    impl_->MakeCells(budget_, StorageKind::Integer, *chunk, width);
  else if (width > chunk->width)
    impl_->Widen(budget_, StorageKind::Integer, *chunk, width, cell);
  StoreInteger(chunk->cells.get(), chunk->width, cell, value);
  ++size_;
}

void ValueColumn::AppendSlow(StorageKind kind, double value) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(kind);
  if (chunk == nullptr) return;
  impl_->MarkKeptRows(budget_, *chunk);
  if (!chunk->cells) impl_->MakeCells(budget_, kind, *chunk, 0);
  Store(chunk->cells.get(), chunk->CellOf(size_ & kChunkMask), value);
  ++size_;
}

void ValueColumn::AppendBooleanSlow(bool value) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(StorageKind::Boolean);
  if (chunk == nullptr) return;
  impl_->MarkKeptRows(budget_, *chunk);
  if (!chunk->cells) impl_->MakeCells(budget_, StorageKind::Boolean, *chunk, 0);
  const size_t i = size_ & kChunkMask;
  if (value) chunk->cells[i >> 3] |= static_cast<unsigned char>(1u << (i & 7));
  ++size_;
}

void ValueColumn::AppendTextSlow(std::string_view bytes) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(StorageKind::Text);
  if (chunk == nullptr) return;
  const size_t i = size_ & kChunkMask;
  impl_->PutText(budget_, chunk->cells, chunk->width, chunk->text_base, chunk->large, i, i, bytes,
                 text_end_);
  ++size_;
}

void ValueColumn::AppendUnreadable(std::string_view bytes) {
  assert(kind_ != StorageKind::Text && !bytes.empty() && "kept text for a text column");
  if (kind_ == StorageKind::Text || bytes.empty()) return AppendText(bytes);
  // The common case of a column of codes: the row follows a kept text in a
  // chunk whose rows all keep one (and whose cursor has no room, so it
  // needs no refill), and the text fits its block and its end the ends'
  // width.
  if (const size_t i = size_ & kChunkMask; i != 0 && bytes.size() <= kLargeText) {
    Chunk& chunk = impl_->chunks[size_ >> kChunkShift];
    if (!chunk.cells && chunk.kept_count == i) {
      const TextArena::Room room = impl_->texts.RoomAfter(text_end_);
      const uint64_t end = text_end_ + bytes.size() - chunk.kept_base;
      if (bytes.size() <= room.size && end <= EndLimit(chunk.kept_width)) {
        CopyText(room.bytes, bytes.data(), bytes.size());
        text_end_ += bytes.size();
        StoreEnd(chunk.kept.get(), chunk.kept_width, i, end);
        chunk.kept_count = static_cast<unsigned>(i + 1);
        ++size_;
        return;
      }
    }
  }
  RefillOnExit refill(*this);
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& impl = *impl_;
  // A chunk that starts with such a row makes no number cells (width 0).
  Chunk& chunk = impl.ChunkFor(budget_, kind_, size_, 0, text_end_);
  const size_t i = size_ & kChunkMask;
  // A row after others that keep no text: which rows keep one is marked.
  if (i != chunk.kept_count && !chunk.kept_rows) {
    impl.held.Charge(budget_, sizeof(KeptRows));
    chunk.kept_rows = std::make_unique<KeptRows>();
  }
  if (!chunk.kept) {
    const size_t bytes_held = Impl::CellBytes(StorageKind::Text, 2);
    impl.held.Charge(budget_, bytes_held);
    chunk.kept = std::make_unique_for_overwrite<unsigned char[]>(bytes_held);
    chunk.kept_width = 2;
    chunk.kept_base = text_end_;
  }
  impl.PutText(budget_, chunk.kept, chunk.kept_width, chunk.kept_base, chunk.large,
               chunk.kept_count, i, bytes, text_end_);
  if (chunk.kept_rows) chunk.kept_rows->Add(i);
  ++chunk.kept_count;
  ++size_;
}

void ValueColumn::MarkLastBinary() {
  assert(size_ > 0 && "a binary mark for no row");
  if (size_ == 0) return;
  const size_t row = size_ - 1;
  impl_->SetBit(budget_, impl_->chunks[row >> kChunkShift].binary, row & kChunkMask);
}

bool ValueColumn::IsBinaryAt(size_t row) const {
  if (row >= size_) return false;
  return GetBit(impl_->chunks[row >> kChunkShift].binary.get(), row & kChunkMask);
}

bool ValueColumn::IsNull(size_t row) const {
  if (row >= size_) return true;
  return GetBit(impl_->chunks[row >> kChunkShift].nulls.get(), row & kChunkMask);
}

int64_t ValueColumn::IntegerAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Integer) return 0;
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  if (!chunk.cells || chunk.Keeps(i)) return 0;
  return LoadInteger(chunk.cells.get(), chunk.width, chunk.CellOf(i));
}

double ValueColumn::FloatAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Float) return 0;
  return CellAt(row).number;
}

double ValueColumn::DateTimeAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::DateTime) return 0;
  return CellAt(row).number;
}

bool ValueColumn::BooleanAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Boolean) return false;
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  return chunk.cells && (chunk.cells[i >> 3] >> (i & 7) & 1) != 0;
}

std::string_view ValueColumn::TextAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Text) return {};
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  return impl_->TextOf(chunk, chunk.Texts(), i, i);
}

std::optional<std::string_view> ValueColumn::UnreadableAt(size_t row) const {
  if (row >= size_ || kind_ == StorageKind::Text) return std::nullopt;
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  if (!chunk.Keeps(i)) return std::nullopt;
  return impl_->KeptTextOf(chunk, i);
}

StoredCell ValueColumn::CellAt(size_t row) const {
  StoredCell cell;
  if (row >= size_) return cell;
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  if (GetBit(chunk.nulls.get(), i)) return cell;
  if (kind_ == StorageKind::Text) {
    cell.holds =
        GetBit(chunk.binary.get(), i) ? StoredCell::Holds::Binary : StoredCell::Holds::Value;
    cell.text = impl_->TextOf(chunk, chunk.Texts(), i, i);
    return cell;
  }
  if (chunk.Keeps(i)) {
    cell.holds =
        GetBit(chunk.binary.get(), i) ? StoredCell::Holds::Binary : StoredCell::Holds::KeptText;
    cell.text = impl_->KeptTextOf(chunk, i);
    return cell;
  }
  cell.holds = StoredCell::Holds::Value;
  if (!chunk.cells) return cell;  // a null's row reads 0 (Layout)
  switch (kind_) {
    case StorageKind::Integer:
      cell.whole = LoadInteger(chunk.cells.get(), chunk.width, chunk.CellOf(i));
      break;
    case StorageKind::Float:
    case StorageKind::DateTime:
      cell.number = Load<double>(chunk.cells.get(), chunk.CellOf(i));
      break;
    case StorageKind::Boolean:
      cell.whole = chunk.cells[i >> 3] >> (i & 7) & 1;
      break;
    case StorageKind::Text:
      break;
  }
  return cell;
}

size_t ValueColumn::MemoryBytes() const {
  if (!impl_) return 0;
  return sizeof(Impl) + impl_->chunks.capacity() * sizeof(Chunk) + impl_->held.Held() +
         impl_->texts.MemoryBytes();
}

void ValueColumn::ShrinkToFit() {
  if (!impl_) return;
  if (size_ != 0 && (size_ & kChunkMask) == 0) impl_->CutToRows(kind_, impl_->chunks.back());
  impl_->texts.ShrinkLastBlock(text_end_);
  Refill();  // the cursor pointed into the old block
}

void ValueColumn::Clear() {
  impl_ = std::make_unique<Impl>();
  size_ = 0;
  text_end_ = 0;
  cursor_ = {};
}
