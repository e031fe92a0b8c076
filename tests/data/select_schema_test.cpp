/*
 * Checks what AnalyseSelect reads out of a SQL text: the tables of the FROM list, the fields of
 * the select list, and which table each field is linked to. Each case pairs a statement with the
 * expected schema in the one-line form that Render produces, so a whole result is compared as one
 * string. A null expectation means that no schema may come back at all, which differs from a
 * schema without tables or fields, written " |".
 */
#include "data/SelectSchema.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Leading empty names are skipped, so a table without catalog and schema is just "t". An empty
// name after a filled one keeps its place: catalog "c", no schema and table "t" give "c..t", which
// shows the gap instead of hiding it.
std::string Qualified(std::initializer_list<const std::string*> names) {
  std::string out;
  for (const std::string* name : names) {
    if (name->empty() && out.empty()) continue;
    if (!out.empty()) out += '.';
    out += *name;
  }
  return out;
}

// The schema written compactly: tables "schema.table alias" joined by "; ",
// then " | ", then fields "table.field alias->linked index" or "(expr) alias".
std::string Render(const TZSelectSchema& schema) {
  std::string out;
  for (const TZTableRef& t : schema.tables) {
    if (!out.empty()) out += "; ";
    out += Qualified({&t.catalog, &t.schema, &t.table});
    if (!t.alias.empty()) out += ' ' + t.alias;
  }
  out += " |";
  bool first = true;
  for (const TZFieldRef& f : schema.fields) {
    // The tables can use out.empty() to place their separator, but here out already holds " |", so
    // a flag marks the first field.
    out += first ? " " : "; ";
    first = false;
    out += f.is_field ? Qualified({&f.catalog, &f.schema, &f.table, &f.field}) : "(expr)";
    if (!f.alias.empty()) out += ' ' + f.alias;
    // Tests whether a link is present, not its value, since index 0 is a valid link to the first
    // table.
    if (f.linked_table) out += "->" + std::to_string(*f.linked_table);
    // No expected text contains USED, so a field that comes back with this flag set fails its
    // case.
    if (f.used) out += " USED";
  }
  return out;
}

struct SchemaCase {
  const char* name;
  const char* sql;
  const char* schema;  // nullptr: the statement gives no select schema
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SchemaCase& c, std::ostream* os) {
  *os << c.name;
}

class AnalyseSelectTest : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(AnalyseSelectTest, FindsTablesAndFields) {
  const SchemaCase& c = GetParam();
  const std::optional<TZSelectSchema> schema = AnalyseSelect(c.sql);
  if (c.schema == nullptr) {
    // The streamed text is evaluated only when the expectation fails, which is when schema holds a
    // value, so the dereference is valid.
    EXPECT_FALSE(schema.has_value()) << c.sql << " gave " << Render(*schema);
  } else {
    // ASSERT leaves the test here when there is no schema; EXPECT would go on to dereference an
    // empty optional.
    ASSERT_TRUE(schema.has_value()) << c.sql;
    EXPECT_EQ(Render(*schema), c.schema) << c.sql;
  }
}

// SELECT and FROM count only outside comments, strings, quoted names and brackets, so a statement
// wrapped in brackets as a whole gives nothing. SELECT must also come first apart from blanks and
// comments: after INSERT INTO or UPDATE it is ignored.
INSTANTIATE_TEST_SUITE_P(
    NoSelectSchema, AnalyseSelectTest,
    ::testing::Values(SchemaCase{"Empty", "", nullptr},
                      SchemaCase{"Update", "UPDATE bauteil SET name = 'x' WHERE id = 1", nullptr},
                      SchemaCase{"Delete", "DELETE FROM bauteil", nullptr},
                      SchemaCase{"InsertSelect", "INSERT INTO t SELECT a FROM u", nullptr},
                      SchemaCase{"SelectWithoutFrom", "SELECT 1, 'x'", nullptr},
                      SchemaCase{"FromOnlyInComment", "SELECT a /* FROM t */ -- FROM u", nullptr},
                      SchemaCase{"FromOnlyInString", "SELECT 'FROM t'", nullptr},
                      SchemaCase{"FromOnlyInBrackets", "SELECT [from], (SELECT x FROM y)", nullptr},
                      SchemaCase{"WholeStatementInBrackets", "(SELECT a FROM t)", nullptr},
                      SchemaCase{"SelectAsThirdSection", "x UPDATE y SELECT a FROM t", nullptr},
                      SchemaCase{"PragmaStatement", "PRAGMA table_info('bauteil')", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Of a longer dotted name the last four parts count: w.c.s.t.f becomes c.s.t.f. Double quotes
// around a name are dropped, though a doubled quote inside stays doubled, while square brackets
// are kept. A plain name such as a stays unlinked even with a single table. An expression's alias
// needs no AS, so a || b is read as an expression with alias b, but a*b without blanks gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    SelectList, AnalyseSelectTest,
    ::testing::Values(
        SchemaCase{"PartsQuery", "SELECT * FROM bauteil", "bauteil | *->0"},
        SchemaCase{"LowerCaseKeywords", "select a from t where b = 1", "t | a"},
        SchemaCase{"LeadingBlankSection", "  \n SELECT a FROM t", "t | a"},
        SchemaCase{"LeadingComment", "/* list */ SELECT a FROM t", "t | a"},
        SchemaCase{"Aliases", "SELECT a, b AS x, c y, d as z FROM t", "t | a; b x; c y; d z"},
        SchemaCase{"DistinctAndAll", "SELECT DISTINCT a FROM t", "t | a"},
        SchemaCase{"AllLowerCase", "select all a from t", "t | a"},
        SchemaCase{"QualifiedNames", "SELECT c.s.t.f, s.t.f, t.f, t.*, w.c.s.t.f FROM t",
                   "t | c.s.t.f->0; s.t.f->0; t.f->0; t.*->0; c.s.t.f->0"},
        SchemaCase{"QuotedNamesLoseQuotes",
                   "SELECT \"my col\" AS \"My Alias\", \"t\".\"a\"\"b\", [br col] "
                   "FROM \"my table\" \"mt\", t",
                   "my table mt; t | my col My Alias; t.a\"\"b->1; [br col]"},
        SchemaCase{"BracketsContainingKeywords",
                   "SELECT (SELECT max(id) FROM o WHERE x) AS m, [from], \"where\" "
                   "FROM t WHERE [select] = 1 ORDER BY 1",
                   "t | (expr) m; [from]; where"},
        SchemaCase{"Comments", "SELECT a -- the key\n , b /* 2nd */ FROM /* tables */ t -- end",
                   "t | a; b"},
        // An expression gives a reference only when it ends with an alias.
        SchemaCase{"Expressions",
                   "SELECT count(*) AS n, a + b total, max(x), 1, 'lit' AS s, f(a, b) c, "
                   "x IS NULL, a || b, -a neg FROM t",
                   "t | (expr) n; (expr) total; (expr) s; (expr) c; (expr) b; (expr) neg"},
        SchemaCase{"ExpressionAliasClearedByLaterToken", "SELECT a + b c+1 FROM t", "t |"},
        SchemaCase{"CommaInsideBracketsEndsNoItem", "SELECT f(a, (b, c)) AS x, y FROM t",
                   "t | (expr) x; y"},
        SchemaCase{"NamesRightAfterOneAnotherAreAnExpression", "SELECT a*b, a*b AS p FROM t",
                   "t | (expr) p"},
        SchemaCase{"EmptyItemsGiveNothing", "SELECT , a, FROM t", "t | a"}),
    [](const auto& info) { return std::string(info.param.name); });

// A star becomes one field for each table, so it vanishes when the FROM list is empty. ON
// conditions are skipped up to the next join or comma. In FROM x.t, t the field main.t.a finds no
// main.t and takes the t without a schema, index 1, passing over x.t. In FROM t x, x, t the field
// x.a goes to alias x at 0 rather than table x at 1, and t.b also goes to 0, as an aliased table
// still answers to its name. Names are compared with case and brackets included.
INSTANTIATE_TEST_SUITE_P(
    FromListAndLinking, AnalyseSelectTest,
    ::testing::Values(
        SchemaCase{"StarPerTable", "SELECT * FROM a, b c", "a; b c | *->0; *->1"},
        SchemaCase{"StarWithoutTables", "SELECT * FROM", " |"},
        SchemaCase{"SchemaAndAlias", "SELECT * FROM main.bauteil AS b", "main.bauteil b | *->0"},
        SchemaCase{"CatalogSchemaTable", "SELECT x FROM c.s.t", "c.s.t | x"},
        SchemaCase{"JoinsAndOn",
                   "SELECT a.*, b FROM a LEFT OUTER JOIN b AS bb ON (a.x = bb.x AND a.y = 1) "
                   "NATURAL JOIN c INNER JOIN d ON d.k = c.k, e WHERE a.z > 0",
                   "a; b bb; c; d; e | a.*->0; b"},
        SchemaCase{"LowerCaseJoinWords", "SELECT * FROM a join b on a.i = b.i",
                   "a; b | *->0; *->1"},
        SchemaCase{"SectionsEndTheFromList",
                   "SELECT a FROM t GROUP BY a HAVING a > 1 ORDER  BY a LIMIT 1 OFFSET 2", "t | a"},
        SchemaCase{"TwoWordKeywordAcrossComment", "SELECT a FROM t GROUP /* g */ BY a", "t | a"},
        SchemaCase{"ForUpdate", "SELECT a FROM t FOR UPDATE", "t | a"},
        SchemaCase{"SubSelectInFromGivesNoTable", "SELECT s.a FROM (SELECT a FROM t) s, u",
                   "u | s.a"},
        // Linking order: schema+table, else table without schema; alias before name.
        SchemaCase{"SchemaFallsBackToTableWithoutSchema", "SELECT main.t.a, other.t.b FROM x.t, t",
                   "x.t; t | main.t.a->1; other.t.b->1"},
        SchemaCase{"SchemaMatchesFirst", "SELECT x.t.a FROM t, x.t", "t; x.t | x.t.a->1"},
        SchemaCase{"AliasBeforeTableName", "SELECT x.a, t.b FROM t x, x, t",
                   "t x; x; t | x.a->0; t.b->0"},
        SchemaCase{"UnknownTableStaysUnlinked", "SELECT y.a, T.b FROM t", "t | y.a; T.b"},
        SchemaCase{"QuotedTableLinks", "SELECT \"My T\".a FROM \"My T\"", "My T | My T.a->0"},
        SchemaCase{"BracketedTableKeepsBrackets", "SELECT [t].a, t.b FROM [t]",
                   "[t] | [t].a->0; t.b"},
        SchemaCase{"ExpressionsStayUnlinked", "SELECT 1 AS t FROM t", "t | (expr) t"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
