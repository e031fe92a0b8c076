/*
 * Checks the two steps that turn a result's column names into field names. MakeColumnLabels
 * numbers repeated names, and MakeFieldNames then makes the labels distinct with the case of a to
 * z ignored. A table of cases gives the expected outcome of both steps, the second being fed the
 * labels that the first really returned. A separate test runs 500 clashing names and looks just
 * for duplicates.
 */
#include "data/FieldNaming.h"

#include <gtest/gtest.h>

#include "tests/param_names.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct NamingCase {
  const char* what;
  Names engine_names;
  Names labels;
  Names field_names;
};

// Must stay in the namespace of NamingCase, where googletest finds it by argument-dependent
// lookup; otherwise a failure shows the raw bytes of the case.
void PrintTo(const NamingCase& c, std::ostream* os) {
  *os << c.what;
}

class FieldNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(FieldNamingTest, LabelsAndFieldNames) {
  const NamingCase& c = GetParam();
  const Names labels = MakeColumnLabels(c.engine_names);
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(MakeFieldNames(labels), c.field_names);
}

// For a, a_1, a the second a becomes the label a_1 although a real column has that name. The field
// name step then finds a_1 taken and appends to the label, giving a_1_1 and not a_2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldNamingTest,
    ::testing::Values(
        NamingCase{"no columns", {}, {}, {}},
        NamingCase{"distinct names pass unchanged", {"id", "name"}, {"id", "name"}, {"id", "name"}},
        // Labels count exact names only; field names then differ in case too.
        NamingCase{"id and ID", {"id", "ID"}, {"id", "ID"}, {"id", "ID_1"}},
        NamingCase{"repeated exact names are numbered",
                   {"x", "x", "x"},
                   {"x", "x_1", "x_2"},
                   {"x", "x_1", "x_2"}},
        NamingCase{"a label taken by a real column gets a further suffix",
                   {"a", "a_1", "a"},
                   {"a", "a_1", "a_1"},
                   {"a", "a_1", "a_1_1"}},
        NamingCase{"an earlier a_1 is also taken",
                   {"a_1", "a", "a"},
                   {"a_1", "a", "a_1"},
                   {"a_1", "a", "a_1_1"}},
        NamingCase{"a case-folded clash with a numbered name",
                   {"x", "X", "x"},
                   {"x", "X", "x_1"},
                   {"x", "X_1", "x_1_1"}},
        NamingCase{"the suffix goes on the label, up from _1",
                   {"b", "B", "b"},
                   {"b", "B", "b_1"},
                   {"b", "B_1", "b_1_1"}},
        NamingCase{"empty names become Column after counting",
                   {"", ""},
                   {"Column", "Column_1"},
                   {"Column", "Column_1"}},
        NamingCase{"an empty name next to a real Column",
                   {"Column", ""},
                   {"Column", "Column"},
                   {"Column", "Column_1"}},
        NamingCase{"three empty names and a column named column_1",
                   {"", "column_1", "", ""},
                   {"Column", "column_1", "Column_1", "Column_2"},
                   {"Column", "column_1", "Column_1_1", "Column_2"}},
        // Only a to z fold; other letters compare by their bytes.
        NamingCase{"non-ASCII letters keep their case",
                   {"\xc3\x84", "\xc3\xa4"},
                   {"\xc3\x84", "\xc3\xa4"},
                   {"\xc3\x84", "\xc3\xa4"}}),
    testsupport::NameBy<&NamingCase::what>{});

TEST(FieldNamingTest, NamesDifferingOnlyInCaseStayUnique) {
  // Col, col, Col, col, ...: labels come in case-folded pairs, so nearly
  // every field name needs more than one try.
  Names engine_names;
  // The labels begin Col, col, Col_1, col_1, because exact names are counted and the two spellings
  // have separate counts.
  for (int i = 0; i < 500; ++i) engine_names.push_back(i % 2 ? "col" : "Col");
  const Names names = MakeFieldNames(MakeColumnLabels(engine_names));
  // An empty or short result could be free of duplicates too, so the count is checked first.
  ASSERT_EQ(names.size(), engine_names.size());
  std::vector<std::string> folded;
  for (std::string name : names) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    folded.push_back(name);
  }
  // adjacent_find compares neighbours, so sorting must first bring equal names together.
  std::sort(folded.begin(), folded.end());
  EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end());
}

}  // namespace
