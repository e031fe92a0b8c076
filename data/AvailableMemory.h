// How much memory the system can still give: MemAvailable plus SwapFree as
// the kernel reports them in /proc/meminfo. Linux overcommits, so an
// allocation beyond this rarely fails; the process is killed later instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// From the text of /proc/meminfo: MemAvailable + SwapFree in bytes, or
// nullopt when MemAvailable is missing or unreadable (a missing SwapFree
// counts as 0).
std::optional<uint64_t> ParseAvailableMemory(std::string_view meminfo);

// Reads /proc/meminfo now; nullopt when it cannot be read.
std::optional<uint64_t> AvailableMemory();
