#include "dataset/ValueColumn.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

struct ValueColumn::Chunk {
  std::unique_ptr<unsigned char[]> cells;  // values, bits or text ends
  std::unique_ptr<uint64_t[]> nulls;       // allocated at the first null
  std::unique_ptr<uint64_t[]> large;       // text rows held in `large_values`
  uint64_t text_base = 0;                  // position where the first text starts
  unsigned width = 0;                      // integer or text-end cell width in bytes
};

struct ValueColumn::Impl {
  static constexpr size_t kBitWords = kChunkValues / 64;

  std::vector<Chunk> chunks;
  TextArena texts;
  HeldBytes held;  // cells and bits

  // The rows of AppendUnreadable in row order, each with the end of its
  // bytes in `unreadable_bytes`, where they follow each other.
  struct Unreadable {
    uint64_t row;
    uint64_t end;
  };
  std::vector<Unreadable> unreadable;
  std::vector<char> unreadable_bytes;

  static size_t CellBytes(StorageKind kind, unsigned width) {
    switch (kind) {
      case StorageKind::Integer:
      case StorageKind::Text:
        return kChunkValues * width + kCellSlack;
      case StorageKind::Float:
      case StorageKind::DateTime:
        return kChunkValues * sizeof(double) + kCellSlack;
      case StorageKind::Boolean:
        return kChunkValues / 8;
    }
    return 0;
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
  // cell width of the first value.
  Chunk& ChunkFor(MemoryBudget* budget, StorageKind kind, size_t row, unsigned width,
                  uint64_t text_end) {
    const size_t index = row / kChunkValues;
    if (index == chunks.size()) {
      HeldBytes::ChargeGrowth(budget, chunks);
      Chunk chunk;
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
    const size_t bytes = CellBytes(kind, width);
    held.Charge(budget, bytes);
    auto cells = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    for (size_t i = 0; i < used; ++i) {
      if (kind == StorageKind::Integer)
        StoreInteger(cells.get(), width, i, LoadInteger(chunk.cells.get(), chunk.width, i));
      else
        StoreEnd(cells.get(), width, i, LoadEnd(chunk.cells.get(), chunk.width, i));
    }
    held.Release(CellBytes(kind, chunk.width));
    chunk.cells = std::move(cells);
    chunk.width = width;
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
  cursor_.cell = chunk.cells.get() + i * cursor_.step;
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
  impl_->SetBit(budget_, chunk.nulls, i);
  switch (kind_) {
    case StorageKind::Integer:
      StoreInteger(chunk.cells.get(), chunk.width, i, 0);
      break;
    case StorageKind::Float:
    case StorageKind::DateTime:
      Store(chunk.cells.get(), i, 0.0);
      break;
    case StorageKind::Boolean:
      break;  // bits start cleared
    case StorageKind::Text:
      StoreEnd(chunk.cells.get(), chunk.width, i, text_end_ - chunk.text_base);
      break;
  }
  ++size_;
}

void ValueColumn::AppendIntegerSlow(int64_t value) {
  RefillOnExit refill(*this);
  const unsigned width = WidthFor(value);
  Chunk* chunk = NextChunk(StorageKind::Integer, width);
  if (chunk == nullptr) return;
  const size_t i = size_ & kChunkMask;
  if (width > chunk->width) impl_->Widen(budget_, StorageKind::Integer, *chunk, width, i);
  StoreInteger(chunk->cells.get(), chunk->width, i, value);
  ++size_;
}

void ValueColumn::AppendSlow(StorageKind kind, double value) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(kind);
  if (chunk == nullptr) return;
  Store(chunk->cells.get(), size_ & kChunkMask, value);
  ++size_;
}

void ValueColumn::AppendBooleanSlow(bool value) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(StorageKind::Boolean);
  if (chunk == nullptr) return;
  const size_t i = size_ & kChunkMask;
  if (value) chunk->cells[i >> 3] |= static_cast<unsigned char>(1u << (i & 7));
  ++size_;
}

void ValueColumn::AppendTextSlow(std::string_view bytes) {
  RefillOnExit refill(*this);
  Chunk* chunk = NextChunk(StorageKind::Text);
  if (chunk == nullptr) return;
  Impl& impl = *impl_;
  const size_t i = size_ & kChunkMask;
  // Widened first: a failure below leaves the same values, only wider.
  const bool large = bytes.size() > kLargeText;
  const uint64_t stored = large ? sizeof(uint64_t) : bytes.size();
  if (impl.texts.TextStart(text_end_, stored) + stored - chunk->text_base > EndLimit(chunk->width))
    impl.Widen(budget_, StorageKind::Text, *chunk, 4, i);
  if (large) {
    // The mark's words are made first: once the index is stored, nothing
    // may fail before the row is counted.
    impl.MakeBits(budget_, chunk->large);
    impl.texts.PutLarge(budget_, bytes, text_end_);
    impl.SetBit(nullptr, chunk->large, i);
  } else {
    impl.texts.Put(budget_, bytes, text_end_);
  }
  StoreEnd(chunk->cells.get(), chunk->width, i, text_end_ - chunk->text_base);
  ++size_;
}

void ValueColumn::AppendUnreadable(std::string_view bytes) {
  assert((kind_ == StorageKind::Integer || kind_ == StorageKind::Float) &&
         "kept text for a column that holds no numbers");
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& impl = *impl_;
  // Room first, charged to the budget: once the row is counted nothing
  // may fail.
  HeldBytes::ChargeGrowth(budget_, impl.unreadable);
  if (impl.unreadable.size() == impl.unreadable.capacity())
    impl.unreadable.reserve(std::max<size_t>(1, 2 * impl.unreadable.size()));
  std::vector<char>& kept = impl.unreadable_bytes;
  if (bytes.size() > kept.capacity() - kept.size()) {
    const size_t capacity = std::max(2 * kept.capacity(), kept.size() + bytes.size());
    if (budget_ != nullptr) budget_->Charge(capacity - kept.capacity());
    kept.reserve(capacity);
  }
  if (kind_ == StorageKind::Float)
    AppendFloat(0.0);
  else
    AppendInteger(0);
  kept.insert(kept.end(), bytes.begin(), bytes.end());
  impl.unreadable.push_back({size_ - 1, kept.size()});
}

bool ValueColumn::IsNull(size_t row) const {
  if (row >= size_) return true;
  return GetBit(impl_->chunks[row >> kChunkShift].nulls.get(), row & kChunkMask);
}

int64_t ValueColumn::IntegerAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Integer) return 0;
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  return LoadInteger(chunk.cells.get(), chunk.width, row & kChunkMask);
}

double ValueColumn::FloatAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Float) return 0;
  return Load<double>(impl_->chunks[row >> kChunkShift].cells.get(), row & kChunkMask);
}

double ValueColumn::DateTimeAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::DateTime) return 0;
  return Load<double>(impl_->chunks[row >> kChunkShift].cells.get(), row & kChunkMask);
}

bool ValueColumn::BooleanAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Boolean) return false;
  const size_t i = row & kChunkMask;
  return (impl_->chunks[row >> kChunkShift].cells[i >> 3] >> (i & 7) & 1) != 0;
}

std::string_view ValueColumn::TextAt(size_t row) const {
  if (row >= size_ || kind_ != StorageKind::Text) return {};
  const Chunk& chunk = impl_->chunks[row >> kChunkShift];
  const size_t i = row & kChunkMask;
  const uint64_t previous =
      chunk.text_base + (i == 0 ? 0 : LoadEnd(chunk.cells.get(), chunk.width, i - 1));
  const uint64_t end = chunk.text_base + LoadEnd(chunk.cells.get(), chunk.width, i);
  const TextArena& texts = impl_->texts;
  const std::string_view stored = texts.Get(texts.TextStart(previous, end - previous), end);
  return GetBit(chunk.large.get(), i) ? texts.LargeAt(stored) : stored;
}

std::optional<std::string_view> ValueColumn::UnreadableAt(size_t row) const {
  if (!impl_ || impl_->unreadable.empty()) return std::nullopt;
  const std::vector<Impl::Unreadable>& rows = impl_->unreadable;
  const auto found = std::lower_bound(
      rows.begin(), rows.end(), row,
      [](const Impl::Unreadable& kept, size_t wanted) { return kept.row < wanted; });
  if (found == rows.end() || found->row != row) return std::nullopt;
  const uint64_t start = found == rows.begin() ? 0 : std::prev(found)->end;
  return std::string_view(impl_->unreadable_bytes.data() + start, found->end - start);
}

size_t ValueColumn::MemoryBytes() const {
  if (!impl_) return 0;
  return sizeof(Impl) + impl_->chunks.capacity() * sizeof(Chunk) + impl_->held.Held() +
         impl_->texts.MemoryBytes() + impl_->unreadable.capacity() * sizeof(Impl::Unreadable) +
         impl_->unreadable_bytes.capacity();
}

void ValueColumn::ShrinkToFit() {
  if (!impl_) return;
  impl_->texts.ShrinkLastBlock(text_end_);
  Refill();  // the cursor pointed into the old block
}

void ValueColumn::Clear() {
  impl_ = std::make_unique<Impl>();
  size_ = 0;
  text_end_ = 0;
  cursor_ = {};
}
