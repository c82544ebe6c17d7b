#pragma once
// Row selection over a table with a small query text:
//   SELECT [DISTINCT] * | field ... WHERE condition
// where a condition is comparisons (field, operator, value) joined by AND and
// OR, AND binding more tightly, with parentheses. A quoted value compares as
// text by character codes ("~=" is the wildcard match without spaces and
// case); a bare value compares as a number. Keywords are upper case.
//
// The condition is read once per query into a small tree and evaluated for
// every row of the source table.
#include <memory>
#include <string>
#include <string_view>

#include "script/data/concordances.h"
#include "script/data/mlb2.h"

class TMlb2Sql {
 public:
  // `source` is not owned and must outlive the query.
  explicit TMlb2Sql(TMlb2* source);
  ~TMlb2Sql();
  TMlb2Sql(const TMlb2Sql&) = delete;
  TMlb2Sql& operator=(const TMlb2Sql&) = delete;

  // True when the text has the form SELECT ... WHERE ...; the result table then
  // holds the matching rows with the selected fields. A text that does not
  // start with SELECT changes nothing; one without WHERE leaves the result
  // with its fields and no rows. The source's current row ends on its last row.
  bool Execute(std::string_view query);
  // Owned by the query: copy it or read it before the query goes.
  TMlb2& Result() { return *result_; }

  // Deepest nesting of parentheses that a condition may hold; a deeper one is
  // refused (Execute returns False) rather than exhausting the stack.
  static constexpr int kMaxNesting = 200;

  struct Node;

 private:
  TMlb2* source_;
  std::unique_ptr<TMlb2> result_;
  TConcordances matcher_;
};
