#include "data/AvailableMemory.h"

#include <gtest/gtest.h>

namespace {

struct MeminfoCase {
  const char* name;
  const char* text;
  std::optional<uint64_t> bytes;
};

const MeminfoCase kCases[] = {
    {"available plus free swap",
     "MemTotal:       24683548 kB\nMemFree:        23202700 kB\nMemAvailable:   23947416 kB\n"
     "SwapTotal:       2097148 kB\nSwapFree:        1048576 kB\n",
     (23947416ull + 1048576ull) * 1024},
    {"no swap line", "MemAvailable: 100 kB\n", 102400},
    {"no unit counts bytes", "MemAvailable: 100\nSwapFree: 0 kB", 100},
    {"a similar key is not the key", "MemAvailableX: 5 kB\nMemAvailable: 7 kB\n", 7168},
    {"no MemAvailable", "MemTotal: 1 kB\nSwapFree: 1 kB\n", std::nullopt},
    {"unreadable number", "MemAvailable: lots kB\n", std::nullopt},
    {"unknown unit", "MemAvailable: 5 MB\n", std::nullopt},
    {"empty", "", std::nullopt},
    {"sum saturates", "MemAvailable: 18014398509481983 kB\nSwapFree: 18014398509481983 kB\n",
     UINT64_MAX},
};

TEST(AvailableMemory, ParsesMemAvailablePlusSwapFree) {
  for (const MeminfoCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseAvailableMemory(c.text), c.bytes);
  }
}

TEST(AvailableMemory, ThisSystemReportsSome) {
  const std::optional<uint64_t> bytes = AvailableMemory();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_GT(*bytes, 0u);
}

}  // namespace
