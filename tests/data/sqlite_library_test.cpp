// Loading the client library at run time. The library is loaded once per
// process, so every case runs in a freshly started child process.
#include "data/SqliteLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "data/ZConnection.h"
#include "sqlite_test_support.h"
#include "tests/child_exit.h"

namespace {

using testsupport::TempDir;

constexpr const char* kSecondLine = "Use TZConnection.LibraryLocation if the location is invalid.";

// Runs `body` in a child process started anew (no library loaded yet); the
// case passes when the body records no failure.
template <typename Body>
void InFreshProcess(Body body) {
  // A style the environment names wins: under a user-mode emulator the
  // program cannot be started anew (scripts/cross-test.sh).
  if (std::getenv("GTEST_DEATH_TEST_STYLE") == nullptr)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(stdout);
        testsupport::ChildExit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

std::string LoadError(const std::vector<std::string>& names) {
  try {
    SqliteLibrary::Load(names);
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    return e.Message();
  }
  ADD_FAILURE() << "the load did not fail";
  return "";
}

void ExpectEveryEntryPoint(const SqliteApi& api) {
  EXPECT_TRUE(api.open && api.exec && api.free && api.prepare && api.step && api.column_count &&
              api.column_name && api.column_decltype && api.column_text && api.column_bytes &&
              api.column_type && api.finalize && api.close);
}

TEST(SqliteLibraryTest, NamesToTry) {
  EXPECT_EQ(SqliteLibrary::CandidateNames(""),
            (std::vector<std::string>{"libsqlite3.so", "libsqlite.so"}));
  EXPECT_EQ(SqliteLibrary::CandidateNames("/opt/x/libsqlite3.so.0"),
            (std::vector<std::string>{"/opt/x/libsqlite3.so.0"}));
}

TEST(SqliteLibraryTest, LoadsTheSystemLibraryByTheDefaultNames) {
  InFreshProcess([] {
    EXPECT_EQ(SqliteLibrary::Loaded(), nullptr);
    const SqliteApi& api = SqliteLibrary::Load(SqliteLibrary::CandidateNames(""));
    ExpectEveryEntryPoint(api);
    EXPECT_EQ(SqliteLibrary::Loaded(), &api);
  });
}

TEST(SqliteLibraryTest, NoLoadableNameGivesTheTwoLineMessageListingEveryName) {
  InFreshProcess([] {
    EXPECT_EQ(LoadError({"/nonexistent/libsqlite3.so"}),
              std::string("None of the dynamic libraries can be found or is not loadable: "
                          "/nonexistent/libsqlite3.so !\n\r") +
                  kSecondLine);
    EXPECT_EQ(LoadError({"/nonexistent/a.so", "/nonexistent/b.so"}),
              std::string("None of the dynamic libraries can be found or is not loadable: "
                          "/nonexistent/a.so, /nonexistent/b.so !\n\r") +
                  kSecondLine);
    EXPECT_EQ(SqliteLibrary::Loaded(), nullptr);
  });
}

// What `action` writes on standard output.
template <typename Action>
std::string StdoutOf(Action action) {
  std::fflush(stdout);
  FILE* file = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(file), 1);
  action();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// The loader's own words for `name`, asked the same way the driver asks.
std::string LoaderReasonFor(const std::string& name, const char* symbol = nullptr) {
  void* handle = dlopen(name.c_str(), RTLD_LAZY);
  if (handle == nullptr) return dlerror();
  const bool found = dlsym(handle, symbol) != nullptr;
  std::string reason = found ? "found" : dlerror();
  dlclose(handle);
  return reason;
}

// The dialog says which names were tried; the diagnostic on standard output
// gives the loader's reason for each, in the form of the other records.
TEST(SqliteLibraryTest, EveryLoadersReasonIsADiagnosticLine) {
  InFreshProcess([] {
    const std::vector<std::string> names = {"/nonexistent/libsqlite3.so", PV_INCOMPLETE_SHIM};
    std::string message;
    const std::string out = StdoutOf([&] { message = LoadError(names); });
    EXPECT_EQ(message.rfind("None of the dynamic libraries can be found or is not loadable: "
                            "/nonexistent/libsqlite3.so, " PV_INCOMPLETE_SHIM " !\n\r",
                            0),
              0u)
        << message;
    EXPECT_EQ(message.find("Reason"), std::string::npos) << message;
    const std::string missing_file = LoaderReasonFor(names[0]);
    const std::string missing_entry = LoaderReasonFor(names[1], "sqlite3_column_decltype");
    EXPECT_NE(missing_file.find("/nonexistent/libsqlite3.so"), std::string::npos);
    EXPECT_NE(missing_entry.find("sqlite3_column_decltype"), std::string::npos);
    EXPECT_EQ(out, "No client library could be loaded:\n  Reason=" + missing_file +
                       "\n  Reason=" + missing_entry + "\n");
  });
}

TEST(SqliteLibraryTest, AFailedLoadIsRetriedAndOnceLoadedTheLibraryStays) {
  InFreshProcess([] {
    LoadError({"/nonexistent/libsqlite3.so"});
    const SqliteApi& api = SqliteLibrary::Load(SqliteLibrary::CandidateNames(""));
    // Later requests get the same library, whatever names they carry.
    EXPECT_EQ(&SqliteLibrary::Load({"/nonexistent/libsqlite3.so"}), &api);
  });
}

TEST(SqliteLibraryTest, ALibraryWithoutEveryEntryPointIsNotUsed) {
  InFreshProcess([] {
    std::string message = LoadError({PV_INCOMPLETE_SHIM});
    EXPECT_EQ(message, std::string("None of the dynamic libraries can be found or is not "
                                   "loadable: ") +
                           PV_INCOMPLETE_SHIM + " !\n\r" + kSecondLine + "\n\r" +
                           PV_INCOMPLETE_SHIM + " lacks the entry point sqlite3_column_decltype");
    EXPECT_EQ(SqliteLibrary::Loaded(), nullptr);
    // A library with none of them is named for the first one looked up.
    message = LoadError({"libm.so.6"});
    EXPECT_NE(message.find("\n\rlibm.so.6 lacks the entry point sqlite3_open"), std::string::npos)
        << message;
    EXPECT_EQ(message.substr(message.size() - std::string("sqlite3_open").size()), "sqlite3_open");
    // The next name is tried.
    ExpectEveryEntryPoint(SqliteLibrary::Load({PV_INCOMPLETE_SHIM, "libsqlite3.so"}));
  });
}

TEST(SqliteLibraryTest, ConnectReportsAMissingLocationAndRetriesAtTheNextConnect) {
  InFreshProcess([] {
    TempDir dir;
    TZConnection connection(nullptr);
    connection.SetProtocol("sqlite-3");
    connection.SetDatabase(dir.file("parts.sq3"));
    const std::string missing = dir.file("no-such-lib.so");
    connection.SetLibraryLocation(missing);
    try {
      connection.Connect();
      ADD_FAILURE() << "connect did not fail";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), "None of the dynamic libraries can be found or is not loadable: " +
                                 missing + " !\n\r" + kSecondLine);
    }
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(SqliteLibrary::Loaded(), nullptr);

    connection.SetLibraryLocation("");
    connection.Connect();
    EXPECT_TRUE(connection.Connected());
  });
}

}  // namespace
