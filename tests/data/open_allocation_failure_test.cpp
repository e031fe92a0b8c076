// An allocation that fails while the query reads its result: the open ends
// with the out-of-memory error, the query is closed with nothing of the
// result kept, and the next open succeeds. The failure is made by this
// program's own operator new, which can be told to fail from the n-th
// large allocation on (the engine allocates with malloc and is unaffected).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/Exceptions.h"
#include "data/ZReadOnlyQuery.h"
#include "sqlite_test_support.h"

namespace {

// Allocations of at least this size count; the value columns allocate their
// chunks and text blocks in sizes above it.
constexpr std::size_t kLarge = 4096;
// >0: the allocation that brings the count to zero fails, and all after it.
long g_fail_after = 0;
long g_large_allocations = 0;

void* Allocate(std::size_t size) {
  if (size >= kLarge) ++g_large_allocations;
  if (g_fail_after > 0 && size >= kLarge && --g_fail_after == 0) {
    g_fail_after = 1;  // and every large allocation after it
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using testsupport::TempDir;

TEST(OpenAllocationFailure, EndsWithOutOfMemoryAndTheNextOpenSucceeds) {
  TempDir dir;
  const std::string path = dir.file("Kivra.sq3");
  testsupport::MakeDatabase(
      path,
      "CREATE TABLE bauteil(id INTEGER, name VARCHAR(80), note TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000)"
      " INSERT INTO bauteil SELECT i, printf('part %06d', i), printf('note %d', i) FROM n;");
  TComponent owner(nullptr);
  auto* query = new TZReadOnlyQuery(&owner);
  query->SetName("ZReadOnlyQuery1");
  auto* connection = new TZConnection(&owner);
  connection->SetProtocol("sqlite-3");
  connection->SetDatabase(path);
  query->SetConnection(connection);
  query->SetSQL({"SELECT * FROM bauteil"});
  connection->Connect();
  query->Open();  // the description is kept: later opens allocate alike
  query->Close();
  g_large_allocations = 0;
  query->Open();
  query->Close();
  const long large = g_large_allocations;
  ASSERT_GT(large, 20);

  // Fail at the first, a middle and the last large allocation of the open.
  for (long fail_after : {1L, large / 2, large}) {
    SCOPED_TRACE(fail_after);
    g_fail_after = fail_after;
    std::string class_name;
    EXPECT_EQ(testsupport::ErrorOf([&] { query->Open(); }, &class_name), "Out of memory");
    g_fail_after = 0;
    EXPECT_EQ(class_name, "EOutOfMemory");
    EXPECT_FALSE(query->Active());
    EXPECT_EQ(query->FieldCount(), 0);
    EXPECT_EQ(query->RecordCount(), 0);
    EXPECT_TRUE(connection->Connected());

    query->Open();
    EXPECT_EQ(query->RecordCount(), 30000);
    query->Last();
    EXPECT_EQ(query->FieldByName("note")->DisplayText(), "(MEMO)");
    EXPECT_EQ(query->FieldByName("name")->DisplayText(), "part 030000");
    query->Close();
  }
}

}  // namespace
