/*
 * Works out how many bytes the process can still obtain, from kernel text files, the address-space
 * limit and trial mappings. The Parse functions see only the text handed to them, so they give the
 * same answer for the same text; the functions without parameters read the running system and feed
 * them. AvailableMemory starts from the system's figure and lowers it to what is left of the
 * reach. Throughout, nullopt means that a figure is not to be had, which is different from 0.
 */
#include "data/AvailableMemory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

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
    // The colon must stand directly behind the key, so a longer name that merely begins with the
    // key is passed over. The size test keeps the index inside the line.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') continue;
    line.remove_prefix(key.size() + 1);
    while (!line.empty() && IsSpaceOrTab(line.front())) line.remove_prefix(1);
    uint64_t value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // A number too large for 64 bits is an error here and gives nullopt, whereas one that
    // overflows only when scaled to bytes is capped below.
    if (error != std::errc() || rest == line.data()) return std::nullopt;
    const std::string_view unit(rest, line.data() + line.size() - rest);
    // "MemAvailable:   2048 kB" leaves the unit " kB" and gives 2048 * 1024 = 2097152; a number
    // with nothing behind it counts as bytes.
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
  // Files under /proc report a size of 0, so the text is read until the stream ends.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A line of /proc/self/maps: "start-end perms offset device inode path",
// the addresses in hex.
struct Range {
  // `end` is the first address behind the mapping: "1000-3000" covers 0x2000 = 8192 bytes.
  uint64_t start, end;
};
std::optional<Range> ParseRange(std::string_view line) {
  Range range{};
  const char* const stop = line.data() + line.size();
  const auto [dash, error] = std::from_chars(line.data(), stop, range.start, 16);
  if (error != std::errc() || dash == stop || *dash != '-') return std::nullopt;
  const auto [rest, error2] = std::from_chars(dash + 1, stop, range.end, 16);
  // Refusing an end below the start keeps the subtraction in ParseMappedBytes from wrapping
  // around.
  if (error2 != std::errc() || range.end < range.start || (rest != stop && *rest != ' '))
    return std::nullopt;
  return range;
}

}  // namespace

std::optional<uint64_t> ParseAvailableMemory(std::string_view meminfo) {
  const std::optional<uint64_t> available = FieldBytes(meminfo, "MemAvailable");
  if (!available) return std::nullopt;
  const uint64_t swap = FieldBytes(meminfo, "SwapFree").value_or(0);
  return swap > UINT64_MAX - *available ? UINT64_MAX : *available + swap;
}

// Empty text gives 0, not nullopt, so a caller must tell an unreadable file apart itself.
std::optional<uint64_t> ParseMappedBytes(std::string_view maps) {
  uint64_t bytes = 0;
  for (size_t at = 0; at < maps.size();) {
    size_t end = maps.find('\n', at);
    if (end == std::string_view::npos) end = maps.size();
    const std::string_view line = maps.substr(at, end - at);
    at = end + 1;
    const std::optional<Range> range = ParseRange(line);
    if (!range) return std::nullopt;
    bytes += range->end - range->start;
  }
  return bytes;
}

std::optional<uint64_t> ParseHighestMappingEnd(std::string_view maps) {
  std::optional<uint64_t> highest;
  for (size_t at = 0; at < maps.size();) {
    size_t end = maps.find('\n', at);
    if (end == std::string_view::npos) end = maps.size();
    const std::string_view line = maps.substr(at, end - at);
    at = end + 1;
    // Skipped before parsing, since a gate page would otherwise count as the highest mapping and
    // the probe would start above user space.
    if (line.ends_with("[vsyscall]") || line.ends_with("[vectors]")) continue;
    const std::optional<Range> range = ParseRange(line);
    if (!range) return std::nullopt;
    highest = std::max(highest.value_or(0), range->end);
  }
  return highest;
}

uint64_t FindUserSpaceEnd(uint64_t from, uint64_t limit, uint64_t page,
                          const std::function<bool(uint64_t)>& can_map) {
  // No page size, no probe: the pointers' reach, as before probing.
  if (page == 0) return limit;
  // Below `low` is user space, from `high` on is not.
  uint64_t low = from, high = limit;
  while (low < high) {
    // Rounding down to a page keeps `middle` aligned and below `high`, so each round shrinks the
    // range. With pages of 0x1000, low 0 and high 0x8000 probe 0x4000; if that maps, low becomes
    // 0x5000 and 0x6000 is next. The result is right only if can_map changes from true to false
    // once.
    const uint64_t middle = low + (high - low) / 2 / page * page;
    if (can_map(middle))
      low = middle + page;
    else
      high = middle;
  }
  return low;
}

std::optional<uint64_t> ProbeUserSpaceEnd() {
  const std::optional<uint64_t> highest = ParseHighestMappingEnd(ReadWhole("/proc/self/maps"));
  const long page_size = sysconf(_SC_PAGESIZE);
  if (!highest || page_size <= 0) return std::nullopt;
  const uint64_t page = static_cast<uint64_t>(page_size);
  // The pointers' reach, less a page where it is 2^64 (not a uint64_t).
  const uint64_t limit = sizeof(void*) < sizeof(uint64_t) ? uint64_t{1} << (8 * sizeof(void*))
                                                          : UINT64_MAX / page * page;
  const uint64_t from = (*highest + page - 1) / page * page;
  // Above the highest mapping nothing is in the way, so the kernel puts a
  // mapping where it is asked to exactly when that is inside user space.
  return FindUserSpaceEnd(std::min(from, limit), limit, page, [page](uint64_t address) {
    void* const wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    // Without MAP_FIXED the address is only a hint, so the kernel may place the page elsewhere;
    // that counts as a failure. PROT_NONE and MAP_NORESERVE make the probe cost address space
    // only, and it is unmapped at once either way.
    void* const got =
        mmap(wanted, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (got == MAP_FAILED) return false;
    munmap(got, page);
    return got == wanted;
  });
}

std::optional<uint64_t> AddressSpaceReach() {
  std::optional<uint64_t> reach;
  if constexpr (sizeof(void*) < sizeof(uint64_t)) {
    // The kernel's split does not change while the process runs.
    static const uint64_t user_space =
        ProbeUserSpaceEnd().value_or(uint64_t{1} << (8 * sizeof(void*)));
    reach = user_space;
  }
  // Read on every call, unlike the probed end, because the limit can change while the process
  // runs.
  if (rlimit limit; getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    reach = std::min<uint64_t>(reach.value_or(UINT64_MAX), limit.rlim_cur);
  return reach;
}

std::optional<uint64_t> AvailableMemory() {
  std::optional<uint64_t> available = ParseAvailableMemory(ReadWhole("/proc/meminfo"));
  if (const std::optional<uint64_t> reach = AddressSpaceReach()) {
    const std::string maps = ReadWhole("/proc/self/maps");
    // An unreadable map would parse as 0 bytes mapped and make the whole reach look free, hence
    // the test for empty text. A reach of 4 GiB with 3 GiB mapped leaves 1 GiB, even if the system
    // offers 8; a limit already exceeded leaves 0.
    if (const std::optional<uint64_t> mapped = ParseMappedBytes(maps); mapped && !maps.empty())
      available =
          std::min(available.value_or(UINT64_MAX), *mapped >= *reach ? 0 : *reach - *mapped);
  }
  return available;
}
