#include "data/AvailableMemory.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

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
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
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

}  // namespace

std::optional<uint64_t> ParseAvailableMemory(std::string_view meminfo) {
  const std::optional<uint64_t> available = FieldBytes(meminfo, "MemAvailable");
  if (!available) return std::nullopt;
  const uint64_t swap = FieldBytes(meminfo, "SwapFree").value_or(0);
  return swap > UINT64_MAX - *available ? UINT64_MAX : *available + swap;
}

std::optional<uint64_t> AvailableMemory() {
  std::ifstream file("/proc/meminfo");
  if (!file) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return ParseAvailableMemory(text);
}
