// The text reader of window descriptions: what good texts parse to, and the
// exact position and wording of every kind of syntax error.
#include "formstream/FormParser.h"

#include <gtest/gtest.h>

#include "tests/param_names.h"

#include "core/Exceptions.h"
#include "tests/formstream/parse_error_of.h"

namespace {

using testsupport::ParseErrorOf;

// Short description texts go through the reader, and either the tree it returns or the exact
// message it refuses them with is compared. Good texts call ParseFormDescription directly; bad
// ones go through ParseErrorOf, which turns the raised error into a string. Both pass "T" as the
// name of the text, so expected messages begin with T:line:column, and lines and columns count
// from 1. Two tables drive the parameterized tests: a value case is wrapped in a small object
// first, while an error case is a whole text. The nesting test builds its deep texts with two
// helpers whose layout makes the expected position computable.
TEST(FormParser, ReadsObjectsPropertiesAndNesting) {
  const FormObject root = ParseFormDescription(
      "object Form1: TForm1\n"
      "  Left = 250\n"
      "  Caption = 'Form1'\n"
      "  object Panel1: TPanel\n"
      "    object Button1: TButton\n"
      "      OnClick = Button1Click\n"
      "    end\n"
      "  end\n"
      "  object Q: TQuery\n"
      "  end\n"
      "end\n",
      "T");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.class_name, "TForm1");
  ASSERT_EQ(root.properties.size(), 2u);
  EXPECT_EQ(root.properties[0].name, "Left");
  EXPECT_EQ(root.properties[0].value.integer, 250);
  EXPECT_EQ(root.properties[1].value.text, "Form1");
  // A property's position is the first character of its name: Caption stands on the third line
  // after two blanks, hence 3:3.
  EXPECT_EQ(root.properties[1].position.line, 3);
  EXPECT_EQ(root.properties[1].position.column, 3);
  // Q counts as the second child of the root because the "end" before it has already closed
  // Panel1. The size is asserted, not just expected, since the lines below index into the vector.
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "Panel1");
  ASSERT_EQ(root.children[0].children.size(), 1u);
  const FormObject& button = root.children[0].children[0];
  EXPECT_EQ(button.class_name, "TButton");
  // A bare word is kept as an identifier with its spelling. The reader does not look up whether
  // such a handler exists.
  EXPECT_EQ(button.properties[0].value.kind, FormValue::Kind::Identifier);
  EXPECT_EQ(button.properties[0].value.text, "Button1Click");
  EXPECT_EQ(root.children[1].name, "Q");
}

// The test compares every field after value_text, so a case also states what must stay untouched:
// integer is 0 and text is empty for kinds that do not use them. words holds the elements of a set
// or the strings of a string list.
struct ValueCase {
  const char* value_text;
  FormValue::Kind kind;
  int64_t integer;
  const char* text;
  std::vector<std::string> words;
};

class FormParserValues : public testing::TestWithParam<ValueCase> {};

TEST_P(FormParserValues, ParsesValue) {
  const ValueCase& c = GetParam();
  // The line break before "end" is needed: an integer must be followed by a blank, and a bare
  // identifier would otherwise run together with the keyword.
  const FormObject root =
      ParseFormDescription(std::string("object A: TA\n  P = ") + c.value_text + "\nend", "T");
  ASSERT_EQ(root.properties.size(), 1u);
  const FormValue& v = root.properties[0].value;
  EXPECT_EQ(v.kind, c.kind);
  EXPECT_EQ(v.integer, c.integer);
  EXPECT_EQ(v.text, c.text);
  // The parsed words are FormWord objects, so their texts are copied out to compare with the plain
  // strings of the case.
  std::vector<std::string> words;
  for (const FormWord& w : v.words) words.push_back(w.text);
  EXPECT_EQ(words, c.words);
}

// Quoted pieces and # codes that touch form one string: #$41#66 is hexadecimal 41 and decimal 66,
// "AB". Codes are Unicode code points stored as UTF-8, so #246 becomes C3 B6 and #8364 becomes E2
// 82 AC, while the #223 inside quotes stays plain text. A + joins strings even across a line
// break. In a string list a blank separates entries, so 'a' 'b' + 'c' #65 gives a, bc and A.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, FormParserValues,
    testing::Values(
        ValueCase{"0", FormValue::Kind::Integer, 0, "", {}},
        ValueCase{"-12", FormValue::Kind::Integer, -12, "", {}},
        ValueCase{"9223372036854775807", FormValue::Kind::Integer, INT64_MAX, "", {}},
        ValueCase{"'it''s'", FormValue::Kind::String, 0, "it's", {}},
        ValueCase{"''", FormValue::Kind::String, 0, "", {}},
        ValueCase{"'a'#13#10'b'", FormValue::Kind::String, 0, "a\r\nb", {}},
        ValueCase{"#$41#66", FormValue::Kind::String, 0, "AB", {}},
        ValueCase{"'Gr'#246'#223e'", FormValue::Kind::String, 0, "Gr\xC3\xB6#223e", {}},
        ValueCase{"#8364", FormValue::Kind::String, 0, "\xE2\x82\xAC", {}},
        ValueCase{"'K\xC3\xBChlk\xC3\xB6rper'",
                  FormValue::Kind::String,
                  0,
                  "K\xC3\xBChlk\xC3\xB6rper",
                  {}},
        ValueCase{"'one ' +\n   'two'", FormValue::Kind::String, 0, "one two", {}},
        ValueCase{"clWindow", FormValue::Kind::Identifier, 0, "clWindow", {}},
        ValueCase{"False", FormValue::Kind::Identifier, 0, "False", {}},
        ValueCase{"SQL.Strings", FormValue::Kind::Identifier, 0, "SQL.Strings", {}},
        ValueCase{"[]", FormValue::Kind::Set, 0, "", {}},
        ValueCase{"[akLeft, akTop]", FormValue::Kind::Set, 0, "", {"akLeft", "akTop"}},
        ValueCase{"()", FormValue::Kind::StringList, 0, "", {}},
        ValueCase{"(\n 'SELECT * FROM bauteil'\n)",
                  FormValue::Kind::StringList,
                  0,
                  "",
                  {"SELECT * FROM bauteil"}},
        ValueCase{"('a' 'b' + 'c' #65)", FormValue::Kind::StringList, 0, "", {"a", "bc", "A"}},
        ValueCase{"<>", FormValue::Kind::Collection, 0, "", {}}),
    testsupport::NameBy<&ValueCase::value_text>{});

TEST(FormParser, ReadsCollectionItems) {
  const FormObject root = ParseFormDescription(
      "object A: TA\n  Columns = <\n    item\n      Width = 3\n    end\n    item\n    end>\nend",
      "T");
  const FormValue& v = root.properties[0].value;
  ASSERT_EQ(v.items.size(), 2u);
  EXPECT_EQ(v.items[0].properties[0].name, "Width");
  EXPECT_EQ(v.items[0].position.line, 3);
  EXPECT_TRUE(v.items[1].properties.empty());
}

TEST(FormParser, KeywordsIgnoreCaseAndCommentsAreSkipped) {
  const FormObject root =
      ParseFormDescription("// header\r\nOBJECT a: TA // trailing\r\n  X = 1 // one\r\nEnd", "T");
  EXPECT_EQ(root.name, "a");
  ASSERT_EQ(root.properties.size(), 1u);
  EXPECT_EQ(root.properties[0].position.line, 3);
}

// Objects and collections count together towards one nesting limit, the
// root object being the first level; the opener of the first level beyond
// it is named. Far deeper texts fail the same way instead of exhausting the
// stack.
std::string NestedObjects(int depth) {
  std::string text;
  // One opener per line puts the object of level n at line n, column 1, which is why level 257 is
  // reported at 257:1.
  for (int i = 0; i < depth; ++i) text += "object o: T\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

std::string NestedCollections(int depth) {
  std::string text = "object A: TA\n  C = ";
  for (int i = 0; i < depth; ++i) text += "<item C = ";
  text += "1";
  for (int i = 0; i < depth; ++i) text += " end>";
  return text + "\nend\n";
}

TEST(FormParser, NestingLimit) {
  // The depths and positions below are written out for a limit of 256. Changing the limit stops
  // the build here until they are worked out anew.
  static_assert(kMaxFormNesting == 256);
  EXPECT_EQ(ParseErrorOf(NestedObjects(256)), "(no error)");
  EXPECT_EQ(ParseErrorOf(NestedCollections(255)), "(no error)");
  const std::string objects = "T:257:1: more than 256 nested objects and collections";
  EXPECT_EQ(ParseErrorOf(NestedObjects(257)), objects);
  EXPECT_EQ(ParseErrorOf(NestedObjects(30000)), objects);
  // The first < stands at column 7 and each "<item C = " is 10 characters long, so the 256th,
  // which opens level 257, is at 7 + 255 * 10 = 2557.
  const std::string collections = "T:2:2557: more than 256 nested objects and collections";
  EXPECT_EQ(ParseErrorOf(NestedCollections(256)), collections);
  EXPECT_EQ(ParseErrorOf(NestedCollections(20000)), collections);
  // A collection inside the deepest object is one level too many.
  std::string mixed = NestedObjects(256);
  mixed.insert(mixed.find("end"), "C = <>\n");
  EXPECT_EQ(ParseErrorOf(mixed), "T:257:5: more than 256 nested objects and collections");
}

// The text is parsed exactly as written, and the message must match in full, including its
// position.
struct ErrorCase {
  const char* text;
  const char* message;
};

class FormParserErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FormParserErrors, NamesPositionAndExpectation) {
  EXPECT_EQ(ParseErrorOf(GetParam().text), GetParam().message);
}

// An unexpected token is reported at its first character, and the end of the text just past the
// last one: "  Left = 5" has 10 characters, hence column 11. An unterminated string is reported at
// its opening quote, a code out of range at its #. The numeric cases sit right at their limits:
// 1114112 is $110000, one above $10FFFF; 55296 is $D800, the first surrogate; and
// 9223372036854775808 is INT64_MAX + 1.
INSTANTIATE_TEST_SUITE_P(
    Syntax, FormParserErrors,
    testing::Values(
        ErrorCase{"", "T:1:1: expected 'object', found end of text"},
        ErrorCase{"inherited A: TA\nend", "T:1:1: expected 'object', found identifier 'inherited'"},
        ErrorCase{"object : TA end", "T:1:8: expected a component name after 'object', found ':'"},
        ErrorCase{"object A TA end",
                  "T:1:10: expected ':' after the component name, found identifier 'TA'"},
        ErrorCase{"object A: 5 end", "T:1:11: expected a class name after ':', found integer 5"},
        ErrorCase{"object A: TA\n  Left 5\nend",
                  "T:2:8: expected '=' after the property name, found integer 5"},
        ErrorCase{"object A: TA\n  Left =\nend", "T:3:1: expected a value, found identifier 'end'"},
        ErrorCase{"object A: TA\n  Left = 5",
                  "T:2:11: expected a property, 'object' or 'end', found end of text"},
        ErrorCase{"object A: TA\n  = 5\nend",
                  "T:2:3: expected a property, 'object' or 'end', found '='"},
        ErrorCase{"object A: TA\nend\nend",
                  "T:3:1: expected end of text after the last 'end', found identifier 'end'"},
        ErrorCase{"object A: TA\n  C = 'abc\nend", "T:2:7: unterminated string"},
        ErrorCase{"object A: TA\n  C = 'abc", "T:2:7: unterminated string"},
        ErrorCase{"object A: TA\n  C = #\nend", "T:2:8: expected digits after '#'"},
        ErrorCase{"object A: TA\n  C = #$zz\nend", "T:2:9: expected hexadecimal digits after '#$'"},
        ErrorCase{"object A: TA\n  C = #1114112\nend", "T:2:7: character code above $10FFFF"},
        ErrorCase{"object A: TA\n  C = #55296\nend", "T:2:7: character code is a UTF-16 surrogate"},
        ErrorCase{"object A: TA\n  C = 'a' +\nend",
                  "T:3:1: expected a string after '+', found identifier 'end'"},
        ErrorCase{"object A: TA\n  N = 9223372036854775808\nend", "T:2:7: integer too large"},
        ErrorCase{"object A: TA\n  N = 12px\nend", "T:2:9: expected a blank after the integer"},
        ErrorCase{"object A: TA\n  N = - x\nend",
                  "T:2:9: expected an integer after '-', found identifier 'x'"},
        ErrorCase{"object A: TA\n  S = [akLeft akTop]\nend",
                  "T:2:15: expected ',' or ']' after a set element, found identifier 'akTop'"},
        ErrorCase{"object A: TA\n  S = [akLeft,]\nend",
                  "T:2:15: expected a set element, found ']'"},
        ErrorCase{"object A: TA\n  L = ('a', 'b')\nend",
                  "T:2:11: expected ')' or a string in the string list, found ','"},
        ErrorCase{"object A: TA\n  L = (\nend",
                  "T:3:1: expected ')' or a string in the string list, found identifier 'end'"},
        ErrorCase{"object A: TA\n  C = <x>\nend",
                  "T:2:8: expected '>' or 'item' in the collection, found identifier 'x'"},
        ErrorCase{"object A: TA\n  C = <item 5 end>\nend",
                  "T:2:13: expected a property or 'end' in the item, found integer 5"},
        ErrorCase{"object A: TA\n  C = ;\nend", "T:2:7: unexpected character ';'"},
        ErrorCase{"object A: TA\n\x01\nend", "T:2:1: unexpected character code 1"}),
    testsupport::NameBy<&ErrorCase::text>{});

}  // namespace
