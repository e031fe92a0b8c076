/*
 * Checks the figures that tell how much memory this process can still take: the system's available
 * memory and the address space left to the process. The parsers get fixed text in the form of the
 * kernel's memory and mapping listings, and the search for the end of user space gets a simulated
 * kernel. Other tests ask the running system and compare its answers with each other. The
 * address-space limit is set in a forked child, so that it does not bind the tests that follow.
 */
#include "data/AvailableMemory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/child_exit.h"

namespace {

struct MeminfoCase {
  const char* name;
  const char* text;
  // Empty when the text gives no usable figure, which differs from a reading of 0 bytes.
  std::optional<uint64_t> bytes;
};

// A kB is 1024 bytes, so 7 kB gives 7168. In the saturating case each number is 2^54 - 1, which
// still fits 64 bits after the multiplication by 1024; it is the sum of the two that overflows and
// must stop at UINT64_MAX.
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

// The end of a range is exclusive, so 08048000-08049000 counts 0x1000 bytes. Text without lines is
// a valid reading of 0, while a malformed or reversed range makes the whole reading empty.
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

// The vectors and vsyscall pages lie above user space, and counting them would put its end too
// high. The result is the largest end among the other lines, in whatever order they come. With no
// mapping there is no highest end, so empty text gives an empty result here, not 0.
TEST(AvailableMemory, TheHighestMappingLeavesOutTheKernelsGatePages) {
  struct Case {
    const char* name;
    const char* maps;
    std::optional<uint64_t> end;
  };
  const Case cases[] = {
      {"32-bit ARM under its own kernel: the vectors page lies above user space",
       "00010000-00020000 r-xp 00000000 b3:02 1234       /usr/bin/partsview\n"
       "bea00000-bea21000 rw-p 00000000 00:00 0          [stack]\n"
       "ffff0000-ffff1000 r-xp 00000000 00:00 0          [vectors]\n",
       0xbea21000},
      {"x86-64: the vsyscall page",
       "7ffc2f159000-7ffc2f17a000 rw-p 00000000 00:00 0  [stack]\n"
       "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n",
       0x7ffc2f17a000},
      {"the highest is not the last line",
       "f7f00000-f7f10000 rw-p 00000000 00:00 0\n08048000-08049000 r-xp 00000000 08:01 1 /x",
       0xf7f10000},
      {"nothing mapped", "", std::nullopt},
      {"not a range", "08048000 r-xp\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseHighestMappingEnd(c.maps), c.end);
  }
}

// Kernels that end user space in different places, each asked as the probe
// asks: can a page be mapped at this address?
TEST(AvailableMemory, TheEndOfUserSpaceIsWhereTheKernelStopsMapping) {
  struct Case {
    const char* name;
    // The search starts at from and stays below limit; end is both the expected result and the
    // point where the simulated kernel stops mapping.
    uint64_t from, limit, page, end;
  };
  constexpr uint64_t k4GiB = uint64_t{1} << 32;
  const Case cases[] = {
      {"a native 32-bit kernel keeps the top GiB", 0xbfa21000, k4GiB, 4096, 0xc0000000},
      {"32-bit ARM's own kernel, 16 MiB below that", 0xbea21000, k4GiB, 4096, 0xbf000000},
      {"a 32-bit process on a 64-bit kernel", 0xffd00000, k4GiB, 4096, 0xffffe000},
      {"a 2 GiB split", 0x7f000000, k4GiB, 4096, 0x80000000},
      {"the highest mapping ends user space", 0xc0000000, k4GiB, 4096, 0xc0000000},
      {"64 KiB pages", 0xbfa20000, k4GiB, 65536, 0xc0000000},
      {"the whole reach", 0xff000000, k4GiB, 4096, k4GiB},
      {"no page size: the reach, nothing probed", 0xbfa21000, k4GiB, 0, k4GiB},
      {"a 64-bit process, 47 bits", 0x7ffc2f17a000, UINT64_MAX / 4096 * 4096, 4096, 0x7ffffffff000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int probes = 0;
    const uint64_t end = FindUserSpaceEnd(c.from, c.limit, c.page, [&](uint64_t address) {
      ++probes;
      // With a page size of 0 the limit must come back without a single probe.
      EXPECT_NE(c.page, 0u);
      // EXPECT_NE above lets the test go on after a failure, so the divisor is kept at 1 or more
      // to avoid a division by zero.
      EXPECT_EQ(address % std::max<uint64_t>(c.page, 1), 0u);
      EXPECT_GE(address, c.from);
      EXPECT_LT(address, c.limit);
      // A page can be mapped only when all of it lies below the end: with end 0xc0000000 and
      // 4096-byte pages, 0xbffff000 succeeds and 0xc0000000 fails.
      return address + c.page <= c.end;
    });
    EXPECT_EQ(end, c.end);
    // Rules out a walk page by page. The 47-bit case leaves almost 2^52 pages between from and
    // limit, which repeated halving settles in about 52 probes.
    EXPECT_LE(probes, 64);
  }
}

// This process's own kernel (or emulator): user space ends above every
// mapping, and where the pointers' width puts it.
TEST(AvailableMemory, ThisProcessesUserSpaceEndsAboveItsMappings) {
  std::ifstream file("/proc/self/maps");
  const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<uint64_t> highest = ParseHighestMappingEnd(maps);
  ASSERT_TRUE(highest.has_value());
  const std::optional<uint64_t> end = ProbeUserSpaceEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_GE(*end, *highest);
  EXPECT_EQ(*end % static_cast<uint64_t>(sysconf(_SC_PAGESIZE)), 0u);
  // 32-bit pointers put the end between 2 GiB and 4 GiB, both included; a 64-bit process must get
  // beyond 2^39 bytes.
  if (sizeof(void*) == 4) {
    EXPECT_GE(*end, uint64_t{1} << 31);
    EXPECT_LE(*end, uint64_t{1} << 32);
  } else {
    EXPECT_GT(*end, uint64_t{1} << 39);
  }
}

TEST(AvailableMemory, TheReachIsTheUserSpaceOrTheLimit) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  std::optional<uint64_t> expected;
  // A 64-bit process has no expected bound from its pointers, so without a limit on the address
  // space the reach must be empty.
  if (sizeof(void*) == 4) expected = ProbeUserSpaceEnd();
  // When both bounds exist the smaller one counts; when only the limit does, UINT64_MAX takes the
  // other place and the limit wins.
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
  // Must be read before the limit is set, because the last check needs a reading that the limit
  // has not yet lowered.
  const std::optional<uint64_t> before = AvailableMemory();
  std::ifstream file("/proc/self/maps");
  const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Below 4 GiB on a 32-bit process, whose rlim_t is 32 bits wide.
  const rlimit limit{static_cast<rlim_t>(*ParseMappedBytes(maps) + room), RLIM_INFINITY};
  // The limit is read back because a successful call does not prove that it took effect; a
  // different value ends the child with kLimitIgnored.
  rlimit now{};
  if (setrlimit(RLIMIT_AS, &limit) != 0 || getrlimit(RLIMIT_AS, &now) != 0 ||
      now.rlim_cur != limit.rlim_cur) {
    testsupport::ChildExit(kLimitIgnored);
  }
  const std::optional<uint64_t> after = AvailableMemory();
  // The parent sees only the exit status, so the checks are folded into it: 1 when a reading is
  // empty, exceeds the room or has not fallen. Both optionals are tested before they are
  // dereferenced.
  testsupport::ChildExit(before && after && *after <= room && *after < *before ? 0 : 1);
}

// Under a limit of the address space the budget is what is left of it, not
// the machine's memory (a 64-bit test of what every 32-bit process has).
TEST(AvailableMemory, AnAddressSpaceLimitBoundsIt) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The room is 256 MiB. The call does not return, so everything below runs in the parent alone.
  if (child == 0) ExitWithReadingUnderLimit(uint64_t{256} << 20);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status, so this must hold before WEXITSTATUS is used.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kLimitIgnored)
    GTEST_SKIP() << "the address-space limit does not take here (a user-mode emulator keeps it "
                    "to itself)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
