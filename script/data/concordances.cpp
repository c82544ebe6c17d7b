/*
 * Compares a pattern with a text under the matcher's options. PrepareInto, and Prepare as its
 * returning form, removes spaces and upper-cases a to z as the flags ask. Match prepares both
 * strings the same way, then either compares them whole or passes them to WildcardMatch.
 * WildcardMatch walks pattern and text once, left to right, with no backtracking. A bracket set is
 * gathered into a 256-entry table, and the closing bracket then consumes one text character.
 */
#include "script/data/concordances.h"

#include <bitset>

void TConcordances::PrepareInto(std::string_view text, std::string& out) const {
  out.clear();
  out.reserve(text.size());
  for (char c : text) {
    // The pattern is prepared too, so with KeepSpaces false "A B" matches "AB".
    if (!KeepSpaces && c == ' ') continue;
    if (!CaseSensitive && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
}

std::string TConcordances::Prepare(std::string_view text) const {
  std::string out;
  PrepareInto(text, out);
  return out;
}

bool TConcordances::Match(std::string_view pattern, std::string_view text) const {
  std::string p = Prepare(pattern), t = Prepare(text);
  return UseWildcards ? WildcardMatch(p, t) : p == t;
}

bool TConcordances::WildcardMatch(std::string_view pattern, std::string_view text) {
  const std::size_t P = pattern.size(), T = text.size();
  std::size_t pp = 0;  // pattern index
  std::size_t c = 0;   // text characters consumed
  bool ok = true;
  std::bitset<256> set;
  bool inSet = false, negated = false, rangePending = false, anyAdded = false;
  unsigned char last = 0;
  auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  // Takes the next text character when `test` accepts it.
  auto take = [&](auto test) {
    // c advances even when the test fails. ok is then false and the loop stops, so a failed step
    // never reaches the final check.
    ok = c < T && test(static_cast<unsigned char>(text[c]));
    ++c;
  };
  while (pp < P && ok) {
    const unsigned char p = static_cast<unsigned char>(pattern[pp]);
    if (inSet && p != ']') {
      if (p == '-' && anyAdded) {
        rangePending = true;
      } else if (p == '!' && !anyAdded) {
        negated = true;
      } else if (rangePending) {
        // The range starts one past the last character added, which is already set: "a-c" sets a,
        // then b and c.
        for (unsigned ch = last + 1u; ch <= p; ++ch) set.set(ch);
        rangePending = false;
      } else {
        set.set(p);
        last = p;
        anyAdded = true;
      }
      ++pp;
      continue;
    }
    inSet = false;
    switch (p) {
      case '*': {
        std::size_t run = 0;
        while (pp + run < P && (pattern[pp + run] == '*' || pattern[pp + run] == '?')) ++run;
        const std::size_t required = run - 1;
        pp += run;
        if (pp == P) {
          ok = T - c >= required;
          c = T;
          continue;
        }
        const char x = pattern[pp];
        std::size_t k = c;
        if (x == '#') {
          // The run ends at the first digit, which the '#' takes.
          while (k < T && !isDigit(text[k])) ++k;
        } else {
          while (k < T && text[k] != x) ++k;
        }
        if (k < T) {
          // For "a*?c" against "abbc": the run "*?" needs 1 character, the scan stops at k = 3,
          // and 3 - 1 = 2 >= 1, so c becomes 4; the ++pp below then skips the pattern's "c".
          ok = k - c >= required;
          c = k + 1;
        } else {
          ok = false;
        }
        break;
      }
      case '?':
        take([](unsigned char) { return true; });
        break;
      case '#':
        take([&](unsigned char ch) { return isDigit(static_cast<char>(ch)); });
        break;
      case '[':
        inSet = true;
        set.reset();
        negated = rangePending = anyAdded = false;
        last = 0;
        break;
      case ']':
        take([&](unsigned char ch) { return set.test(ch) != negated; });
        break;
      default:
        take([&](unsigned char ch) { return ch == p; });
    }
    ++pp;
  }
  // Unconsumed text fails the match: "a" does not match "ab".
  return ok && c >= T;
}
