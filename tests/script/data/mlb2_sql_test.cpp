/*
 * Checks the query engine TMlb2Sql over a TMlb2 table, along with the pattern and option matching
 * of TConcordances. Each query case builds a fresh six-row table with People and runs Execute on
 * it. The selected rows are then read back from Result() with Column, and their nom values are
 * compared with the expected names. The cases cover comparison operators, decimal and quoted
 * values, AND/OR precedence, parentheses, ~= wildcard matching, malformed queries, field lists,
 * DISTINCT, cursor positions and very large conditions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/data/concordances.h"
#include "script/data/mlb2_sql.h"

namespace {

using Names = std::vector<std::string>;

// Six people; "12,5" is an age written with a decimal comma.
void People(TMlb2& t) {
  const std::vector<std::vector<std::string>> rows = {
      {"Anne", "Lyon", "25", "Aide", "1", "2", "0", "France"},
      {"Bob", "Lyon 3e", "35", "aide", "1", "0", "3", "France"},
      {"O'Brien", "Villeurbanne (Lyon)", "41", "Aide", "0", "2", "3", "France"},
      {"Dupont", "Paris", "30", "Guide", "1", "2", "3", "France"},
      {"Zo\xE9", "Gen\xE8ve", "12,5", "Aide", "0", "0", "0", "Suisse"},
      {"Eve", "Lyon", "52", "Guide", "0", "0", "0", "France"},
  };
  // The eight field names line up with the eight values of each row below, so every value has a
  // field to land in when SetValueAt addresses it.
  for (const char* f : {"nom", "ville", "age", "categorie", "a", "b", "c", "pays"}) t.AddField(f);
  for (const auto& row : rows) {
    // AppendRow makes the new row current, and that current row is the one SetValueAt fills; i + 1
    // turns the 0-based vector index into the 1-based field number.
    t.AppendRow();
    for (std::size_t i = 0; i < row.size(); ++i) t.SetValueAt(static_cast<int>(i) + 1, row[i]);
  }
}

// Reads one field of every row in table order; both the row and field numbers that GetCell takes
// start at 1.
Names Column(const TMlb2& t, int field) {
  Names v;
  for (int r = 1; r <= t.RowCount(); ++r) v.push_back(t.GetCell(field, r));
  return v;
}

}  // namespace

TEST(Mlb2Sql, QueriesSelectRows) {
  struct Case {
    std::string query;
    bool ok;
    // ok is the expected return of Execute; names are compared only when ok is true, and a failed
    // query must yield no rows at all.
    Names names;  // the "nom" of each selected row
  };
  // Every row in table order, expected when a condition holds for each row.
  const Names all = {"Anne", "Bob", "O'Brien", "Dupont", "Zo\xE9", "Eve"};
  // AND binds tighter than OR. For a='1' AND b='2' OR c='3', Anne (1,2,0) passes the AND, Bob
  // (1,0,3) and O'Brien (0,2,3) pass on c, Dupont passes both, and the last two rows (0,0,0) fail,
  // giving four names. Adding parentheses around the OR drops O'Brien.
  const std::vector<Case> cases = {
      {"SELECT * WHERE (categorie='Aide')", true, {"Anne", "O'Brien", "Zo\xE9"}},
      {"SELECT * WHERE categorie = 'Aide'", true, {"Anne", "O'Brien", "Zo\xE9"}},
      {"SELECT * WHERE age>30", true, {"Bob", "O'Brien", "Eve"}},
      {"SELECT * WHERE age>=30", true, {"Bob", "O'Brien", "Dupont", "Eve"}},
      {"SELECT * WHERE age<30", true, {"Anne", "Zo\xE9"}},
      {"SELECT * WHERE age<=25", true, {"Anne", "Zo\xE9"}},
      {"SELECT * WHERE age<>30", true, {"Anne", "Bob", "O'Brien", "Zo\xE9", "Eve"}},
      {"SELECT * WHERE age=30.0", true, {"Dupont"}},
      // A bare 12,5 is the number 12 (the comma ends the word); 12.5 is twelve
      // and a half; in quotes it compares as text.
      {"SELECT * WHERE age=12,5", true, {}},
      {"SELECT * WHERE age=12.5", true, {"Zo\xE9"}},
      {"SELECT * WHERE age='12,5'", true, {"Zo\xE9"}},
      {"SELECT * WHERE nom='O''Brien'", true, {"O'Brien"}},
      {"SELECT * WHERE nom='O%39%Brien'", true, {"O'Brien"}},
      {"SELECT * WHERE nom<'B'", true, {"Anne"}},
      {"SELECT * WHERE nom<='Bob'", true, {"Anne", "Bob"}},
      {"SELECT * WHERE nom>'O'", true, {"O'Brien", "Zo\xE9"}},
      {"SELECT * WHERE nom>='Zo'", true, {"Zo\xE9"}},
      {"SELECT * WHERE ville<>'Lyon'", true, {"Bob", "O'Brien", "Dupont", "Zo\xE9"}},
      {"SELECT * WHERE a='1' AND b='2' OR c='3'", true, {"Anne", "Bob", "O'Brien", "Dupont"}},
      {"SELECT * WHERE a='1' AND (b='2' OR c='3')", true, {"Anne", "Bob", "Dupont"}},
      {"SELECT * WHERE (a='1' AND b='2') OR (pays='Suisse')", true, {"Anne", "Dupont", "Zo\xE9"}},
      {"SELECT * WHERE ((((a='1'))))", true, {"Anne", "Bob", "Dupont"}},
      {"SELECT * WHERE ville~='*lyon*'", true, {"Anne", "Bob", "Eve"}},
      {"SELECT * WHERE nom~='?o?'", true, {"Bob", "Zo\xE9"}},
      {"SELECT * WHERE (ville='Lyon') AND age>30 OR nom~='*dup*'", true, {"Dupont", "Eve"}},
      // Text after a complete condition is ignored; a dangling AND or OR at
      // the very end adds nothing.
      {"SELECT * WHERE a='1' trailing OR c='3'", true, {"Anne", "Bob", "Dupont"}},
      {"SELECT * WHERE a='1' AND", true, {"Anne", "Bob", "Dupont"}},
      {"SELECT * WHERE a='1' OR", true, {"Anne", "Bob", "Dupont"}},
      // Missing fields compare the empty text or 0; a missing value is 0.
      {"SELECT * WHERE absent=0", true, all},
      {"SELECT * WHERE absent=''", true, all},
      {"SELECT * WHERE nom=", true, all},
      // Operators that do not apply select nothing.
      {"SELECT * WHERE age~=30", true, {}},
      {"SELECT * WHERE nom=='Anne'", true, {}},
      {"SELECT * WHERE nom 'Anne'", true, {}},
      {"SELECT * WHERE", true, {}},
      {"SELECT * WHERE ", true, {}},
      // Not a query.
      {"select * where (categorie='Aide')", false, {}},
      {"SELECT *", false, {}},
      {"SELECT * FROM t WHERE a='1'", false, {}},
      {"", false, {}},
      {"SELECT = WHERE a='1'", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // A fresh table for each case keeps one query's result and cursor moves from leaking into the
    // next.
    TMlb2 people;
    People(people);
    TMlb2Sql sql(&people);
    EXPECT_EQ(sql.Execute(c.query), c.ok);
    // FieldIndex plus one gives the 1-based field number GetCell expects.
    EXPECT_EQ(Column(sql.Result(), sql.Result().FieldIndex("nom") + 1), c.ok ? c.names : Names{});
  }
}

TEST(Mlb2Sql, FieldListAndDistinct) {
  TMlb2 people;
  People(people);
  TMlb2Sql sql(&people);

  // A field list keeps only the named fields, in the order given; rows with age over 30 are Bob,
  // O'Brien and Eve.
  ASSERT_TRUE(sql.Execute("SELECT nom, ville WHERE age>30"));
  EXPECT_EQ(sql.Result().FieldNames(), (Names{"nom", "ville"}));
  EXPECT_EQ(Column(sql.Result(), 2), (Names{"Lyon 3e", "Villeurbanne (Lyon)", "Lyon"}));
  EXPECT_FALSE(sql.Result().Distinct());

  // Repeated names count once; unknown ones give empty columns; FROM is a field name.
  ASSERT_TRUE(sql.Execute("SELECT nom absent NOM FROM WHERE nom='Bob'"));
  EXPECT_EQ(sql.Result().FieldNames(), (Names{"nom", "absent", "FROM"}));
  ASSERT_EQ(sql.Result().RowCount(), 1);
  EXPECT_EQ(sql.Result().RowAt(0), (Names{"Bob", "", ""}));

  // France rows give Lyon, Lyon 3e, Villeurbanne (Lyon), Paris and Lyon; DISTINCT drops Eve's
  // second Lyon and keeps the first occurrences in table order.
  ASSERT_TRUE(sql.Execute("SELECT DISTINCT ville WHERE pays='France'"));
  EXPECT_TRUE(sql.Result().Distinct());
  EXPECT_EQ(Column(sql.Result(), 1), (Names{"Lyon", "Lyon 3e", "Villeurbanne (Lyon)", "Paris"}));

  // Without WHERE the result keeps its fields and no rows.
  EXPECT_FALSE(sql.Execute("SELECT *"));
  EXPECT_EQ(sql.Result().FieldCount(), 8);
  EXPECT_EQ(sql.Result().RowCount(), 0);

  // A text that is not a query leaves the previous result alone.
  ASSERT_TRUE(sql.Execute("SELECT nom WHERE a='1'"));
  EXPECT_FALSE(sql.Execute("UPDATE nom WHERE a='1'"));
  EXPECT_EQ(Column(sql.Result(), 1), (Names{"Anne", "Bob", "Dupont"}));
}

TEST(Mlb2Sql, SourceEndsOnItsLastRow) {
  TMlb2 people;
  People(people);
  // The source starts on row 1 so the test can see that Execute moves it.
  people.First();
  TMlb2Sql sql(&people);
  ASSERT_TRUE(sql.Execute("SELECT * WHERE nom='Anne'"));
  // Running a query walks the source to its last row, while the result sits on its first row.
  EXPECT_EQ(people.CurrentRowNumber(), 6);
  EXPECT_EQ(sql.Result().CurrentRowNumber(), 1);

  TMlb2 empty;
  empty.AddField("x");
  TMlb2Sql none(&empty);
  // A source with fields but no rows still gives a valid, empty result.
  EXPECT_TRUE(none.Execute("SELECT * WHERE x=0"));
  EXPECT_EQ(none.Result().RowCount(), 0);
}

TEST(Mlb2Sql, HugeConditionsNeitherOverflowNorHang) {
  TMlb2 people;
  People(people);
  TMlb2Sql sql(&people);
  // Nesting deeper than the limit is refused.
  EXPECT_FALSE(sql.Execute("SELECT * WHERE " + std::string(100000, '(') + "a='1'"));
  std::string nested = std::string(TMlb2Sql::kMaxNesting, '(') + "a='1'" + std::string(TMlb2Sql::kMaxNesting, ')');
  EXPECT_TRUE(sql.Execute("SELECT * WHERE " + nested));
  EXPECT_EQ(sql.Result().RowCount(), 3);

  // Long chains are read without deep recursion.
  std::string chain = "SELECT * WHERE a='1'";
  // The chain alternates, so i = 0 appends OR c='3' and i = 1 appends AND b='2'; the result
  // matches the three-term case above, showing that long chains are folded in a loop.
  for (int i = 0; i < 100000; ++i) chain += i % 2 ? " AND b='2'" : " OR c='3'";
  EXPECT_TRUE(sql.Execute(chain));
  EXPECT_EQ(Column(sql.Result(), 1), (Names{"Anne", "Bob", "O'Brien", "Dupont"}));
}

TEST(Concordances, WildcardPatterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // A star run stops at the first text character equal to the next pattern character. For *LYON*
  // against VILLEURBANNE(LYON), the run ends at the first L and the next pattern letter Y then
  // meets another L, so the match fails; that is also why Villeurbanne (Lyon) is missing from the
  // ~= query above. # matches one digit, [..] a set or range, [!..] its complement, and an
  // unclosed bracket never matches.
  const std::vector<Case> cases = {
      {"A*C", "ABC", true},       {"A*C", "ABCC", false},     // the first C ends the run
      {"A**C", "ABC", true},      {"A**C", "AC", false},      // two stars need one character
      {"A*?", "A", false},        {"A*?", "AB", true},        {"A*?B", "AXB", true},
      {"A*?B", "AB", false},      {"*", "", true},            {"*", "ANYTHING", true},
      {"", "", true},             {"", "A", false},           {"?", "", false},
      {"??", "AB", true},         {"??", "ABC", false},       {"A", "A", true},
      {"A", "a", false},          {"[A-C]X", "BX", true},     {"[A-C]X", "DX", false},
      {"[!AB]X", "CX", true},     {"[!AB]X", "AX", false},    {"[A-CX-Z]1", "Y1", true},
      {"[Z-A]1", "A1", false},    {"[Z-A]1", "Z1", true},     {"[AB", "A", false},
      {"AB]", "AB", false},       {"#1", "51", true},         {"#1", "A1", false},
      {"*LYON*", "LYON3E", true}, {"*LYON*", "VILLEURBANNE(LYON)", false},
      {"*.CSV", "DATA.CSV", true}, {"*[", "AB[", true},       {"*]", "A]", true},
      // A run before "#" stops at the first digit.
      {"*#", "AB5", true},        {"*#", "12", false},         {"*#X", "AB5X", true},
      {"**#", "5", false},        {"*#", "ABC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
    EXPECT_EQ(TConcordances::WildcardMatch(c.pattern, c.text), c.match);
  }
}

TEST(Concordances, OptionsPrepareBothTexts) {
  // By default the matcher is case-sensitive, keeps spaces and treats pattern characters
  // literally. The three public flags change how both texts are prepared before they are compared,
  // and they can be switched between calls.
  TConcordances m;
  EXPECT_TRUE(m.Match("Lyon 3e", "Lyon 3e"));
  EXPECT_FALSE(m.Match("Lyon*", "Lyon 3e"));  // no wildcards by default
  EXPECT_FALSE(m.Match("lyon", "Lyon"));
  m.CaseSensitive = false;
  EXPECT_TRUE(m.Match("lyon", "LYON"));
  EXPECT_FALSE(m.Match("\xE9t\xE9", "\xC9T\xC9"));  // only a-z are folded
  EXPECT_FALSE(m.Match("lyon3e", "Lyon 3e"));
  m.KeepSpaces = false;
  // With KeepSpaces off, the blanks are removed from both sides, so Lyon 3e compares as lyon3e
  // once case is folded.
  EXPECT_TRUE(m.Match("lyon3e", "Lyon 3e"));
  m.UseWildcards = true;
  // With wildcards on, the pattern is matched against the prepared text, so L y o n becomes lyon
  // before ly* is tried.
  EXPECT_TRUE(m.Match("ly*", "L y o n"));
  EXPECT_TRUE(m.Match("[a-c]x", "Bx"));
}
