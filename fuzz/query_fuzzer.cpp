// Database file bytes through the real query: the bytes become a database
// file in a temporary folder, a connection and a read-only query open
// "SELECT * FROM bauteil" on it with the real engine, loaded at run time
// as the program loads it, every display text of every record is made, the
// query closes and the connection goes. Engine errors are expected; any
// other error, a crash, or a file that is no longer byte for byte what it
// was (while no journal or write-ahead log lies beside it) is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Exceptions.h"
#include "data/QueryOnDatabase.h"
#include "data/ZReadOnlyQuery.h"
#include "data/ZSqlException.h"

namespace {

namespace fs = std::filesystem;

// The database file's folder, removed with all it holds at exit.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "pv-query-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    folder_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string File(const char* name) const { return (folder_ / name).string(); }

 private:
  fs::path folder_;
};

const std::string& DatabasePath() {
  static const TempFolder folder;
  static const std::string path = folder.File("Kivra.sq3");
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveBeside(const std::string& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ignored);
}

void ReadEveryText(TZReadOnlyQuery& query) {
  const int64_t records = query.RecordCount();
  for (const auto& field : query.Fields())
    for (int64_t row = 0; row < records; ++row) field->DisplayTextAt(row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& path = DatabasePath();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RemoveBeside(path);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    TComponent owner(nullptr);
    TZReadOnlyQuery* query = &MakeQueryOnDatabase(owner, path, {"SELECT * FROM bauteil"});
    try {
      query->Open();
      ReadEveryText(*query);
      query->Close();
      // A second open on the same connection uses the kept description.
      query->Open();
      ReadEveryText(*query);
      query->Close();
    } catch (const EZSQLException&) {
      // A damaged or foreign file: the engine's error is the right answer.
    } catch (const EDatabaseError&) {
      // A column the data-set model refuses ("Invalid field size").
    }
  }
  const bool beside = fs::exists(path + "-journal") || fs::exists(path + "-wal");
  if (!beside && ReadFile(path) != bytes) {
    std::fprintf(stderr, "the database file changed\n");
    __builtin_trap();
  }
  return 0;
}
