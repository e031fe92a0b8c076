// The connection against the real client library and real files.
#include "data/ZConnection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/ZSqlException.h"
#include "sqlite_test_support.h"
#include "tests/child_exit.h"

namespace {

using testsupport::ErrorOf;
using testsupport::MakeDatabase;
using testsupport::TempDir;
using testsupport::WorkingDirectory;

TEST(ZConnectionTest, DefaultSettings) {
  TZConnection connection(nullptr);
  EXPECT_STREQ(connection.ClassName(), "TZConnection");
  EXPECT_EQ(connection.Protocol(), "");
  EXPECT_EQ(connection.Database(), "");
  EXPECT_FALSE(connection.UTF8StringsAsWideField());
  EXPECT_EQ(connection.ClientCodepage(), "");
  EXPECT_EQ(connection.LibraryLocation(), "");
  EXPECT_TRUE(connection.UseMetadata());
  EXPECT_FALSE(connection.Connected());
  // With no codepage set the character set falls back to UTF-8, though ClientCodepage itself still
  // reads back empty.
  EXPECT_EQ(connection.ClientCharacterSet(), "UTF-8");
}

TEST(ZConnectionTest, WideStringFieldsStayOff) {
  TZConnection connection(nullptr);
  // The setter takes true without an error, and the getter goes on answering false.
  connection.SetUTF8StringsAsWideField(true);
  EXPECT_FALSE(connection.UTF8StringsAsWideField());
}

TEST(ZConnectionTest, RelativeDatabaseIsOpenedInTheWorkingDirectoryAndCreatedEmpty) {
  TempDir dir;
  // The relative path below resolves against the process's working directory, so this must stand
  // before Connect for the file to land in dir. Declared after dir, it is also destroyed before
  // it.
  WorkingDirectory cwd(dir.path());
  TZConnection connection(nullptr);
  connection.SetProtocol("sqlite-3");
  connection.SetDatabase("./Kivra.sq3");

  connection.Connect();
  EXPECT_TRUE(connection.Connected());
  // Comparing the handle shows more than Connected() could: a second Connect that closed and
  // reopened the file would still report true.
  sqlite3* handle = connection.Handle();
  connection.Connect();  // nothing while connected
  EXPECT_EQ(connection.Handle(), handle);

  connection.Disconnect();
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // nothing while disconnected
  // Fatal on purpose, since file_size throws when the file does not exist.
  ASSERT_TRUE(testsupport::fs::exists(dir.file("Kivra.sq3")));
  // SQLite creates the file on opening but writes its header only with the first change, so
  // connecting alone leaves zero bytes.
  EXPECT_EQ(testsupport::fs::file_size(dir.file("Kivra.sq3")), 0u);

  connection.SetConnected(true);  // reconnects
  EXPECT_TRUE(connection.Connected());
}

TEST(ZConnectionTest, BothSqliteProtocolNamesAreServedAndOthersRefused) {
  TempDir dir;
  // Each pass destroys its connection before the next begins, so the second name opens the file
  // that the first one created.
  for (const char* protocol : {"sqlite", "sqlite-3"}) {
    TZConnection connection(nullptr);
    connection.SetProtocol(protocol);
    connection.SetDatabase(dir.file("parts.sq3"));
    connection.Connect();
    EXPECT_TRUE(connection.Connected()) << protocol;
  }
  // The match is exact and case-sensitive: "SQLITE-3" fails where "sqlite-3" works, and so does
  // the empty default.
  for (const char* protocol : {"", "postgresql", "SQLITE-3", "sqlite-2"}) {
    TZConnection connection(nullptr);
    connection.SetProtocol(protocol);
    connection.SetDatabase(dir.file("parts.sq3"));
    std::string class_name;
    EXPECT_EQ(ErrorOf([&] { connection.Connect(); }, &class_name),
              std::string("No database driver serves the protocol \"") + protocol + "\".");
    EXPECT_EQ(class_name, "Exception");
    EXPECT_FALSE(connection.Connected());
  }
}

TEST(ZConnectionTest, AFileThatCannotBeOpenedFailsAndLeavesItDisconnected) {
  TempDir dir;
  testsupport::WriteFile(dir.file("plain-file"), "x");
  // One parent folder is absent and the other is an ordinary file. The engine creates a database
  // file but no folders, and reports both cases in the same words.
  for (const std::string& path :
       {dir.file("missing-folder/Kivra.sq3"), dir.file("plain-file/Kivra.sq3")}) {
    TZConnection connection(nullptr);
    connection.SetProtocol("sqlite-3");
    connection.SetDatabase(path);
    std::string class_name;
    EXPECT_EQ(ErrorOf<EZSQLException>([&] { connection.Connect(); }, &class_name),
              "SQL Error: unable to open database file")
        << path;
    EXPECT_FALSE(connection.Connected());
  }
}

TEST(ZConnectionTest, NoPermissionToCreateTheFileFails) {
  // Root may write anywhere, so the child gives up root first.
  TempDir dir;
  testsupport::fs::path locked = dir.path() / "locked";
  testsupport::fs::create_directory(locked);
  // The child may run as another user, who must be able to pass through this folder; otherwise the
  // failure would not come from the locked one.
  chmod(dir.path().c_str(), 0755);
  // Mode 0555 allows entering and listing the folder but not adding a file to it.
  chmod(locked.c_str(), 0555);
  // The block runs in a child process, so giving up root does not affect the later tests. The
  // group goes first, because after setuid the process may no longer change it. Exit codes tell
  // the outcomes apart: 0 for the expected error, 1 for no error at all, 2 for a wrong message or
  // a connection still open, 3 when root could not be given up.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) testsupport::ChildExit(3);
        TZConnection connection(nullptr);
        connection.SetProtocol("sqlite-3");
        connection.SetDatabase((locked / "Kivra.sq3").string());
        try {
          connection.Connect();
        } catch (const EZSQLException& e) {
          testsupport::ChildExit(e.Message() == "SQL Error: unable to open database file" &&
                                         !connection.Connected()
                                     ? 0
                                     : 2);
        }
        testsupport::ChildExit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ZConnectionTest, AFailingConnectStatementReportsTheEngineMessage) {
  TempDir dir;
  TZConnection connection(nullptr);
  connection.SetProtocol("sqlite-3");
  connection.SetDatabase(dir.file("parts.sq3"));
  // The file itself can be opened; the unknown encoding is refused only by a statement run during
  // Connect, which must then undo the open.
  connection.SetClientCodepage("bogus");
  EXPECT_EQ(connection.ClientCharacterSet(), "bogus");
  try {
    connection.Connect();
    // Without this, a Connect that throws nothing would skip both checks in the handler.
    ADD_FAILURE() << "connected";
  } catch (const EZSQLException& e) {
    EXPECT_EQ(e.Message(), "SQL Error: unsupported encoding: bogus");
    EXPECT_EQ(e.ErrorCode(), SQLITE_ERROR);
  }
  EXPECT_FALSE(connection.Connected());

  // The same object is used again, to show that the failed attempt left nothing behind that blocks
  // a later connect.
  connection.SetClientCodepage("");
  connection.Connect();
  EXPECT_TRUE(connection.Connected());
}

TEST(ZConnectionTest, KeptDescriptionsGoWithTheConnection) {
  TempDir dir;
  MakeDatabase(dir.file("parts.sq3"), "CREATE TABLE bauteil(id INTEGER)");
  TZConnection connection(nullptr);
  connection.SetProtocol("sqlite-3");
  connection.SetDatabase(dir.file("parts.sq3"));
  connection.Connect();
  const TableDescription& read = connection.Describe({"", "", "bauteil", ""});
  // The key is "get-columns" followed by a colon and a value for each of the four parts, so two
  // empty parts, "bauteil" and another empty one give "get-columns:::bauteil:". Equal addresses
  // show that Describe returned the kept object and not a copy, so read must not be used after the
  // Disconnect below.
  ASSERT_EQ(connection.KeptDescription("get-columns:::bauteil:"), &read);
  EXPECT_EQ(read.at(0).column_name, "id");
  EXPECT_EQ(connection.KeptDescription("get-columns:::other:"), nullptr);

  connection.Disconnect();
  connection.Connect();
  // Reconnecting does not bring the description back; it would have to be read again.
  EXPECT_EQ(connection.KeptDescription("get-columns:::bauteil:"), nullptr);
}

// The engine's functions exist once the library is loaded by a connect, and
// stay while disconnected; before that the question is refused in words.
TEST(ZConnectionTest, TheEnginesFunctionsAreThereFromTheFirstConnectOn) {
  TempDir dir;
  TZConnection connection(nullptr);
  // The name is set because the error text begins with it.
  connection.SetName("ZConnection1");
  std::string class_name;
  EXPECT_EQ(ErrorOf([&] { connection.Api(); }, &class_name),
            "ZConnection1 : The connection has not connected yet; connect first.");
  EXPECT_EQ(class_name, "EDatabaseError");

  connection.SetProtocol("sqlite-3");
  connection.SetDatabase(dir.file("parts.sq3"));
  connection.Connect();
  EXPECT_NE(connection.Api().exec, nullptr);
  connection.Disconnect();
  EXPECT_NE(connection.Api().exec, nullptr);
}

}  // namespace
