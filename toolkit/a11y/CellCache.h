// The cell objects of the grid's accessible table, by place. Every cell
// alive is found again, so that a reader asking twice gets the same object;
// the headers and the cells last asked for are held, older cells live on
// only while a reader holds them. Dropping the cache cuts every cell off
// its table.
#pragma once

#include <atk/atk.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "toolkit/GObjectPtr.h"

// A cell's place: a record (kHeaderRecord for a header) and a column.
struct CellKey {
  int64_t record = -1;
  int column = -1;
  bool operator==(const CellKey&) const = default;
};

constexpr CellKey kNoCell{};

struct CellKeyHash {
  size_t operator()(const CellKey& key) const;
};

class CellCache {
 public:
  CellCache() = default;
  // Cuts off the cells still alive: they must not reach a table that went.
  ~CellCache() { Drop(); }
  CellCache(const CellCache&) = delete;
  CellCache& operator=(const CellCache&) = delete;

  // The header of `column` kept here, or null.
  AtkObject* Header(int column) const;
  // Keeps `header` as the header of `column`; returns it.
  AtkObject* KeepHeader(int column, GObjectPtr<AtkObject> header);

  // The data cell alive at `key`, or null (no new reference).
  AtkObject* Find(CellKey key) const;
  // Makes `cell`, a new cell that the caller holds, the one found at `key`.
  void Add(CellKey key, AtkObject* cell);
  // Holds `cell` as the most recently asked for; the oldest one held goes.
  void Remember(AtkObject* cell);
  // `cell`, at `key`, is being finalized.
  void Forget(CellKey key, AtkObject* cell);

  // Cuts every cell off its table and lets go of those held.
  void Drop();

 private:
  std::unordered_map<CellKey, AtkObject*, CellKeyHash> live_;  // weak
  std::deque<GObjectPtr<AtkObject>> recent_;                   // oldest first
  std::vector<GObjectPtr<AtkObject>> headers_;                 // by column
};
