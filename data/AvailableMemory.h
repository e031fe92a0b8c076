// How much memory the system can still give: MemAvailable plus SwapFree as
// the kernel reports them in /proc/meminfo. Linux overcommits, so an
// allocation beyond this rarely fails; the process is killed later instead.
// A process also cannot map more than its address space holds: a 32-bit
// one reaches 4 GiB at most, however much memory the machine has (3 GiB
// under a native 32-bit kernel, which keeps the top for itself), and a
// limit set with setrlimit(RLIMIT_AS) bounds any process.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// From the text of /proc/meminfo: MemAvailable + SwapFree in bytes, or
// nullopt when MemAvailable is missing or unreadable (a missing SwapFree
// counts as 0).
std::optional<uint64_t> ParseAvailableMemory(std::string_view meminfo);

// From the text of /proc/self/maps: the bytes of every mapping of the
// process; nullopt when a line is not a mapping's range. (The map rather
// than VmSize of /proc/self/status, which under a user-mode emulator counts
// the emulator's own reservations.)
std::optional<uint64_t> ParseMappedBytes(std::string_view maps);

// From the text of /proc/self/maps: the end of the process's highest
// mapping, leaving out the kernel's gate pages, which lie above user space
// ([vsyscall] on x86-64, [vectors] on 32-bit ARM); nullopt when a line is
// not a mapping's range or nothing is mapped.
std::optional<uint64_t> ParseHighestMappingEnd(std::string_view maps);

// The end of user space: the lowest page-aligned address from `from` (the
// end of the highest mapping, so user space) up to `limit` at which
// `can_map` says no page can be mapped, or `limit`. Found by halving, so
// about 20 probes on a 32-bit system; `from` and `limit` are multiples of
// `page`. A page of 0 bytes probes nothing and gives `limit`.
uint64_t FindUserSpaceEnd(uint64_t from, uint64_t limit, uint64_t page,
                          const std::function<bool(uint64_t)>& can_map);

// This process's end of user space as its kernel sets it: a page asked for
// at an address above every mapping lands there only below that end.
// nullopt when /proc/self/maps cannot be read.
std::optional<uint64_t> ProbeUserSpaceEnd();

// The bytes this process may map in all: what the kernel lets a 32-bit
// process reach (ProbeUserSpaceEnd, read once; 4 GiB when that fails), or
// its RLIMIT_AS when lower; nullopt when that bounds nothing (a 64-bit
// process without a limit).
std::optional<uint64_t> AddressSpaceReach();

// The smaller of the memory the system can still give (/proc/meminfo) and
// the address space the process has left (its reach less what it has
// mapped, /proc/self/maps), read now; nullopt when neither can be read.
std::optional<uint64_t> AvailableMemory();
