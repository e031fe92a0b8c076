// Engine errors as the user reads them.
#include "data/SqliteErrors.h"

#include <gtest/gtest.h>

namespace {

// The lookup uses the whole code: 261 is 256 + 5, an extended form of 5, yet it gives "unknown
// error" and not the text for 5.
TEST(SqliteErrorsTest, TextsByResultCode) {
  const std::pair<int, const char*> cases[] = {
      {0, "not an error"},
      {1, "SQL logic error or missing database"},
      {5, "database is locked"},
      {13, "database is full"},
      {21, "library routine called out of sequence"},
      {26, "file is encrypted or is not a database"},
      // Beyond the driver's table, extended codes and negatives alike.
      {27, "unknown error"},
      {100, "unknown error"},
      {261, "unknown error"},
      {-1, "unknown error"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(SqliteErrorText(code), text) << code;
}

TEST(SqliteErrorsTest, ErrorCarriesTheCodeAndTheMessage) {
  // Without an engine message the text comes from the result code.
  const EZSQLException error = SqliteError(5);
  EXPECT_EQ(error.Message(), "SQL Error: database is locked");
  EXPECT_EQ(error.ErrorCode(), 5);
  EXPECT_STREQ(error.ClassName(), "EZSQLException");
}

// Trimming touches only the ends; the blanks between words stay.
TEST(SqliteErrorsTest, TheEngineMessageIsTrimmedOfBlanksAndControlCharacters) {
  const EZSQLException error = SqliteError(1, " \t\x01unsupported encoding: x \r\n");
  EXPECT_EQ(error.Message(), "SQL Error: unsupported encoding: x");
  EXPECT_EQ(error.ErrorCode(), 1);
  // A message that trims to nothing still counts as given: the bare prefix remains, with no return
  // to the text for code 1.
  EXPECT_EQ(SqliteError(1, " \n ").Message(), "SQL Error: ");
}

}  // namespace
