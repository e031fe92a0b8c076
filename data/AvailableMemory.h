// How much memory the system can still give: MemAvailable plus SwapFree as
// the kernel reports them in /proc/meminfo. Linux overcommits, so an
// allocation beyond this rarely fails; the process is killed later instead.
// A process also cannot map more than its address space holds: a 32-bit
// one reaches 4 GiB at most, however much memory the machine has, and a
// limit set with setrlimit(RLIMIT_AS) bounds any process.
#pragma once

#include <cstdint>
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

// The bytes this process may map in all: what its pointers reach, or its
// RLIMIT_AS when lower; nullopt when that bounds nothing (a 64-bit process
// without a limit).
std::optional<uint64_t> AddressSpaceReach();

// The smaller of the memory the system can still give (/proc/meminfo) and
// the address space the process has left (its reach less what it has
// mapped, /proc/self/maps), read now; nullopt when neither can be read.
std::optional<uint64_t> AvailableMemory();
