#include "data/LocaleUpperCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Sets LC_CTYPE for one test and puts the previous setting back.
class CtypeLocale {
 public:
  explicit CtypeLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CtypeLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

TEST(LocaleUpperCaseTest, CLocaleUpperCasesAsciiOnly) {
  CtypeLocale locale("C");
  ASSERT_TRUE(locale.ok());
  EXPECT_EQ(LocaleUpperCase(""), "");
  EXPECT_EQ(LocaleUpperCase("name_1 Col$"), "NAME_1 COL$");
  EXPECT_EQ(LocaleUpperCase("gr\xC3\xB6\xC3\x9F"
                            "e"),
            "GR\xC3\xB6\xC3\x9F"
            "E");
}

TEST(LocaleUpperCaseTest, Utf8LocaleUpperCasesLetters) {
  CtypeLocale locale("C.UTF-8");
  if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale on this system";
  EXPECT_EQ(LocaleUpperCase("gr\xC3\xB6\xC3\x9F"
                            "e"),
            "GR\xC3\x96\xC3\x9F"
            "E");  // größe
  // Bytes that are no UTF-8, and a sequence cut short, stay as they are.
  EXPECT_EQ(LocaleUpperCase("a\xFF"
                            "b\xC3"),
            "A\xFF"
            "B\xC3");
  EXPECT_EQ(LocaleUpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

}  // namespace
