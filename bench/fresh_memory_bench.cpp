// What the machine charges for memory a process touches for the first time,
// the cost under the open's system time: maps SIZE MiB (argument 1, default
// 1500, about what a ten-million-row result holds), writes one byte per
// page, unmaps, and again, four rounds each with ordinary pages and with
// pages marked for transparent huge pages as the text blocks are. The
// first round takes memory the process has never had; the later ones get
// back what it just gave up, unless the machine took it away in between
// (a hypervisor returning freed guest memory to its host does).
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds to map and first touch `bytes`, or a negative value when the map fails.
double TouchOnce(size_t bytes, bool huge_pages) {
  const double start = Now();
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return -1;
  if (huge_pages) madvise(mapping, bytes, MADV_HUGEPAGE);
  auto* bytes_of = static_cast<volatile char*>(mapping);
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t at = 0; at < bytes; at += page) bytes_of[at] = 1;
  const double seconds = Now() - start;
  munmap(mapping, bytes);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1500;
  if (mib < 1) {
    std::fprintf(stderr, "usage: %s [MIB]  (default 1500)\n", argv[0]);
    return 2;
  }
  const size_t bytes = static_cast<size_t>(mib) << 20;
  for (const bool huge_pages : {false, true}) {
    std::printf("%s pages:", huge_pages ? "huge" : "ordinary");
    for (int round = 0; round < 4; ++round) {
      const double seconds = TouchOnce(bytes, huge_pages);
      if (seconds < 0) {
        std::printf(" (map failed)\n");
        return 1;
      }
      std::printf(" %.3f s (%.2f GB/s)", seconds, static_cast<double>(bytes) / seconds / 1e9);
    }
    std::printf("\n");
  }
  return 0;
}
