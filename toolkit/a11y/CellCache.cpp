#include "toolkit/a11y/CellCache.h"

#include <functional>
#include <utility>

#include "toolkit/a11y/GridCellAccessible.h"

namespace {

// Cells held after a reader last asked for them, so that a reader walking
// the rows on screen gets the same objects back.
constexpr size_t kRecentCells = 256;

}  // namespace

size_t CellKeyHash::operator()(const CellKey& key) const {
  return std::hash<int64_t>()(key.record * 1000003 + key.column);
}

AtkObject* CellCache::Header(int column) const {
  if (column < 0 || static_cast<size_t>(column) >= headers_.size()) return nullptr;
  return headers_[column].get();
}

AtkObject* CellCache::KeepHeader(int column, GObjectPtr<AtkObject> header) {
  if (headers_.size() <= static_cast<size_t>(column)) headers_.resize(column + 1);
  headers_[column] = std::move(header);
  return headers_[column].get();
}

AtkObject* CellCache::Find(CellKey key) const {
  auto found = live_.find(key);
  return found != live_.end() ? found->second : nullptr;
}

void CellCache::Add(CellKey key, AtkObject* cell) {
  live_.insert_or_assign(key, cell);
}

void CellCache::Remember(AtkObject* cell) {
  recent_.push_back(TakeReference(cell));
  // Letting go may finalize the oldest, which takes it out of `live_`.
  if (recent_.size() > kRecentCells) recent_.pop_front();
}

void CellCache::Forget(CellKey key, AtkObject* cell) {
  auto found = live_.find(key);
  if (found != live_.end() && found->second == cell) live_.erase(found);
}

void CellCache::Drop() {
  // Emptied first: a reader told that a cell went may ask the table again.
  auto live = std::exchange(live_, {});
  auto headers = std::exchange(headers_, {});
  auto recent = std::exchange(recent_, {});
  for (auto& [key, cell] : live) GridCellAccessibleInvalidate(cell);
  for (const GObjectPtr<AtkObject>& header : headers)
    if (header != nullptr) GridCellAccessibleInvalidate(header.get());
}  // the references held go here, after every cell is cut off
