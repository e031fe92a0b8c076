// Measures the query's first Open on two hostile but valid tables whose
// result columns never match their table description by exact name, so
// that every column goes through the lookup that ignores letter case:
//   long_names   2000 INTEGER columns with 800-byte names (the description
//                holds the names cut short, so none is found);
//   generated    1000 such columns plus 999 generated columns, which the
//                description does not list at all.
// Each table lives in its own database file in a temporary folder and is
// opened once on a fresh connection, as the first press of the button does.
//
// Prints one line per table: <name> <wall seconds of the open>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "core/Exceptions.h"
#include "data/QueryOnDatabase.h"
#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"

namespace {

namespace fs = std::filesystem;

// Distinct in their first bytes, so the cut names differ too.
// (Appended, not "c" + std::to_string(i): GCC 12 at -O3 warns -Wrestrict,
// wrongly, on a literal joined to a temporary string.)
std::string LongName(int i) {
  std::string name = "c";
  name += std::to_string(i);
  name += '_';
  name.resize(800, 'x');
  return name;
}

std::string LongNamesSchema() {
  std::string sql = "CREATE TABLE bauteil(";
  for (int i = 0; i < 2000; ++i) sql += (i ? ", " : "") + LongName(i) + " INTEGER";
  return sql + ")";
}

std::string GeneratedSchema() {
  std::string sql = "CREATE TABLE bauteil(";
  for (int i = 0; i < 1000; ++i) sql += (i ? ", " : "") + LongName(i) + " INTEGER";
  for (int i = 0; i < 999; ++i) sql += ", g" + std::to_string(i) + " INTEGER AS (1)";
  return sql + ")";
}

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FirstOpen(const fs::path& dir, const char* name, const std::string& schema) {
  const std::string path = (dir / (std::string(name) + ".sq3")).string();
  {
    TComponent owner(nullptr);
    auto* connection = new TZConnection(&owner);
    connection->SetProtocol("sqlite-3");
    connection->SetDatabase(path);
    connection->Connect();
    Exec(*connection, schema);
    Exec(*connection, "INSERT INTO bauteil DEFAULT VALUES");
  }
  TComponent owner(nullptr);
  TZReadOnlyQuery* query = &MakeQueryOnDatabase(owner, path, {"SELECT * FROM bauteil"});
  const double start = Now();
  query->Open();
  const double seconds = Now() - start;
  if (query->RecordCount() != 1) {
    std::fprintf(stderr, "%s: expected one record\n", name);
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("wide_table_bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  int status = 0;
  try {
    std::printf("long_names %.3f\n", FirstOpen(dir, "long_names", LongNamesSchema()));
    std::fflush(stdout);
    std::printf("generated %.3f\n", FirstOpen(dir, "generated", GeneratedSchema()));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    status = 1;
  }
  fs::remove_all(dir);
  return status;
}
