// The calls the driver makes to the engine, observed through the trace shim
// (a library of our own that forwards to the real engine and records the
// calls), and faults the real engine cannot be made to show on demand.
// Every case loads the shim, so this program never loads another library.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/ZReadOnlyQuery.h"
#include "data/ZSqlException.h"
#include "sqlite_test_support.h"

namespace {

using testsupport::ErrorOf;
using testsupport::MakeDatabase;
using testsupport::Shim;
using testsupport::TempDir;

const Shim& shim() {
  return Shim::Get(PV_TRACE_SHIM);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Log() {
  return Lines(shim().log());
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

constexpr const char* kSelect = "SELECT * FROM bauteil";
constexpr const char* kDescribe = "PRAGMA  table_info('bauteil')";

class EngineTraceTest : public ::testing::Test {
 protected:
  EngineTraceTest() {
    shim().reset();
    query = new TZReadOnlyQuery(owner.get());
    query->SetName("ZReadOnlyQuery1");
    connection = new TZConnection(owner.get());
    connection->SetProtocol("sqlite-3");
    connection->SetDatabase(path);
    connection->SetLibraryLocation(PV_TRACE_SHIM);
    query->SetConnection(connection);
    query->SetSQL({kSelect});
  }
  ~EngineTraceTest() override { shim().reset(); }

  TempDir dir;
  const std::string path = dir.file("Kivra.sq3");
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  TZReadOnlyQuery* query;
  TZConnection* connection;
};

constexpr const char* kTwoRows =
    "CREATE TABLE bauteil(id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);"
    "INSERT INTO bauteil VALUES(1, 'a'), (2, 'b');";

TEST_F(EngineTraceTest, TheFirstOpenConnectsReadsEveryRowThenDescribesTheTable) {
  MakeDatabase(path, kTwoRows);
  query->Open();
  const std::vector<std::string> expected = {
      "open " + path,
      "exec PRAGMA encoding = 'UTF-8'",
      "exec PRAGMA show_datatypes = ON",
      "prepare SELECT * FROM bauteil",
      "step SELECT * FROM bauteil -> 100",
      "step SELECT * FROM bauteil -> 100",
      "step SELECT * FROM bauteil -> 101",
      // All rows read, the query's statement still open.
      "prepare PRAGMA  table_info('bauteil')",
      "step PRAGMA  table_info('bauteil') -> 100",
      "step PRAGMA  table_info('bauteil') -> 100",
      "step PRAGMA  table_info('bauteil') -> 101",
      "finalize PRAGMA  table_info('bauteil')",
  };
  EXPECT_EQ(Log(), expected);
  EXPECT_FALSE(query->Fields()[0]->ReadOnly());
}

TEST_F(EngineTraceTest, ASecondOpenWhileOpenMakesNoEngineCall) {
  MakeDatabase(path, kTwoRows);
  query->Open();
  const long calls = shim().call_count();
  query->Open();
  EXPECT_EQ(shim().call_count(), calls);
}

TEST_F(EngineTraceTest, CloseFinalizesAndTheNextOpenUsesTheKeptDescription) {
  MakeDatabase(path, kTwoRows);
  query->Open();
  query->Close();
  EXPECT_EQ(Log().back(), "finalize SELECT * FROM bauteil");
  shim().reset();
  query->Open();
  const std::vector<std::string> log = Log();
  EXPECT_EQ(log.front(), "prepare SELECT * FROM bauteil");
  EXPECT_FALSE(Contains(log, std::string("prepare ") + kDescribe));
  EXPECT_FALSE(Contains(log, "open " + path));
  EXPECT_FALSE(query->Fields()[0]->ReadOnly());  // flags from the kept copy
  EXPECT_TRUE(query->Fields()[1]->Required());
}

TEST_F(EngineTraceTest, AReconnectedConnectionDescribesTheTableAgain) {
  MakeDatabase(path, kTwoRows);
  query->Open();
  connection->Disconnect();
  std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "finalize SELECT * FROM bauteil");
  EXPECT_EQ(log.back(), "close -> 0");
  shim().reset();
  query->Open();
  EXPECT_TRUE(Contains(Log(), std::string("prepare ") + kDescribe));
}

TEST_F(EngineTraceTest, AtTheEndTheStatementIsFinalizedBeforeTheHandleCloses) {
  MakeDatabase(path, kTwoRows);
  query->Open();
  shim().reset();
  owner.reset();
  EXPECT_EQ(Log(), (std::vector<std::string>{"finalize SELECT * FROM bauteil", "close -> 0"}));
}

TEST_F(EngineTraceTest, NoHandleFromTheEngineFailsTheConnect) {
  shim().fail_open(1);
  try {
    query->Open();
    ADD_FAILURE() << "opened";
  } catch (const EZSQLException& e) {
    EXPECT_EQ(e.Message(), "SQL Error: SQL logic error or missing database");
    EXPECT_EQ(e.ErrorCode(), 1);
  }
  EXPECT_FALSE(connection->Connected());
  EXPECT_EQ(Log(), std::vector<std::string>{"open " + path});

  shim().fail_open(0);  // the next press connects
  MakeDatabase(path, kTwoRows);
  query->Open();
  EXPECT_TRUE(query->Active());
}

TEST_F(EngineTraceTest, AFailingConnectStatementClosesTheHandle) {
  connection->SetClientCodepage("bogus");
  EXPECT_THROW(query->Open(), EZSQLException);
  EXPECT_EQ(Log(), (std::vector<std::string>{"open " + path, "exec PRAGMA encoding = 'bogus'",
                                             "free", "close -> 0"}));
  EXPECT_FALSE(connection->Connected());
}

// Step faults: the number of the failing step, its code and the message.
struct StepFault {
  long step;
  int code;
  const char* message;
};

TEST_F(EngineTraceTest, AFailingStepFailsTheOpenAndFinalizesTheStatement) {
  MakeDatabase(path, kTwoRows);
  const StepFault faults[] = {
      {1, SQLITE_BUSY, "SQL Error: database is locked"},
      {2, SQLITE_IOERR, "SQL Error: disk I/O error"},
      {3, SQLITE_CORRUPT, "SQL Error: database disk image is malformed"},
  };
  for (const StepFault& fault : faults) {
    SCOPED_TRACE(fault.step);
    shim().reset();
    shim().fail_step(kSelect, fault.step, fault.code);
    std::string class_name;
    EXPECT_EQ(ErrorOf([&] { query->Open(); }, &class_name), fault.message);
    EXPECT_EQ(class_name, "EZSQLException");
    const std::vector<std::string> log = Log();
    EXPECT_EQ(log.back(), "finalize SELECT * FROM bauteil");
    EXPECT_EQ(log[log.size() - 2], "step SELECT * FROM bauteil -> " + std::to_string(fault.code));
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
  }
  shim().reset();
  query->Open();  // runs the statement again on the same connection
  EXPECT_EQ(query->RecordCount(), 2);
  EXPECT_FALSE(Contains(Log(), "open " + path));
}

TEST_F(EngineTraceTest, AFailingDescriptionKeepsNothingAndIsAskedAgain) {
  MakeDatabase(path, kTwoRows);
  for (bool in_prepare : {true, false}) {
    SCOPED_TRACE(in_prepare);
    shim().reset();
    if (in_prepare)
      shim().fail_prepare(kDescribe, SQLITE_BUSY);
    else
      shim().fail_step(kDescribe, 2, SQLITE_BUSY);
    try {
      query->Open();
      ADD_FAILURE() << "opened";
    } catch (const EZSQLException& e) {
      EXPECT_EQ(e.Message(), "SQL Error: database is locked");
      EXPECT_EQ(e.ErrorCode(), SQLITE_BUSY);
    }
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
    const std::vector<std::string> log = Log();
    EXPECT_EQ(log.back(), "finalize SELECT * FROM bauteil");
  }
  shim().reset();
  query->Open();
  EXPECT_EQ(CountOf(Log(), std::string("prepare ") + kDescribe), 1);
  EXPECT_FALSE(query->Fields()[0]->ReadOnly());
}

// The engine hands over no text for a value that is not NULL only when it
// runs out of memory making it: the open fails with the program's
// out-of-memory error, in the query's read and in the description's, and
// finalizes what it ran. A NULL handed over as no text stays a NULL.
TEST_F(EngineTraceTest, NoTextForAValueIsRunningOutOfMemory) {
  MakeDatabase(path,
               "CREATE TABLE bauteil(id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20), "
               "note VARCHAR(20));"
               "INSERT INTO bauteil VALUES(1, 'a', NULL), (2, 'b', NULL);");
  const struct {
    const char* sql;
    int column;
    const char* finalized_last;
  } faults[] = {
      {kSelect, 0, "finalize SELECT * FROM bauteil"},
      {kSelect, 1, "finalize SELECT * FROM bauteil"},
      {kDescribe, 2, "finalize SELECT * FROM bauteil"},  // the declared types
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(std::string(fault.sql) + " column " + std::to_string(fault.column));
    shim().reset();
    shim().fail_text(fault.sql, fault.column);
    std::string class_name;
    EXPECT_EQ(ErrorOf([&] { query->Open(); }, &class_name), "Out of memory");
    EXPECT_EQ(class_name, "EOutOfMemory");
    const std::vector<std::string> log = Log();
    EXPECT_EQ(log.back(), fault.finalized_last);
    EXPECT_EQ(CountOf(log, std::string("finalize ") + fault.sql), 1);
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
  }
  shim().reset();
  shim().fail_text(kSelect, 2);  // every value of the column is NULL
  query->Open();
  EXPECT_EQ(query->RecordCount(), 2);
  EXPECT_TRUE(query->FieldByName("note")->IsNull());
  EXPECT_EQ(query->FieldByName("name")->AsString(), "a");
}

TEST_F(EngineTraceTest, AnInvalidFieldSizeFailsAfterTheDescriptionWasRead) {
  MakeDatabase(path, "CREATE TABLE bauteil(raw BINARY, id INTEGER);");
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    shim().reset();
    std::string class_name;
    EXPECT_EQ(ErrorOf([&] { query->Open(); }, &class_name), "Invalid field size : 0");
    EXPECT_EQ(class_name, "EDatabaseError");
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(Contains(log, std::string("prepare ") + kSelect));
    // Read at the first press only: the connection keeps it.
    EXPECT_EQ(CountOf(log, std::string("prepare ") + kDescribe), press == 1 ? 1 : 0);
    EXPECT_EQ(log.back(), "finalize SELECT * FROM bauteil");
    EXPECT_TRUE(connection->Connected());
  }
}

TEST_F(EngineTraceTest, ATooWideRowFailsBeforeTheDescriptionIsRead) {
  std::string columns;
  for (int i = 0; i < 86; ++i) columns += (i ? ", v" : "v") + std::to_string(i) + " VARCHAR";
  MakeDatabase(path, "CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil(v0) VALUES('a');");
  EXPECT_THROW(query->Open(), EZSQLException);
  const std::vector<std::string> log = Log();
  EXPECT_FALSE(Contains(log, std::string("prepare ") + kDescribe));
  // Only the first row was fetched.
  EXPECT_EQ(CountOf(log, "step SELECT * FROM bauteil -> 100"), 1);
  EXPECT_EQ(log.back(), "finalize SELECT * FROM bauteil");

  // No description was kept, so once the table fits the next press sends
  // both statements.
  // (Changed on the query's own handle: another connection's change of the
  // schema would fail the next step once, with code 1.)
  ASSERT_EQ(connection->Api().exec(connection->Handle(),
                                   "DROP TABLE bauteil; CREATE TABLE bauteil(v0 VARCHAR);", nullptr,
                                   nullptr, nullptr),
            SQLITE_OK);
  shim().reset();
  query->Open();
  EXPECT_EQ(CountOf(Log(), std::string("prepare ") + kSelect), 1);
  EXPECT_EQ(CountOf(Log(), std::string("prepare ") + kDescribe), 1);
}

TEST_F(EngineTraceTest, WithoutMetadataNoDescriptionIsAskedFor) {
  MakeDatabase(path, kTwoRows);
  connection->SetUseMetadata(false);
  query->Open();
  EXPECT_FALSE(Contains(Log(), std::string("prepare ") + kDescribe));
  EXPECT_TRUE(query->Fields()[0]->ReadOnly());
}

// What the name "Kivra.sq3" can be in the folder. A name that is not a
// regular file or a folder never reaches the engine: opening a pipe
// without a writer, or some devices, would wait for good.
enum class NameKind { kMissing, kFolder, kPipe, kSocket, kLinkToZeroDevice };

void MakeName(NameKind kind, const std::string& path) {
  namespace fs = std::filesystem;
  switch (kind) {
    case NameKind::kMissing:
      return;
    case NameKind::kFolder:
      fs::create_directory(path);
      return;
    case NameKind::kPipe:
      ASSERT_EQ(mkfifo(path.c_str(), 0444), 0) << std::strerror(errno);
      return;
    case NameKind::kSocket: {
      // Bound, then closed: the name stays behind as a socket file.
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
          << std::strerror(errno);
      close(fd);
      return;
    }
    case NameKind::kLinkToZeroDevice:
      fs::create_symlink("/dev/zero", path);
      return;
  }
}

TEST_F(EngineTraceTest, WhatTheNameIsDecidesWhetherTheEngineOpensIt) {
  struct Case {
    const char* what;
    NameKind kind;
    // The engine calls, "<path>" standing for the database's path.
    std::vector<std::string> calls;
    const char* error;
  };
  const std::vector<std::string> connects_then_fails_at_prepare = {
      "open <path>", "exec PRAGMA encoding = 'UTF-8'", "exec PRAGMA show_datatypes = ON",
      "prepare SELECT * FROM bauteil"};
  const Case cases[] = {
      // The engine creates a missing file; the table is missing then.
      {"missing file", NameKind::kMissing, connects_then_fails_at_prepare,
       "SQL Error: SQL logic error or missing database"},
      {"folder",
       NameKind::kFolder,
       {"open <path>", "close -> 0"},
       "SQL Error: unable to open database file"},
      {"pipe", NameKind::kPipe, {}, "SQL Error: unable to open database file"},
      {"socket", NameKind::kSocket, {}, "SQL Error: unable to open database file"},
      {"link to /dev/zero",
       NameKind::kLinkToZeroDevice,
       {},
       "SQL Error: unable to open database file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    const std::string name = folder.file("Kivra.sq3");
    MakeName(c.kind, name);
    connection->SetDatabase(name);
    shim().reset();
    EXPECT_EQ(ErrorOf([&] { query->Open(); }), c.error);
    std::vector<std::string> expected = c.calls;
    for (std::string& call : expected)
      if (call == "open <path>") call = "open " + name;
    EXPECT_EQ(Log(), expected);
    // Only the created file's connection stays, as after any failed prepare.
    EXPECT_EQ(connection->Connected(), c.kind == NameKind::kMissing);
    EXPECT_FALSE(query->Active());
    connection->Disconnect();
  }
}

TEST_F(EngineTraceTest, AMissingTableFailsAtPrepareWithoutAStatementToFinalize) {
  for (int press = 1; press <= 2; ++press) {
    shim().reset();
    EXPECT_EQ(ErrorOf([&] { query->Open(); }), "SQL Error: SQL logic error or missing database");
    const std::vector<std::string> log = Log();
    EXPECT_EQ(log.back(), "prepare SELECT * FROM bauteil");
    // The connection made at the first press stays.
    EXPECT_EQ(Contains(log, "open " + path), press == 1);
  }
}

}  // namespace
