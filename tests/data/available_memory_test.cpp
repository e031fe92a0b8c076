#include "data/AvailableMemory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

TEST(AvailableMemory, MappedBytesAreTheSumOfTheMapsRanges) {
  struct Case {
    const char* name;
    const char* maps;
    std::optional<uint64_t> bytes;
  };
  const Case cases[] = {
      {"a 32-bit process",
       "08048000-08049000 r-xp 00000000 08:01 1234       /usr/bin/partsview\n"
       "f7d00000-f7f00000 rw-p 00000000 00:00 0 \n"
       "ffffd000-ffffe000 rw-p 00000000 00:00 0          [stack]\n",
       0x1000 + 0x200000 + 0x1000},
      {"64-bit addresses, no last newline", "7f0000000000-7f0040000000 rw-p 00000000 00:00 0",
       uint64_t{1} << 30},
      {"nothing mapped", "", 0},
      {"not a range", "08048000 r-xp\n", std::nullopt},
      {"an end before its start", "00002000-00001000 r-xp 00000000 00:00 0\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseMappedBytes(c.maps), c.bytes);
  }
}

TEST(AvailableMemory, TheReachIsThePointersOrTheLimit) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  std::optional<uint64_t> expected;
  if (sizeof(void*) == 4) expected = uint64_t{1} << 32;
  if (limit.rlim_cur != RLIM_INFINITY)
    expected = std::min<uint64_t>(expected.value_or(UINT64_MAX), limit.rlim_cur);
  EXPECT_EQ(AddressSpaceReach(), expected);
  // A 32-bit process has mapped something, so less than its reach is left.
  if (expected) {
    const std::optional<uint64_t> available = AvailableMemory();
    ASSERT_TRUE(available.has_value());
    EXPECT_LT(*available, *expected);
  }
}

// The child's status when the system keeps the limit to itself.
constexpr int kLimitIgnored = 3;

// In a child: limits the address space to what is mapped now and `room`
// more, then exits 0 when the reading is bounded by that room.
[[noreturn]] void ExitWithReadingUnderLimit(uint64_t room) {
  const std::optional<uint64_t> before = AvailableMemory();
  std::ifstream file("/proc/self/maps");
  const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Below 4 GiB on a 32-bit process, whose rlim_t is 32 bits wide.
  const rlimit limit{static_cast<rlim_t>(*ParseMappedBytes(maps) + room), RLIM_INFINITY};
  rlimit now{};
  if (setrlimit(RLIMIT_AS, &limit) != 0 || getrlimit(RLIMIT_AS, &now) != 0 ||
      now.rlim_cur != limit.rlim_cur) {
    std::_Exit(kLimitIgnored);
  }
  const std::optional<uint64_t> after = AvailableMemory();
  std::_Exit(before && after && *after <= room && *after < *before ? 0 : 1);
}

// Under a limit of the address space the budget is what is left of it, not
// the machine's memory (a 64-bit test of what every 32-bit process has).
TEST(AvailableMemory, AnAddressSpaceLimitBoundsIt) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) ExitWithReadingUnderLimit(uint64_t{256} << 20);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kLimitIgnored)
    GTEST_SKIP() << "the address-space limit does not take here (a user-mode emulator keeps it "
                    "to itself)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
