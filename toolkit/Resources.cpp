/*
 * Keeps registered blobs in one list, searched by type and name; it stores views, so the bytes
 * must outlive their entry.
 */
#include "toolkit/Resources.h"

#include <algorithm>
#include <vector>

namespace {
struct Resource {
  std::string name;
  ResourceType type;
  std::string_view bytes;
};

std::vector<Resource>& Table() {
  // Built on first use, so static objects of other files can register before main.
  static std::vector<Resource> table;
  return table;
}
}  // namespace

void RegisterResource(std::string name, ResourceType type, std::string_view bytes) {
  // Replaces an earlier entry of the same key; must run before `name` is moved from.
  UnregisterResource(name, type);
  Table().push_back({std::move(name), type, bytes});
}

void UnregisterResource(std::string_view name, ResourceType type) {
  auto& table = Table();
  table.erase(std::remove_if(table.begin(), table.end(),
                             [&](const Resource& r) { return r.type == type && r.name == name; }),
              table.end());
}

std::optional<std::string_view> FindResource(std::string_view name, ResourceType type) {
  for (const Resource& r : Table())
    if (r.type == type && r.name == name) return r.bytes;
  return std::nullopt;
}
