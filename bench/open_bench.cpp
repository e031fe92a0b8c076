// Measures the query's Open on a parts table of the given number of rows
// (argument 1, default 1,000,000) against the floor
// of any reader of the same result through the same library: one
// sqlite3_step per row and one sqlite3_column_text per cell. Also measures
// how much memory the opened result holds against the bytes of its text.
//
// OPEN_BENCH_TABLE picks the table: "parts" (the default, ten columns of
// mixed kinds), "codes" (four INTEGER and REAL columns that hold only codes,
// EARTH1, x1, ..., none of which its column can read), "mixed" (INTEGER,
// REAL and DATE columns in which every third value is such a code) or
// "codes-as-text" and "mixed-as-text" (the same values in columns declared
// VARCHAR(20)). With OPEN_BENCH_DATABASE the first line names the table the
// file holds, which the run opens whatever OPEN_BENCH_TABLE says.
//
// Ends with exactly two lines:
//   open_vs_floor <median over paired runs of Open CPU time / floor CPU time>
//   memory_vs_text <memory growth over one Open / total bytes of the result's text>
// where the memory growth is the larger of the heap's growth and the
// resident set's (large text blocks are mapped outside the heap).
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "data/QueryOnDatabase.h"
#include "data/SqliteErrors.h"
#include "data/SqliteLibrary.h"
#include "data/SqliteStatement.h"
#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kDefaultRows = 1'000'000;
constexpr int kRuns = 7;
constexpr const char* kSelect = "SELECT * FROM bauteil";

// Ten columns of mixed kinds; every fifth note is NULL.
constexpr const char* kSchema =
    "CREATE TABLE bauteil("
    "  id INTEGER PRIMARY KEY,"
    "  name VARCHAR(40) NOT NULL,"
    "  code VARCHAR(12),"
    "  price DECIMAL(10,2),"
    "  weight REAL,"
    "  qty INTEGER,"
    "  stock SMALLINT,"
    "  active BOOLEAN,"
    "  created DATETIME,"
    "  note TEXT)";

std::string Rows(long long rows) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(rows) + ") INSERT INTO bauteil SELECT ";
}

std::string FillStatement(long long rows) {
  return Rows(rows) +
         "i, 'Bauteil Nr. ' || i || ' Widerstand', "
         "printf('R-%08d', i), (i % 100000) / 100.0, (i % 977) * 0.0137, i % 5000, i % 300, "
         "i % 2, printf('2024-%02d-%02d %02d:%02d:%02d', 1 + i % 12, 1 + i % 28, i % 24, "
         "i % 60, (i * 7) % 60), "
         "CASE WHEN i % 5 = 0 THEN NULL ELSE 'Bemerkung zum Teil ' || i END FROM n";
}

// Codes as real data holds them in number columns: reference codes, unit
// names, datum names.
std::string CodesSchema(const char* whole, const char* real) {
  return std::string("CREATE TABLE bauteil(code ") + whole + ", unit " + whole + ", factor " +
         real + ", datum " + real + ")";
}
std::string FillCodes(long long rows) {
  return Rows(rows) +
         "'EARTH' || i, 'x' || (i % 1000), 'US_IN' || (i % 97), 'WGS' || (i % 60) FROM n";
}

// Number and date columns of which every third value is a code, each
// column's codes in other rows.
std::string MixedSchema(const char* whole, const char* real, const char* date) {
  return std::string("CREATE TABLE bauteil(qty ") + whole + ", weight " + real + ", made " + date +
         ")";
}
std::string FillMixed(long long rows) {
  return Rows(rows) +
         "CASE WHEN i % 3 = 0 THEN 'x' || (i % 1000) ELSE i % 5000 END, "
         "CASE WHEN i % 3 = 1 THEN 'US_IN' || (i % 97) ELSE (i % 977) * 0.0137 END, "
         "CASE WHEN i % 3 = 2 THEN 'unknown' "
         "ELSE printf('2024-%02d-%02d', 1 + i % 12, 1 + i % 28) END FROM n";
}

// The bench's tables: name, the statement that makes it, the one that fills it.
struct Table {
  const char* name;
  std::string schema;
  std::string (*fill)(long long rows);
};

std::vector<Table> Tables() {
  return {{"parts", kSchema, FillStatement},
          {"codes", CodesSchema("INTEGER", "REAL"), FillCodes},
          {"codes-as-text", CodesSchema("VARCHAR(20)", "VARCHAR(20)"), FillCodes},
          {"mixed", MixedSchema("INTEGER", "REAL", "DATE"), FillMixed},
          {"mixed-as-text", MixedSchema("VARCHAR(20)", "VARCHAR(20)", "VARCHAR(20)"), FillMixed}};
}

// The name of the bench's table that the file holds, by the statement that
// made it; "other" for a table the bench did not make.
std::string TableInFile(TZConnection& connection) {
  const SqliteApi& api = connection.Api();
  SqliteStatement statement = SqliteStatement::Prepare(
      api, connection.Handle(), "SELECT sql FROM sqlite_master WHERE name = 'bauteil'");
  if (statement.Step() != SQLITE_ROW) return "other";
  const auto* sql = reinterpret_cast<const char*>(api.column_text(statement.Handle(), 0));
  for (const Table& table : Tables())
    if (sql != nullptr && table.schema == sql) return table.name;
  return "other";
}

// Both clocks: wall time is what a user waits; the thread's CPU time is
// the work done, and stays comparable while other processes share the
// machine. The ratio is taken on CPU time. Its system part is shown apart:
// what the open spends there beyond the floor's file reads is mostly the
// kernel zeroing the result's fresh memory, whose cost depends on the
// machine (far more under a hypervisor that takes freed memory back) more
// than on the program. Kernels that count CPU time by timer ticks give the
// system part as a sampled estimate.
struct Times {
  double wall = 1e9, cpu = 1e9, system = 1e9;
};

double ThreadSystemSeconds() {
  rusage usage;
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

double Now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Work>
Times Measure(Work work) {
  const double wall = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_THREAD_CPUTIME_ID);
  const double system = ThreadSystemSeconds();
  work();
  return {Now(CLOCK_MONOTONIC) - wall, Now(CLOCK_THREAD_CPUTIME_ID) - cpu,
          ThreadSystemSeconds() - system};
}

// The best wall time, and the CPU time of the run with the least of it
// together with that run's system part.
void KeepBest(Times& best, const Times& sample) {
  best.wall = std::min(best.wall, sample.wall);
  if (sample.cpu < best.cpu) {
    best.cpu = sample.cpu;
    best.system = sample.system;
  }
}

volatile unsigned g_floor_sink = 0;

// The floor: step and column_text over every cell, nothing else (the first
// byte of each text is kept so that no call can be left out).
void ReadFloor(TZConnection& connection) {
  const SqliteApi& api = connection.Api();
  SqliteStatement statement = SqliteStatement::Prepare(api, connection.Handle(), kSelect);
  unsigned sink = 0;
  int columns = -1;
  while (statement.Step() == SQLITE_ROW) {
    if (columns < 0) columns = api.column_count(statement.Handle());
    for (int i = 0; i < columns; ++i) {
      const unsigned char* text = api.column_text(statement.Handle(), i);
      sink += text != nullptr ? text[0] : 0;
    }
  }
  g_floor_sink = g_floor_sink + sink;
}

// The total bytes of the result's text, every cell as the engine gives it.
size_t TextBytes(TZConnection& connection) {
  const SqliteApi& api = connection.Api();
  SqliteStatement statement = SqliteStatement::Prepare(api, connection.Handle(), kSelect);
  size_t bytes = 0;
  int columns = -1;
  while (statement.Step() == SQLITE_ROW) {
    if (columns < 0) columns = api.column_count(statement.Handle());
    for (int i = 0; i < columns; ++i) {
      const unsigned char* text = api.column_text(statement.Handle(), i);
      if (text != nullptr) bytes += std::strlen(reinterpret_cast<const char*>(text));
    }
  }
  return bytes;
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

size_t ResidentBytes() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(pages_resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
  long long rows = kDefaultRows;
  if (argc > 1) {
    char* end = nullptr;
    rows = std::strtoll(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || rows < 1) {
      std::fprintf(stderr, "usage: %s [ROWS]  (default %lld)\n", argv[0], kDefaultRows);
      return 2;
    }
  }
  // OPEN_BENCH_DATABASE=<file>: made on the first run, reused after (for
  // profiling runs; the row count must match).
  std::string table =
      std::getenv("OPEN_BENCH_TABLE") != nullptr ? std::getenv("OPEN_BENCH_TABLE") : "parts";
  const std::vector<Table> tables = Tables();
  const auto chosen =
      std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return table == t.name; });
  if (chosen == tables.end()) {
    std::fprintf(stderr, "OPEN_BENCH_TABLE: one of");
    for (const Table& t : tables) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const char* kept = std::getenv("OPEN_BENCH_DATABASE");
  const bool reuse = kept != nullptr && fs::exists(kept);
  const fs::path dir = fs::temp_directory_path() / ("open_bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = kept != nullptr ? std::string(kept) : (dir / "Kivra.sq3").string();

  TComponent owner(nullptr);
  TZReadOnlyQuery* query = &MakeQueryOnDatabase(owner, path, {kSelect});
  TZConnection* connection = query->Connection();

  try {
    connection->Connect();
    if (reuse) {
      table = TableInFile(*connection);
    } else {
      Exec(*connection, chosen->schema);
      Exec(*connection, "BEGIN");
      Exec(*connection, chosen->fill(rows));
      Exec(*connection, "COMMIT");
    }

    // Warm-up: the file in the page cache, the description kept. The first
    // open is what a user's first press costs: every page it stores to is
    // new to the process, where later opens get the cells' heap back.
    const size_t text_bytes = TextBytes(*connection);
    ReadFloor(*connection);
    const Times first_open = Measure([&] { query->Open(); });
    query->Close();

    // For profiling one side alone: OPEN_BENCH_OPENS_ONLY=<n> runs n opens,
    // OPEN_BENCH_FLOORS_ONLY=<n> n floors; compare the two profiles.
    if (const char* only = std::getenv("OPEN_BENCH_OPENS_ONLY")) {
      for (int i = std::atoi(only); i > 0; --i) {
        query->Open();
        query->Close();
      }
      fs::remove_all(dir);
      return 0;
    }
    if (const char* only = std::getenv("OPEN_BENCH_FLOORS_ONLY")) {
      for (int i = std::atoi(only); i > 0; --i) ReadFloor(*connection);
      fs::remove_all(dir);
      return 0;
    }

    // Floor and open in pairs, the order alternating, so that a machine
    // whose speed drifts favours neither. The ratio reported is the median
    // of the pairs' ratios: on a machine whose speed changes between runs,
    // the best open over the best floor can come from different speeds and
    // mislead either way.
    Times floor, open;
    std::vector<double> pair_ratios, user_ratios;
    for (int run = 0; run < kRuns; ++run) {
      Times f, o;
      if (run % 2 == 0) f = Measure([&] { ReadFloor(*connection); });
      o = Measure([&] { query->Open(); });
      query->Close();
      if (run % 2 == 1) f = Measure([&] { ReadFloor(*connection); });
      KeepBest(floor, f);
      KeepBest(open, o);
      pair_ratios.push_back(o.cpu / f.cpu);
      user_ratios.push_back((o.cpu - o.system) / (f.cpu - f.system));
    }
    std::sort(pair_ratios.begin(), pair_ratios.end());
    std::sort(user_ratios.begin(), user_ratios.end());

    malloc_trim(0);
    const size_t heap_before = HeapInUse();
    const size_t rss_before = ResidentBytes();
    query->Open();
    const size_t heap_growth = HeapInUse() - heap_before;
    const size_t rss_growth = ResidentBytes() - rss_before;
    const int64_t records = query->RecordCount();
    const int fields = query->FieldCount();
    query->Close();

    std::printf("table %s, rows %lld, columns %d, text bytes %zu\n", table.c_str(),
                static_cast<long long>(records), fields, text_bytes);
    std::printf(
        "best of %d: floor %.3f s cpu (%.3f s system), %.3f s wall; open %.3f s cpu (%.3f s "
        "system), %.3f s wall\n",
        kRuns, floor.cpu, floor.system, floor.wall, open.cpu, open.system, open.wall);
    std::printf("best-of wall-clock ratio %.3f; cpu ratios of the pairs, sorted:",
                open.wall / floor.wall);
    for (double ratio : pair_ratios) std::printf(" %.3f", ratio);
    std::printf("\n");
    std::printf("heap growth %zu bytes, resident growth %zu bytes\n", heap_growth, rss_growth);
    std::printf("best open over best floor %.3f (cpu)\n", open.cpu / floor.cpu);
    std::printf("first open of the process %.3f s cpu (%.3f s system), over best floor %.3f\n",
                first_open.cpu, first_open.system, first_open.cpu / floor.cpu);
    std::printf("user-time ratio, median of the pairs %.3f (without the system part)\n",
                user_ratios[user_ratios.size() / 2]);
    std::printf("open_vs_floor %.3f\n", pair_ratios[pair_ratios.size() / 2]);
    std::printf("memory_vs_text %.3f\n",
                static_cast<double>(std::max(heap_growth, rss_growth)) / text_bytes);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(dir);
    return 1;
  }
  connection->Disconnect();
  fs::remove_all(dir);
  return 0;
}
