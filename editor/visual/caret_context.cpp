/*
 * Classifies the caret's surroundings against a numbered table of tag patterns and class tests.
 * IsInElement runs one test over every element of a chain, and ClassifyElement tries the tests in
 * a fixed priority order. Each Can guard refuses its command when the selected chain holds any
 * kind from its list. Small helpers read the nearest element's marker and drop leading entity
 * spans.
 */
#include "editor/visual/caret_context.h"

#include "services/files/file_routines.h"
#include "platform/vcl/sysutils.h"
#include "services/text/text_conversions.h"

namespace {

struct TElementTest {
  int Number;
  const char* Tag;    // a wildcard pattern over the upper-cased tag
  const char* Class;  // empty: any class
};

// Numbers 19 and 21 have tests but are absent from kClassifyOrder, so ClassifyElement never
// returns them; IsInElement still finds them.
constexpr TElementTest kTests[] = {
    {1, "SPAN", "vr-note"},          {2, "DIV", "vr-tag-html"},   {3, "DIV", "vr-if"},
    {4, "DIV", "vr-if-condition"},   {6, "DIV", "vr-bloc-expand"}, {7, "DIV", "vr-div"},
    {8, "DIV", "vr-bloc-legende"},   {9, "TD", ""},               {10, "A", "vr-signet-link"},
    {11, "DIV", "info-*"},           {12, "A", ""},               {13, "P", ""},
    {14, "PRE", ""},                 {15, "SPAN", "vr-balise"},   {16, "SPAN", "vr-web"},
    {17, "SPAN", "vr-champ"},        {18, "SPAN", "vr-composant*"}, {19, "LI", ""},
    {20, "H[123456]", ""},           {21, "CAPTION", ""},
};

// The classification's order: the kinds that are objects of their own first.
constexpr int kClassifyOrder[] = {18, 15, 16, 1, 17, 10, 12, 20, 9, 13, 14, 8, 4, 3, 6, 7, 2, 11};

const TElementTest* TestOf(int number) {
  for (const TElementTest& t : kTests)
    if (t.Number == number) return &t;
  return nullptr;
}

// A class with a wildcard is matched whole; any other is a part of the
// class attribute (so "vr-if" also matches "vr-if-condition").
bool ClassMatches(const std::string& value, const char* cls) {
  const std::string_view wanted(cls);
  if (wanted.empty()) return true;
  // With a wildcard the whole attribute must match, so "info-*" needs the attribute to start with
  // "info-".
  if (wanted.find_first_of("*?") != std::string_view::npos) return MatchesWildcard(wanted, value);
  // A plain class is a substring test: "vr-if" is found in "vr-if-condition", which is why kind 4
  // is tried before kind 3.
  return value.find(wanted) != std::string::npos;
}

bool Matches(const TElementInfo& e, const TElementTest& t) {
  return MatchesWildcard(t.Tag, UpperCase(e.Tag)) && ClassMatches(e.Class, t.Class);
}

// Only the Selected chain is checked; Current plays no part in any guard.
bool NotIn(const TCaretContext& c, std::initializer_list<int> numbers) {
  for (const int n : numbers)
    if (c.In(n)) return false;
  return true;
}

}  // namespace

bool IsInElement(const TElementChain& chain, int number) {
  const TElementTest* test = TestOf(number);
  if (test == nullptr) return false;
  for (const TElementInfo& e : chain)
    if (Matches(e, *test)) return true;
  return false;
}

// An empty chain gives ckNone; a component span inside a paragraph gives 18, because 18 is tried
// first.
int ClassifyElement(const TElementChain& chain) {
  for (const int number : kClassifyOrder)
    if (IsInElement(chain, number)) return number;
  return ckNone;
}

// Each guard refuses when any listed kind encloses the selection; CanPaste, for one, refuses
// inside a note, an information box, a web span or a field.
bool CanSetHeading(const TCaretContext& c) { return NotIn(c, {1, 11, 12, 18, 17, 20, 21, 8}); }
bool CanFormatParagraph(const TCaretContext& c) { return NotIn(c, {1, 11, 12, 18, 17, 20}); }
bool CanPlaceImage(const TCaretContext& c) { return NotIn(c, {11, 12, 16, 17, 20, 8, 21}); }
bool CanInsertImage(const TCaretContext& c) { return NotIn(c, {1, 12, 17, 8, 21}); }
bool CanPaste(const TCaretContext& c) { return NotIn(c, {1, 11, 16, 17}); }
bool CanApplyFormat(const TCaretContext& c) { return NotIn(c, {1, 12, 16, 17, 8, 21}); }
bool CanInsertLink(const TCaretContext& c) { return NotIn(c, {1, 16, 17, 20, 8, 21}); }

bool CanInsertBlock(const TCaretContext& c) {
  if (NotIn(c, {1, 11, 12, 16, 17, 20, 8, 21})) return true;
  const int kind = ClassifyElement(c.Selected);
  // Editing an existing object (a component, an information box) or putting
  // a block beside a plain link is allowed where a new block is not.
  if (c.EditingElement) return kind == ckNone || kind == ckInfoBox || kind == ckComponent;
  // A link inside a paragraph classifies as 12, since link precedes paragraph, and passes; a link
  // inside a note classifies as 1 and is refused.
  return kind == ckLink;
}

std::string MarkerOf(const TElementChain& chain) {
  return chain.empty() ? std::string() : DecodeMarkupArgumentInline(chain.front().Marker);
}

bool IsTextFormatElement(const TElementChain& chain) {
  if (chain.empty()) return false;
  if (MarkerOf(chain).rfind("p:", 0) == 0) return false;
  const std::string tag = LowerCase(chain.front().Tag);
  return tag == "strong" || tag == "em" || tag == "span";
}

TElementChain WithoutEntitySpans(const TElementChain& chain) {
  // The loop stops before the last element, so a chain made only of entity spans keeps its
  // outermost one, and an empty chain stays empty.
  std::size_t first = 0;
  while (first + 1 < chain.size() && chain[first].Id == "vr-entity") ++first;
  return TElementChain(chain.begin() + static_cast<std::ptrdiff_t>(first), chain.end());
}
