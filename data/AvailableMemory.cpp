#include "data/AvailableMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ByteClasses.h"

namespace {

// The value of the line "<key>:   <number> kB", in bytes.
std::optional<uint64_t> FieldBytes(std::string_view meminfo, std::string_view key) {
  for (size_t at = 0; at < meminfo.size();) {
    size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') continue;
    line.remove_prefix(key.size() + 1);
    while (!line.empty() && IsSpaceOrTab(line.front())) line.remove_prefix(1);
    uint64_t value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || rest == line.data()) return std::nullopt;
    const std::string_view unit(rest, line.data() + line.size() - rest);
    if (unit == " kB") {
      if (value > UINT64_MAX / 1024) return UINT64_MAX;
      return value * 1024;
    }
    return unit.empty() ? std::optional<uint64_t>(value) : std::nullopt;
  }
  return std::nullopt;
}

// The file's text; empty when it cannot be read.
std::string ReadWhole(const char* path) {
  std::ifstream file(path);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<uint64_t> ParseAvailableMemory(std::string_view meminfo) {
  const std::optional<uint64_t> available = FieldBytes(meminfo, "MemAvailable");
  if (!available) return std::nullopt;
  const uint64_t swap = FieldBytes(meminfo, "SwapFree").value_or(0);
  return swap > UINT64_MAX - *available ? UINT64_MAX : *available + swap;
}

std::optional<uint64_t> ParseMappedBytes(std::string_view maps) {
  uint64_t bytes = 0;
  for (size_t at = 0; at < maps.size();) {
    size_t end = maps.find('\n', at);
    if (end == std::string_view::npos) end = maps.size();
    const std::string_view line = maps.substr(at, end - at);
    at = end + 1;
    // "start-end perms offset device inode path", the addresses in hex.
    uint64_t first = 0, last = 0;
    const char* const stop = line.data() + line.size();
    const auto [dash, error] = std::from_chars(line.data(), stop, first, 16);
    if (error != std::errc() || dash == stop || *dash != '-') return std::nullopt;
    const auto [rest, error2] = std::from_chars(dash + 1, stop, last, 16);
    if (error2 != std::errc() || last < first || (rest != stop && *rest != ' '))
      return std::nullopt;
    bytes += last - first;
  }
  return bytes;
}

std::optional<uint64_t> AddressSpaceReach() {
  std::optional<uint64_t> reach;
  if constexpr (sizeof(void*) < sizeof(uint64_t)) reach = uint64_t{1} << (8 * sizeof(void*));
  if (rlimit limit; getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    reach = std::min<uint64_t>(reach.value_or(UINT64_MAX), limit.rlim_cur);
  return reach;
}

std::optional<uint64_t> AvailableMemory() {
  std::optional<uint64_t> available = ParseAvailableMemory(ReadWhole("/proc/meminfo"));
  if (const std::optional<uint64_t> reach = AddressSpaceReach()) {
    const std::string maps = ReadWhole("/proc/self/maps");
    if (const std::optional<uint64_t> mapped = ParseMappedBytes(maps); mapped && !maps.empty())
      available =
          std::min(available.value_or(UINT64_MAX), *mapped >= *reach ? 0 : *reach - *mapped);
  }
  return available;
}
