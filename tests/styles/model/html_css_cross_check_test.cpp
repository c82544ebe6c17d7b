// Rule and declaration counts of well-formed sheets against an independent CSS
// parser (Python's tinycss2), for sheets that use every construct the model
// reads: selector lists, comments inside and between rules, at-rule blocks,
// @font-face, statements, strings and URLs that hold separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "common/checkers.h"
#include "common/test_support.h"
#include "services/text/string_routines.h"
#include "styles/model/html_css.h"

namespace {
// The script counts one rule per selector, using only the commas at the top level of the prelude,
// so the comma inside :not(...) does not count; each selector carries its block's declarations. It
// descends into @media and @supports, counts any other at-rule with a block as one rule, and skips
// @charset and @import statements, which have no block.
const char* const kCounter = R"PY(
import sys, tinycss2

def selectors(prelude):
    return 1 + sum(1 for t in prelude if t.type == 'literal' and t.value == ',')

def declarations(content):
    items = tinycss2.parse_declaration_list(content, skip_comments=True, skip_whitespace=True)
    return sum(1 for d in items if d.type == 'declaration')

def count(rules):
    r = d = 0
    for rule in rules:
        if rule.type == 'qualified-rule':
            n = selectors(rule.prelude)
            r += n
            d += n * declarations(rule.content)
        elif rule.type == 'at-rule' and rule.content is not None:
            if rule.lower_at_keyword in ('media', 'supports'):
                rr, dd = count(tinycss2.parse_rule_list(rule.content, skip_comments=True, skip_whitespace=True))
                r += rr
                d += dd
            else:
                r += 1
                d += declarations(rule.content)
    return r, d

text = open(sys.argv[1], encoding='latin-1').read()
print(*count(tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True)))
)PY";

// Single quotes keep the paths whole for the shell, and stderr is discarded; success needs both
// numbers read and a zero exit status.
bool RunCounter(const std::string& script, const std::string& sheet, int& rules, int& decls) {
  std::string cmd = "/usr/bin/python3 '" + script + "' '" + sheet + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  bool ok = std::fscanf(p, "%d %d", &rules, &decls) == 2;
  return pclose(p) == 0 && ok;
}

// A sheet made of random pieces: no property repeats inside one block (the
// model keeps only the first of a repeated name when it appends).
std::string MakeSheet(unsigned seed) {
  // Seeding makes each seed give the same sheet on every run, so a failing seed can be reproduced.
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* const props[] = {"color", "margin", "padding", "font-family", "background", "content", "width",
                               "border", "filter", "font-size"};
  // Several values hide ';', '}' or ',' inside strings, url() and calc(), which a sheet parser
  // must not split on.
  const char* const values[] = {"red", "0 auto", "1px 2px", "\"Trebuchet MS\", serif", "url(data:image/png;base64,AA;BB})",
                                "\"a;b}c\"", "calc(100% - 2px)", "1px solid #ABC", "progid:DX.Alpha(opacity=50)",
                                "1.2em", "url('x.png') no-repeat", "@var@"};
  std::string css = "@charset \"utf-8\";\r\n@import url(base.css);\r\n";
  auto rule = [&](std::string& out) {
    int sels = 1 + pick(3);
    for (int s = 0; s < sels; ++s) {
      if (s) out += pick(2) ? ", " : ",\r\n";
      out += pick(2) ? ".c" + std::to_string(pick(40)) : "div:not(.a, .b) > p" + std::to_string(pick(9));
    }
    out += " {";
    int n = 1 + pick(5);
    std::vector<int> used;
    for (int d = 0; d < n; ++d) {
      int p = pick(10);
      // A repeated property is skipped rather than drawn again, so a block may hold fewer than n
      // declarations, but never fewer than one.
      if (std::find(used.begin(), used.end(), p) != used.end()) continue;
      used.push_back(p);
      if (pick(5) == 0) out += " /* note; } */";
      out += std::string(" ") + props[p] + (pick(2) ? ": " : ":") + values[pick(12)] + ";";
    }
    out += "}\r\n";
  };
  for (int i = 0; i < 60; ++i) {
    switch (pick(6)) {
      case 0: css += "/* comment " + std::to_string(i) + "\r\n   on two lines; with } braces { */\r\n"; break;
      case 1:
        css += "@media print {\r\n";
        // The bound is drawn again on each pass, so the number of rules in the block is random but
        // at least one.
        for (int k = 0; k < 1 + pick(3); ++k) rule(css);
        css += "}\r\n";
        break;
      // @font-face counts as one rule with two declarations.
      case 2: css += "@font-face {font-family: F" + std::to_string(i) + "; src: url(f.woff)}\r\n"; break;
      default: rule(css);
    }
  }
  return css;
}

TEST(HtmlCssCrossCheck, CountsAgreeWithAnIndependentParser) {
  TempDir dir;
  WriteBytes(dir / "count.py", kCounter);
  int rules = 0, decls = 0;
  // A one-rule probe first checks that python3 and tinycss2 run; if they do not, the missing
  // checker is reported along with the package to install.
  WriteBytes(dir / "probe.css", "p {a:b}");
  if (!RunCounter(dir / "count.py", dir / "probe.css", rules, decls))
    VARNEL_CHECKER_MISSING() << "/usr/bin/python3 with tinycss2 (Debian python3-tinycss2) is not available";

  for (unsigned seed = 1; seed <= 25; ++seed) {
    std::string sheet = MakeSheet(seed);
    WriteBytes(dir / "sheet.css", sheet);
    ASSERT_TRUE(RunCounter(dir / "count.py", dir / "sheet.css", rules, decls));
    THtmlCss css;
    css.AddText(sheet);
    int modelRules = 0, modelDecls = 0;
    TStringList names, values;
    std::string selector;
    for (int i = 0; i < css.GetCount(); ++i) {
      css.GetEntryLists(i, names, selector, values);
      // Model entries without names (comments, statements, block headers and block ends) are not
      // counted as rules.
      if (names.Count() == 0) continue;  // comment lines, statements, block headers and ends
      ++modelRules;
      for (int k = 0; k < names.Count(); ++k)
        if (names[k].compare(0, 2, "/*") != 0) ++modelDecls;
    }
    EXPECT_EQ(modelRules, rules) << "seed " << seed;
    EXPECT_EQ(modelDecls, decls) << "seed " << seed;
    // What the model writes is read the same by the other parser.
    WriteBytes(dir / "written.css", css.GetText());
    int rules2 = 0, decls2 = 0;
    ASSERT_TRUE(RunCounter(dir / "count.py", dir / "written.css", rules2, decls2));
    EXPECT_EQ(rules2, rules) << "seed " << seed;
    EXPECT_EQ(decls2, decls) << "seed " << seed;
  }
}
}  // namespace
