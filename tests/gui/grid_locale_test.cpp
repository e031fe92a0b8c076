// Under a right-to-left locale the main window draws its grid exactly as
// under C.UTF-8: the same pixels for numbers, dates, times, Latin text and
// Hebrew and Arabic words, scroll bars and button included, and the same
// with the cell editor open. GTK+ takes its direction from the locale when
// it starts, so each locale gets a process of its own: grid_locale_shot
// draws the window and saves pictures, and this test compares them.
//
// A locale the system lacks is made with localedef in a temporary folder
// (LOCPATH); where that fails too, the test is skipped and says so. With
// PARTSVIEW_SCREENSHOT_DIR set, the pictures are kept there.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/data/sqlite_test_support.h"

namespace {

namespace fs = std::filesystem;

// Negative numbers, numbers with an exponent, dates, times, Latin text,
// Hebrew and Arabic words with and without digits, check boxes; forty rows
// and more columns than the grid is wide, so that both scroll bars move.
const char* const kParts =
    "CREATE TABLE bauteil(n REAL, qty INTEGER, word VARCHAR(9), stamp DATETIME, "
    "price DECIMAL(10,2), name VARCHAR(12), day DATE, clock TIME, ok BOOLEAN, big BIGINT, "
    "note VARCHAR(40));"
    "INSERT INTO bauteil VALUES(-0.5, -5, 'נגד', '2013-05-17 14:03:09', -1234567.89, "
    "'Widerstand 10k', '2013-05-17', '14:03:09', 1, -1234567, 'M3 x 10, -5 V');"
    "INSERT INTO bauteil VALUES(-170, 18, 'مقاومة', '2013-05-17 00:00:00', 0.25, 'Größe ÄÖÜ', "
    "'2005-01-02', '00:00:01', 0, 3000000000, 'נגד 10k -5');"
    "WITH RECURSIVE k(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM k WHERE i < 40) "
    "INSERT INTO bauteil SELECT -i * 1.5, -i, "
    "CASE i % 3 WHEN 0 THEN 'שלום ' || i WHEN 1 THEN 'سلام ' || i ELSE '-' || i || ' נגד' END, "
    "'2013-05-17 1' || (i % 10) || ':00:00', i / 8.0, 'Mutter M' || i, "
    "'2013-05-' || (i % 28 + 1), '0' || (i % 10) || ':30:00', i % 2, i * 100000, "
    "'-' || i || ' mm' FROM k;";

// What one run of the drawing program gave.
struct Drawing {
  std::string direction;  // "rtl" or "ltr", as GTK+ took it from the locale
  int status = -1;
  std::string output;  // the pictures' file name prefix
};

class GridLocaleTest : public testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testsupport::TempDir;
    testsupport::MakeDatabase(folder_->file("Kivra.sq3"), kParts);
    reference_ = Draw("C.UTF-8", "");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The folder of the pictures: the screenshot folder when one is named.
  static std::string PictureFolder() {
    const char* shots = std::getenv("PARTSVIEW_SCREENSHOT_DIR");
    return shots != nullptr ? shots : folder_->path().string();
  }

  // The system's locale `name`, or one made with localedef in the test's
  // folder: the LOCPATH to give, "" for the system's; nullopt when neither.
  static std::optional<std::string> LocalePath(const std::string& name) {
    if (locale_t system = newlocale(LC_ALL_MASK, name.c_str(), nullptr)) {
      freelocale(system);
      return "";
    }
    const std::string made = folder_->file("locales");
    fs::create_directories(made);
    const std::string source = name.substr(0, name.find('.'));
    const std::string command =
        "localedef -i " + source + " -f UTF-8 '" + made + "/" + name + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(made + "/" + name)) return std::nullopt;
    return made;
  }

  // Draws the window under `locale` (with LOCPATH `locale_path` when not
  // empty) into pictures named after the locale.
  static Drawing Draw(const std::string& locale, const std::string& locale_path) {
    Drawing run;
    run.output = PictureFolder() + "/grid_locale_" + locale + "_";
    std::string command = "cd '" + folder_->path().string() +
                          "' && env -u LANGUAGE LANG=" + locale + " LC_ALL=" + locale;
    if (!locale_path.empty()) command += " LOCPATH='" + locale_path + "'";
    command += " '" PV_LOCALE_SHOT "' '" + run.output + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return run;
    char line[16] = {};
    if (std::fgets(line, sizeof line, child) != nullptr) run.direction = line;
    while (!run.direction.empty() && run.direction.back() == '\n') run.direction.pop_back();
    run.status = pclose(child);
    return run;
  }

  static testsupport::TempDir* folder_;
  static Drawing reference_;
};
testsupport::TempDir* GridLocaleTest::folder_ = nullptr;
Drawing GridLocaleTest::reference_;

// The pixels in which two pictures differ, and the box around them.
struct Difference {
  long pixels = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

std::optional<Difference> Compare(const std::string& a_path, const std::string& b_path) {
  GdkPixbuf* a = gdk_pixbuf_new_from_file(a_path.c_str(), nullptr);
  GdkPixbuf* b = gdk_pixbuf_new_from_file(b_path.c_str(), nullptr);
  std::optional<Difference> difference;
  if (a != nullptr && b != nullptr && gdk_pixbuf_get_width(a) == gdk_pixbuf_get_width(b) &&
      gdk_pixbuf_get_height(a) == gdk_pixbuf_get_height(b) &&
      gdk_pixbuf_get_n_channels(a) == gdk_pixbuf_get_n_channels(b)) {
    difference.emplace();
    const int channels = gdk_pixbuf_get_n_channels(a);
    for (int y = 0; y < gdk_pixbuf_get_height(a); ++y) {
      const guchar* pa = gdk_pixbuf_get_pixels(a) + y * gdk_pixbuf_get_rowstride(a);
      const guchar* pb = gdk_pixbuf_get_pixels(b) + y * gdk_pixbuf_get_rowstride(b);
      for (int x = 0; x < gdk_pixbuf_get_width(a); ++x) {
        bool same = true;
        for (int c = 0; c < channels; ++c)
          same = same && pa[x * channels + c] == pb[x * channels + c];
        if (same) continue;
        ++difference->pixels;
        difference->left = std::min(difference->left, x);
        difference->top = std::min(difference->top, y);
        difference->right = std::max(difference->right, x);
        difference->bottom = std::max(difference->bottom, y);
      }
    }
  }
  if (a != nullptr) g_object_unref(a);
  if (b != nullptr) g_object_unref(b);
  return difference;
}

TEST_P(GridLocaleTest, DrawsAsUnderTheCLocale) {
  ASSERT_EQ(reference_.status, 0) << "drawing under C.UTF-8 failed";
  const std::string locale = GetParam();
  const std::optional<std::string> locale_path = LocalePath(locale);
  if (!locale_path) GTEST_SKIP() << "no " << locale << " locale, and localedef could not make one";
  const Drawing run = Draw(locale, *locale_path);
  ASSERT_EQ(run.status, 0) << "drawing under " << locale << " failed";
  if (run.direction != "rtl")
    GTEST_SKIP() << "GTK+ does not lay out right to left under " << locale
                 << " (its translations are missing): nothing to compare";
  for (const char* picture : {"grid.png", "editor.png"}) {
    const std::string expected = reference_.output + picture;
    const std::string actual = run.output + picture;
    const std::optional<Difference> difference = Compare(expected, actual);
    ASSERT_TRUE(difference) << "pictures missing or of different sizes: " << expected << ", "
                            << actual;
    EXPECT_EQ(difference->pixels, 0)
        << picture << " under " << locale << " differs from C.UTF-8 in the box ("
        << difference->left << "," << difference->top << ")-(" << difference->right << ","
        << difference->bottom << "); set PARTSVIEW_SCREENSHOT_DIR to keep the pictures";
  }
}

INSTANTIATE_TEST_SUITE_P(RightToLeft, GridLocaleTest, testing::Values("he_IL.UTF-8", "ar_EG.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 5);
                         });

}  // namespace
