// The description reader reads the same under every locale: GTK+ sets the
// locale from the environment before the window's description is read.
// The Turkish locale with ISO-8859-9 is the hard case: there "I"
// lower-cases to the dotless i (0xFD), "i" upper-cases to 0xDD, and bytes
// such as 0xC4 are letters. It is made in a temporary folder when the
// system does not have it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Exceptions.h"
#include "formstream/FormParser.h"
#include "formstream/Names.h"
#include "tests/formstream/parse_error_of.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTurkish = "tr_TR.ISO-8859-9";

class TurkishLocale : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::setlocale(LC_CTYPE, kTurkish) != nullptr) return;
    std::string pattern = (fs::temp_directory_path() / "pv-locale-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    const std::string command =
        "localedef -i tr_TR -f ISO-8859-9 '" + folder_ + "/" + kTurkish + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1) return;
    setenv("LOCPATH", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  void SetUp() override {
    if (std::setlocale(LC_CTYPE, kTurkish) == nullptr)
      GTEST_SKIP() << "no " << kTurkish << " locale, and localedef could not make one";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }

  static std::string folder_;
};
std::string TurkishLocale::folder_;

using testsupport::ParseErrorOf;

TEST_F(TurkishLocale, NamesCompareByAsciiCase) {
  EXPECT_TRUE(SameName("WIDTH", "width"));
  EXPECT_TRUE(SameName("OnClick", "ONCLICK"));
  EXPECT_FALSE(SameName("I", "\xFD"));  // the dotless i is no I
  EXPECT_FALSE(SameName("i", "\xDD"));  // the dotted capital I is no i
}

TEST_F(TurkishLocale, KeywordsWithCapitalIAreKeywords) {
  const FormObject root =
      ParseFormDescription("OBJECT Form1: TForm1\n  Columns = <ITEM Width = 1 END>\nEND", "T");
  EXPECT_EQ(root.name, "Form1");
  ASSERT_EQ(root.properties.size(), 1u);
  EXPECT_EQ(root.properties[0].value.items.size(), 1u);
}

// Bytes above 127 are no letters, so they start no name and end one.
TEST_F(TurkishLocale, BytesAboveAsciiAreNoLetters) {
  EXPECT_EQ(ParseErrorOf("object B\xC4: TA\nend"), "T:1:9: unexpected character code 196");
  EXPECT_EQ(ParseErrorOf("object \xC4: TA\nend"), "T:1:8: unexpected character code 196");
  EXPECT_EQ(ParseErrorOf("object A: TA\n  C = #$Ff\nend"), "(no error)");
}

}  // namespace
