/*
 * Keeps a style sheet as an ordered list of entries (comment lines, at-rule statements, block
 * headers, closing braces, and rules whose declarations are "name=value" lines) and parses,
 * writes, edits and queries it. Parse walks text through TCssStructure and hands each block's
 * items to ApplyItems under a mode: append, merge, replace or restore an undo snapshot. Find and
 * FindTopRule use case-insensitive indexes that AppendEntry keeps current and that are rebuilt
 * lazily after edits that move or rename entries. Each change bumps stamp_, which retires
 * GetPropertyValue's cached answers; answers built from variables also depend on the theme state.
 */
#include "styles/model/html_css.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <unordered_set>

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "styles/model/css_scanner.h"
#include "styles/model/css_variables.h"

namespace {
// Holds the pointer SetCssQuestions stores; nullptr means the base-class default is used.
TCssQuestions*& InstalledQuestions() {
  static TCssQuestions* questions = nullptr;
  return questions;
}
}  // namespace

TCssQuestions& CssQuestions() {
  static TCssQuestions fallback;
  TCssQuestions* questions = InstalledQuestions();
  return questions != nullptr ? *questions : fallback;
}

void SetCssQuestions(TCssQuestions* questions) { InstalledQuestions() = questions; }

namespace {
// Appended to a declaration name to keep repeats of one property apart among a rule's lines;
// GetText and RenderDeclarations drop it again.
constexpr char kNbsp = '\xA0';
// Beyond this many renamed repeats of one name in one block, Parse drops the declaration.
constexpr int kMaxRepeats = 255;

// Only a-z fold, so keys do not depend on the locale and bytes above 127 stay as they are.
char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperKey(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpAscii(c);
  return r;
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpAscii(a[i]) != UpAscii(b[i])) return false;
  return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0) {
  if (what.empty() || text.size() < what.size()) return std::string_view::npos;
  for (std::size_t i = from; i + what.size() <= text.size(); ++i)
    if (SameAscii(text.substr(i, what.size()), what)) return i;
  return std::string_view::npos;
}

bool ContainsNoCase(std::string_view text, std::string_view what) { return FindNoCase(text, what) != std::string_view::npos; }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimView(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The name of a declaration line: the text before its "=", or the whole line.
std::string_view LineName(std::string_view line) {
  std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? line : line.substr(0, eq);
}

std::string WithoutNbsp(std::string_view name) {
  std::string r;
  r.reserve(name.size());
  for (char c : name)
    if (c != kNbsp) r += c;
  return r;
}

// The parts of a value between the "|" that separate its alternatives; bars
// inside quotes or parentheses belong to the value (content:" | ", a data URL).
std::vector<std::string_view> SplitAlternatives(std::string_view v) {
  std::vector<std::string_view> parts;
  if (v.find('|') == std::string_view::npos) {
    parts.push_back(v);
    return parts;
  }
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == '|' && depth == 0) {
      parts.push_back(v.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(v.substr(start));
  return parts;
}

// A font face from a font-family value: its first family, without quotes.
std::string FirstFamily(const std::string& value) {
  std::string face = Trim(value.substr(0, value.find(',')));
  if (face.size() >= 2 && (face[0] == '"' || face[0] == '\'') && face.back() == face[0])
    face = Trim(face.substr(1, face.size() - 2));
  return face;
}

// Size arithmetic stays within int whatever number the text holds.
int ToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// The number before a unit found at `at`; false when it does not convert.
bool NumberBefore(const std::string& t, std::size_t at, double& v) { return TryStrToFloat(t.substr(0, at), v, '.'); }

bool IsHexColour(std::string_view s) {
  if ((s.size() != 4 && s.size() != 7) || s[0] != '#') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

// One declaration of a block as the parser reads it.
struct THtmlCss::Item {
  std::string name;   // trimmed; the whole text for a comment
  std::string value;  // after the colon, as written
  bool hasColon = false;
  bool comment = false;
};

THtmlCss::THtmlCss() = default;
THtmlCss::~THtmlCss() { Clear(); }

// Every change passes here; a cached property value made under another stamp is never returned.
void THtmlCss::Changed() { ++stamp_; }

// For edits that shift or rename entries: the indexes are rebuilt on the next lookup rather than
// patched.
void THtmlCss::EntriesChanged() {
  indexValid_ = false;
  Changed();
}

// Empty indexes are correct for an empty list, so AppendEntry keeps them current from the first
// entry on. The undo stack is left as it is.
void THtmlCss::Clear() {
  entries_.clear();
  firstIndex_.clear();
  firstTopRule_.clear();
  indexValid_ = true;
  cache_.clear();
  Changed();
}

void THtmlCss::SetVariablesText(const std::string& text) {
  variablesText_ = text;
  Changed();
}

// Returns the new entry's position. While the indexes are valid, the entry joins them; emplace
// keeps an earlier entry of the same key, so lookups find the first. Only rules outside @-blocks
// whose text does not start with "@" enter firstTopRule_, the index merging uses.
int THtmlCss::AppendEntry(std::string text, bool rule, bool nested) {
  int index = static_cast<int>(entries_.size());
  if (indexValid_) {
    std::string key = UpperKey(text);
    if (rule && !nested && (text.empty() || text[0] != '@')) firstTopRule_.emplace(key, index);
    firstIndex_.emplace(std::move(key), index);
  }
  Entry e;
  e.text = std::move(text);
  // Holding decls is what makes an entry a rule everywhere else.
  if (rule) e.decls = std::make_unique<std::vector<std::string>>();
  entries_.push_back(std::move(e));
  return index;
}

// Recomputes nesting from the entries: a non-rule "@...{" opens a block and a plain "}" closes
// one, so rules between them stay out of firstTopRule_.
void THtmlCss::RebuildIndex() const {
  firstIndex_.clear();
  firstTopRule_.clear();
  // Block headers are "@..." entries ending with "{", closed by a plain "}", as the parser made them.
  int depth = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    std::string key = UpperKey(e.text);
    if (e.decls && depth == 0 && (e.text.empty() || e.text[0] != '@')) firstTopRule_.emplace(key, static_cast<int>(i));
    firstIndex_.emplace(std::move(key), static_cast<int>(i));
    if (!e.decls && e.text.size() > 1 && e.text[0] == '@' && e.text.back() == '{') ++depth;
    else if (!e.decls && e.text == "}" && depth > 0) --depth;
  }
  indexValid_ = true;
}

// The first entry of any kind whose text matches, ignoring ASCII case; -1 when there is none.
int THtmlCss::Find(std::string_view text) const {
  if (!indexValid_) RebuildIndex();
  auto it = firstIndex_.find(UpperKey(text));
  return it == firstIndex_.end() ? -1 : it->second;
}

int THtmlCss::FindTopRule(std::string_view text) const {
  if (!indexValid_) RebuildIndex();
  auto it = firstTopRule_.find(UpperKey(text));
  return it == firstTopRule_.end() ? -1 : it->second;
}

THtmlCss::Entry* THtmlCss::FindRule(std::string_view text) {
  int i = Find(text);
  return i >= 0 && entries_[static_cast<std::size_t>(i)].decls ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

const THtmlCss::Entry* THtmlCss::FindRule(std::string_view text) const {
  int i = Find(text);
  return i >= 0 && entries_[static_cast<std::size_t>(i)].decls ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

// ---------------------------------------------------------------- parsing
void THtmlCss::Parse(std::string_view text, Mode mode) {
  // Every search below goes through this map of top-level characters, so a ";", "}" or "," inside
  // a string, url() or comment never splits the text.
  const TCssStructure s(text);
  const std::size_t n = text.size();
  int depth = 0;  // open at-rule blocks: rules inside them are always new entries
  std::size_t pos = 0;

  // The declarations between `from` and `to`, cut at the top-level ";".
  auto readItems = [&](std::size_t from, std::size_t to) {
    std::vector<Item> items;
    while (from < to) {
      std::size_t end = s.Find(from, to, ";");
      std::size_t a = from, b = end;
      while (a < b && IsBlank(text[a])) ++a;
      while (b > a && IsBlank(text[b - 1])) --b;
      // A comment before a declaration (often a declaration put aside) is kept
      // as a line of its own.
      while (a + 1 < b && text[a] == '/' && text[a + 1] == '*') {
        std::size_t ce = std::min(s.CommentEnd(a), b);
        Item c;
        c.name = std::string(text.substr(a, ce - a));
        // Left open it would swallow the rule's closing brace once written.
        if (c.name.size() < 4 || c.name.compare(c.name.size() - 2, 2, "*/") != 0) c.name += " */";
        c.comment = true;
        items.push_back(std::move(c));
        a = ce;
        while (a < b && IsBlank(text[a])) ++a;
      }
      if (a < b) {
        Item it;
        std::size_t colon = s.Find(a, b, ":");
        if (colon < b) {
          it.name = TrimView(text.substr(a, colon - a));
          it.value = std::string(text.substr(colon + 1, b - colon - 1));
          it.hasColon = true;
        } else {
          it.name = std::string(text.substr(a, b - a));
        }
        items.push_back(std::move(it));
      }
      from = end + 1;
    }
    return items;
  };

  // Merging keeps repeated names apart with no-break spaces and drops
  // declarations without a value; a restored snapshot keeps both as written.
  auto prepare = [&](std::vector<Item> items, Mode m) {
    // Append passes the items untouched. Otherwise comments always pass, and declarations without
    // a colon or a value pass only when restoring. A repeated name, compared without case, takes
    // one, then two, no-break spaces until it is unused; `repeats` lets each later repeat resume
    // where the last one stopped.
    if (m == Mode::Append) return items;
    std::vector<Item> out;
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> repeats;  // no-break spaces to try next, per name
    for (Item& it : items) {
      if (!it.comment && m != Mode::Restore && (!it.hasColon || it.value.empty())) continue;
      if (!it.comment) {
        std::string key = UpperKey(it.name);
        if (!used.insert(key).second) {
          int& k = repeats[key];
          // Past this many repeats of one name in one block the rest are
          // dropped: each repeat costs a longer name.
          bool placed = false;
          std::string name;
          while (!placed && k < kMaxRepeats) {
            ++k;
            name = it.name + std::string(static_cast<std::size_t>(k), kNbsp);
            placed = used.insert(UpperKey(name)).second;
          }
          if (!placed) continue;
          it.name = std::move(name);
        }
      }
      out.push_back(std::move(it));
    }
    return out;
  };

  // Each turn consumes one piece, at top level or inside an @-block: a comment, a "}", an at-rule
  // or a rule.
  while (true) {
    while (pos < n && IsBlank(text[pos])) ++pos;
    if (pos >= n) break;

    if (text[pos] == '/' && pos + 1 < n && text[pos + 1] == '*') {
      std::size_t end = s.CommentEnd(pos);
      std::string comment = TrimView(text.substr(pos, end - pos));
      if (end == n && !EndsStr("*/", comment)) {
        // Never closed: the rest of the text is one comment entry.
        AppendEntry(comment, false);
      } else {
        // Each line of the comment is an entry (CR LF, CR or LF end a line).
        std::size_t a = 0;
        while (a <= comment.size()) {
          std::size_t e = comment.find_first_of("\r\n", a);
          if (e == std::string::npos) e = comment.size();
          AppendEntry(comment.substr(a, e - a), false);
          if (e < comment.size() && comment[e] == '\r' && e + 1 < comment.size() && comment[e + 1] == '\n') ++e;
          a = e + 1;
        }
      }
      pos = end;
      continue;
    }

    // A "}" is an entry of its own whether or not it closes an @-block; depth never drops below
    // zero.
    if (text[pos] == '}') {
      AppendEntry("}", false);
      if (depth > 0) --depth;
      ++pos;
      continue;
    }

    // Inside an @-block, Merge and Replace become Append, so no rule there is merged with another;
    // Restore stays, so a snapshot comes back line for line.
    const Mode here = depth > 0 ? (mode == Mode::Restore ? Mode::Restore : Mode::Append) : mode;

    if (text[pos] == '@') {
      // The first top-level "{", ";" or "}" tells a statement from a block or from neither.
      std::size_t k = s.Find(pos, n, "{;}");
      if (k < n && text[k] == ';') {
        // A statement such as @import or @charset: one entry of its own.
        AppendEntry(TrimView(text.substr(pos, k + 1 - pos)), false);
        pos = k + 1;
        continue;
      }
      if (k < n && text[k] == '{') {
        // Another "{" before the block's first "}" means the block holds rules.
        std::size_t m = s.Find(k + 1, n, "{}");
        if (m < n && text[m] == '{') {
          // A block of rules (@media ...): its header is a plain entry.
          AppendEntry(TrimView(text.substr(pos, k + 1 - pos)), false);
          ++depth;
          pos = k + 1;
          continue;
        }
        // A block of declarations (@font-face, @page): a rule of its own,
        // never merged with another one.
        int at = AppendEntry(TrimView(text.substr(pos, k - pos)), true, depth > 0);
        // The entry is always new, so merging into it only filters and renames as prepare does;
        // Append and Restore pass through.
        Mode m2 = here == Mode::Merge || here == Mode::Replace ? Mode::Merge : here;
        ApplyItems(entries_[static_cast<std::size_t>(at)], prepare(readItems(k + 1, m), m2), m2);
        pos = m < n ? m + 1 : n;
        continue;
      }
      // Neither ";" nor a block before the end of the text or of the enclosing block.
      std::string stmt = TrimView(text.substr(pos, k - pos));
      if (!stmt.empty()) AppendEntry(stmt, false);
      // k is a "}" or the end, so the next turn records that brace.
      pos = k;
      continue;
    }

    // A rule: the text up to the next top-level "}" (or the end of the text).
    std::size_t close = s.Find(pos, n, "}");
    std::size_t brace = s.Find(pos, close, "{");
    std::size_t next = close < n ? close + 1 : n;
    // Text with no "{" before its "}" is no rule: it is skipped along with that brace.
    if (brace >= close) {
      pos = next;
      continue;
    }
    std::vector<std::string> selectors;
    // With no "," left, comma equals brace, so the last selector ends at the "{" and the loop
    // stops. Empty pieces, as in "h1, ,.x", are dropped.
    for (std::size_t a = pos; a <= brace;) {
      std::size_t comma = s.Find(a, brace, ",");
      std::string sel = TrimView(text.substr(a, comma - a));
      if (!sel.empty()) selectors.push_back(std::move(sel));
      a = comma + 1;
    }
    if (!selectors.empty()) {
      // The block's items are read once and applied to each selector of the list.
      const std::vector<Item> items = prepare(readItems(brace + 1, close), here);
      for (std::string& sel : selectors) {
        // Merging looks only at rules outside blocks: a rule for print media
        // is not the rule for every medium.
        int at = here == Mode::Merge || here == Mode::Replace ? FindTopRule(sel) : -1;
        bool fresh = at < 0;
        if (fresh) at = AppendEntry(std::move(sel), true, depth > 0);
        Entry& e = entries_[static_cast<std::size_t>(at)];
        // A new rule is filled as Replace except when appending, and an existing one takes this
        // mode, so under Merge its lines are updated by name. In Append even a new rule goes the
        // merging way: a name repeated in one block keeps one line with its first value, and
        // declarations without a value are left out.
        ApplyItems(e, items, here == Mode::Replace ? Mode::Replace : (fresh && here != Mode::Append ? Mode::Replace : here));
      }
    }
    pos = next;
  }
  // Parsing may have added rules under keys already cached, so every cached answer goes.
  cache_.clear();
  Changed();
}

void THtmlCss::ApplyItems(Entry& entry, const std::vector<Item>& items, Mode mode) {
  // Replace and Restore rebuild the lines from the items. Other modes update by name: a present
  // name takes the value of the block's first item of that name, an empty value removes the line,
  // a new name is appended, and a comment is added unless an identical bare line exists. Example:
  // lines "color=red" and "margin=0" with items color " blue" and margin "" leave "color= blue".
  std::vector<std::string>& decls = *entry.decls;
  if (mode == Mode::Replace || mode == Mode::Restore) {
    decls.clear();
    for (const Item& it : items) {
      if (it.comment || !it.hasColon) decls.push_back(it.name);
      else decls.push_back(it.name + "=" + it.value);
    }
    return;
  }
  // Names are looked up in maps only for long blocks; most rules are short.
  const bool small = decls.size() + items.size() <= 24;
  std::unordered_map<std::string, const std::string*> firstValue;
  std::unordered_map<std::string, std::size_t> where;
  std::unordered_set<std::string> bareLines;
  if (!small) {
    for (const Item& it : items)
      if (!it.comment) firstValue.emplace(UpperKey(it.name), &it.value);
    for (std::size_t i = 0; i < decls.size(); ++i) {
      where.emplace(UpperKey(LineName(decls[i])), i);
      if (decls[i].find('=') == std::string::npos) bareLines.insert(decls[i]);
    }
  }
  // Removal only sets a flag and lines are erased once at the end, so positions held in `where`
  // stay valid meanwhile.
  std::vector<bool> removed(decls.size(), false);
  auto findLine = [&](const std::string& name) -> std::size_t {
    if (!small) {
      auto f = where.find(UpperKey(name));
      return f == where.end() ? decls.size() : f->second;
    }
    for (std::size_t i = 0; i < decls.size(); ++i)
      if (!removed[i] && SameAscii(LineName(decls[i]), name)) return i;
    return decls.size();
  };
  auto firstValueOf = [&](const std::string& name) -> const std::string& {
    if (!small) return *firstValue[UpperKey(name)];
    for (const Item& it : items)
      if (!it.comment && SameAscii(it.name, name)) return it.value;
    return name;  // not reached: the item itself has this name
  };
  for (const Item& it : items) {
    if (it.comment) {
      bool present = false;
      if (small) {
        for (std::size_t i = 0; i < decls.size() && !present; ++i) present = !removed[i] && decls[i] == it.name;
      } else {
        present = !bareLines.insert(it.name).second;
      }
      if (!present) {
        decls.push_back(it.name);
        removed.push_back(false);
      }
      continue;
    }
    std::size_t at = findLine(it.name);
    if (it.value.empty()) {
      if (at < decls.size()) {
        removed[at] = true;
        if (!small) where.erase(UpperKey(it.name));
      }
      continue;
    }
    if (at < decls.size()) {
      std::string& line = decls[at];
      line = std::string(LineName(line)) + "=" + firstValueOf(it.name);
    } else {
      if (!small) where.emplace(UpperKey(it.name), decls.size());
      decls.push_back(it.name + "=" + it.value);
      removed.push_back(false);
    }
  }
  // Stable compaction: kept lines stay in order, and the flag pushed with each new line keeps
  // `removed` aligned with decls.
  std::size_t w = 0;
  for (std::size_t i = 0; i < decls.size(); ++i)
    if (!removed[i]) {
      if (w != i) decls[w] = std::move(decls[i]);
      ++w;
    }
  decls.resize(w);
}

void THtmlCss::AddText(std::string_view css) { Parse(css, Mode::Append); }
void THtmlCss::LoadFromFile(const std::string& path) { AddText(ReadTextFile(path)); }
void THtmlCss::AppendFromFile(const std::string& path) { AddText(ReadTextFile(path)); }
void THtmlCss::MergeText(std::string_view css) { Parse(css, Mode::Merge); }
void THtmlCss::MergeFromFile(const std::string& path) { MergeText(ReadTextFile(path)); }

// Rebuilds from the current text plus the new text, so merging folds the new rules into existing
// ones and also merges duplicate selectors already present. "\r\n" keeps the old last line apart
// from the new text.
void THtmlCss::ReparseWithText(std::string_view css) {
  std::string text = GetText() + "\r\n" + std::string(css);
  Clear();
  Parse(text, Mode::Merge);
}

// As ReparseWithText, but a later rule of a selector replaces the declarations of an earlier one
// instead of updating them.
void THtmlCss::ReparseWithTextReplacing(std::string_view css) {
  std::string text = GetText() + "\r\n" + std::string(css);
  Clear();
  Parse(text, Mode::Replace);
}

void THtmlCss::ReparseWithFile(const std::string& path) { ReparseWithText(ReadTextFile(path)); }

// ---------------------------------------------------------------- writing
std::string THtmlCss::GetText() const {
  // Reserves roughly the output size: six bytes per entry for " {", "}" and a line break, and two
  // per declaration for "; ".
  std::size_t size = 0;
  for (const Entry& e : entries_) {
    size += e.text.size() + 6;
    if (e.decls)
      for (const std::string& d : *e.decls) size += d.size() + 2;
  }
  std::string out;
  out.reserve(size);
  bool first = true;
  for (const Entry& e : entries_) {
    // Entries are joined with CR LF, and a rule is written as "selector {name:value; name:value}".
    if (!first) out += "\r\n";
    first = false;
    out += e.text;
    if (!e.decls) continue;
    out += " {";
    bool firstDecl = true;
    for (const std::string& line : *e.decls) {
      if (!firstDecl) out += "; ";
      firstDecl = false;
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) {
        out += line;
        continue;
      }
      // Dropping the no-break spaces writes renamed repeats as the same property again.
      std::string name = WithoutNbsp(std::string_view(line).substr(0, eq));
      bool firstPart = true;
      // Each alternative becomes a declaration of its own: "color=red|blue" is written
      // "color:red;color:blue".
      for (std::string_view part : SplitAlternatives(std::string_view(line).substr(eq + 1))) {
        if (!firstPart) out += ';';
        firstPart = false;
        out += name;
        out += ':';
        out += part;
      }
    }
    out += '}';
  }
  // A selector that ends with a comment and has no declarations is a comment line.
  if (out.find("*/ {}") != std::string::npos) out = ReplaceAll(out, "*/ {}", "*/");
  return out;
}

namespace {
// Folds the four sides base-top/right/bottom/left (+ suffix) into one
// shorthand line when all four are there.
void FoldSides(std::vector<std::string>& decls, const std::string& base, const std::string& suffix,
               const std::string& shorthand) {
  // Sides are found by exact, case-sensitive name, so SaveToFile lowers names first. A missing
  // side, or a "!" or "|" in any side, leaves the lines unchanged. Equal sides give one value,
  // equal opposite sides two, and otherwise four in top, right, bottom, left order: margin-top 0,
  // margin-right 4px, margin-bottom 0 and margin-left 4px become "margin:0 4px". The shorthand is
  // appended with ":" rather than "=", so GetText writes it as it stands.
  static const char* const kSides[4] = {"-top", "-right", "-bottom", "-left"};
  std::size_t at[4];
  std::string v[4];
  for (int s = 0; s < 4; ++s) {
    std::string want = base + kSides[s] + suffix;
    at[s] = decls.size();
    for (std::size_t i = 0; i < decls.size(); ++i) {
      std::size_t eq = decls[i].find('=');
      if (eq != std::string::npos && std::string_view(decls[i]).substr(0, eq) == want) {
        at[s] = i;
        v[s] = Trim(std::string_view(decls[i]).substr(eq + 1));
        break;
      }
    }
    if (at[s] == decls.size()) return;
    // "!important" or alternatives on one side cannot go into a shorthand.
    if (v[s].find('!') != std::string::npos || v[s].find('|') != std::string::npos) return;
  }
  std::string value;
  if (v[0] == v[1] && v[1] == v[2] && v[2] == v[3]) value = v[0];
  else if (v[0] == v[2] && v[1] == v[3]) value = v[0] + " " + v[1];
  else value = v[0] + " " + v[1] + " " + v[2] + " " + v[3];
  std::vector<std::string> kept;
  kept.reserve(decls.size() - 3);
  for (std::size_t i = 0; i < decls.size(); ++i)
    if (i != at[0] && i != at[1] && i != at[2] && i != at[3]) kept.push_back(std::move(decls[i]));
  kept.push_back(shorthand + ":" + value);
  decls = std::move(kept);
}

// Property names are case-insensitive in CSS, values are not (file names,
// font names, strings), and custom properties ("--name") keep their case.
void LowerPropertyName(std::string& line) {
  // Names are lowered up to "=", or up to ":" for folded shorthands; comment and custom-property
  // lines are kept as they are.
  if (line.compare(0, 2, "/*") == 0 || line.compare(0, 2, "--") == 0) return;
  std::size_t end = line.find('=');
  if (end == std::string::npos) end = line.find(':');
  if (end == std::string::npos) end = line.size();
  for (std::size_t i = 0; i < end; ++i)
    if (line[i] >= 'A' && line[i] <= 'Z') line[i] = static_cast<char>(line[i] + 32);
}
}  // namespace

// Lowers names and folds the sides in the entries themselves before writing, so the model changes
// too. With `substitute`, the written text has its references replaced. images_ then lists every
// url(...) of the written text whose name holds ".gif", ".jp" or ".png", ignoring case, with
// quotes removed: url("img/a.PNG") gives img/a.PNG.
void THtmlCss::SaveToFile(const std::string& path, bool substitute) {
  for (Entry& e : entries_) {
    if (!e.decls) continue;
    for (std::string& line : *e.decls) LowerPropertyName(line);
    FoldSides(*e.decls, "margin", "", "margin");
    FoldSides(*e.decls, "padding", "", "padding");
    FoldSides(*e.decls, "border", "-color", "border-color");
  }
  Changed();
  std::string text = GetText();
  if (substitute) text = SubstituteCssVariables(text, variablesText_);
  SaveTextFile(path, text);

  images_.Clear();
  for (std::size_t i = FindNoCase(text, "url("); i != std::string::npos; i = FindNoCase(text, "url(", i + 4)) {
    std::size_t close = text.find(')', i + 4);
    if (close == std::string::npos) break;
    std::string name = text.substr(i + 4, close - i - 4);
    name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
    if (!ContainsNoCase(name, ".gif") && !ContainsNoCase(name, ".jp") && !ContainsNoCase(name, ".png")) continue;
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    images_.Add(Trim(name));
  }
}

// ---------------------------------------------------------------- entries by index
std::string THtmlCss::GetRuleText(int index) const {
  // Any kind of entry; "" when out of range.
  return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].text : std::string();
}

// The snapshot is pushed before the change. The text is the index key, hence EntriesChanged.
void THtmlCss::SetRuleText(int index, const std::string& text) {
  if (index < 0 || index >= GetCount()) return;
  PushUndo();
  entries_[static_cast<std::size_t>(index)].text = text;
  EntriesChanged();
}

// Deleting moves later entries, so the indexes are rebuilt on the next lookup. The -1 that Find
// returns for an unknown selector gives false.
bool THtmlCss::DeleteRule(int index) {
  if (index < 0 || index >= GetCount()) return false;
  PushUndo();
  entries_.erase(entries_.begin() + index);
  EntriesChanged();
  return true;
}

bool THtmlCss::DeleteRuleBySelector(const std::string& selector) { return DeleteRule(Find(selector)); }

// Writes "name:value; ..." with no-break spaces dropped and alternatives kept as written; `themed`
// replaces the references.
std::string THtmlCss::RenderDeclarations(const Entry& entry, bool themed) const {
  if (!entry.decls) return "";
  std::string out;
  for (const std::string& line : *entry.decls) {
    if (!out.empty()) out += "; ";
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      out += line;
    } else {
      out += WithoutNbsp(std::string_view(line).substr(0, eq));
      out += ':';
      out.append(line, eq + 1, std::string::npos);
    }
  }
  return themed ? Substituted(out) : out;
}

std::string THtmlCss::GetEntryDeclarations(int index) const {
  return index >= 0 && index < GetCount() ? RenderDeclarations(entries_[static_cast<std::size_t>(index)], false) : "";
}

std::string THtmlCss::GetEntryDeclarationsThemed(int index) const {
  return index >= 0 && index < GetCount() ? RenderDeclarations(entries_[static_cast<std::size_t>(index)], true) : "";
}

// Parallel lists: names keep their no-break spaces, and a line without "=" gives an empty value.
void THtmlCss::GetEntryLists(int index, TStringList& names, std::string& selector, TStringList& values) const {
  names.Clear();
  values.Clear();
  selector.clear();
  if (index < 0 || index >= GetCount()) return;
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  selector = e.text;
  if (!e.decls) return;
  for (const std::string& line : *e.decls) {
    std::size_t eq = line.find('=');
    names.Add(eq == std::string::npos ? line : line.substr(0, eq));
    values.Add(eq == std::string::npos ? std::string() : line.substr(eq + 1));
  }
}

// An index out of range appends a rule under `selector`, which is otherwise unused; a non-rule
// entry gives -1. A missing or empty value writes the bare name. No undo snapshot is taken.
int THtmlCss::SetEntryLists(int index, const std::string& selector, const TStringList& values, const TStringList& names) {
  if (index < 0 || index >= GetCount()) index = AppendEntry(Trim(selector), true);
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (!e.decls) return -1;
  e.decls->clear();
  for (int i = 0; i < names.Count(); ++i) {
    std::string value = i < values.Count() ? values[i] : std::string();
    e.decls->push_back(value.empty() ? names[i] : names[i] + "=" + value);
  }
  Changed();
  return index;
}

// ---------------------------------------------------------------- by selector
std::string THtmlCss::Substituted(const std::string& value) const {
  return value.find('@') == std::string::npos ? value : SubstituteCssVariables(value, variablesText_);
}

// A selector without "." is tried first as a class, so "note" finds ".note" before a "note"
// element rule. Either entry may be a non-rule, so callers check decls.
const THtmlCss::Entry* THtmlCss::FindForQuery(const std::string& selector) const {
  if (selector.find('.') == std::string::npos) {
    int i = Find("." + selector);
    if (i >= 0) return &entries_[static_cast<std::size_t>(i)];
  }
  int i = Find(selector);
  return i >= 0 ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

// The cache key is the trimmed selector, ".", and the property, in upper case: "p" and "color"
// give "P.COLOR". A hit counts only under the current stamp, and one whose value held references
// also needs the current theme state. The lookup takes the first line named exactly `property`,
// ignoring case, so renamed repeats are not seen. Empty results are not cached.
std::string THtmlCss::GetPropertyValue(const std::string& selector, const std::string& property) {
  std::size_t a = 0, b = selector.size();
  while (a < b && IsBlank(selector[a])) ++a;
  while (b > a && IsBlank(selector[b - 1])) --b;
  if (a == b) return "";
  std::string& key = keyBuffer_;
  key.assign(selector, a, b - a);
  key += '.';
  key += property;
  for (char& c : key) c = UpAscii(c);
  auto hit = cache_.find(key);
  if (hit != cache_.end() && hit->second.stamp == stamp_) {
    if (hit->second.themeStamp == 0) return hit->second.value;
    // A value that named variables holds while the theme is the one it was made under.
    std::string state = CurrentCssThemeState();
    // A changed state bumps themeStamp_, which retires every value stored under the old one.
    if (state != themeState_) {
      themeState_ = std::move(state);
      ++themeStamp_;
    }
    if (hit->second.themeStamp == themeStamp_) return hit->second.value;
  }
  std::string sel = selector.substr(a, b - a);
  const Entry* e = FindForQuery(sel);
  if (!e || !e->decls) return "";
  const std::string* raw = nullptr;
  for (const std::string& line : *e->decls) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos && SameAscii(std::string_view(line).substr(0, eq), property)) {
      raw = &line;
      break;
    }
  }
  if (!raw) return "";
  std::string value = raw->substr(raw->find('=') + 1);
  bool named = value.find('@') != std::string::npos;
  std::string result = Trim(named ? Substituted(value) : value);
  if (!result.empty()) {
    unsigned ts = 0;
    if (named) {
      std::string state = CurrentCssThemeState();
      if (state != themeState_) {
        themeState_ = std::move(state);
        ++themeStamp_;
      }
      ts = themeStamp_;
    }
    cache_[key] = CachedValue{result, stamp_, ts};
  }
  return result;
}

// Strips "url(" and the last character, then matching quotes: "url('img/b.gif')" gives img/b.gif.
// Anything shorter than five characters or not starting with "url(" gives "".
std::string THtmlCss::GetListStyleImage(const std::string& selector, const std::string& property) {
  std::string v = GetPropertyValue(selector, property);
  if (v.size() < 5 || !StartsText("url(", v)) return "";
  std::string name = Trim(v.substr(4, v.size() - 5));
  if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
    name = Trim(name.substr(1, name.size() - 2));
  return name;
}

// A list-style-image wins; otherwise circle and square map to font markup, and none passes as
// "none". An image name is wrapped in BMP markup, while markup and "none" pass unchanged.
std::string THtmlCss::GetListBulletMarkup(const std::string& selector) {
  std::string r = GetListStyleImage(selector, "list-style-image");
  if (r.empty()) {
    std::string type = GetListStyleType(selector);
    if (SameText(type, "circle")) r = "<<FNT(-,8,-,G:o)>>";
    else if (SameText(type, "square")) r = "<<FNT(-,14,-,G:-)>>";
    else if (SameText(type, "none")) r = "none";
  }
  if (!r.empty() && r != "none" && r.find("<<") == std::string::npos) r = "<<BMP(CT," + r + ",,,,1,1)>>";
  return r;
}

// The dot is added only to a name holding "#" after its first character and no ".": "note#x" gives
// ".note#x", while "box", ".box" and "#id" stay as they are.
std::string THtmlCss::RuleKey(const std::string& name) const {
  if (name.find('.') != std::string::npos || name.find('#', 1) == std::string::npos) return name;
  return "." + name;
}

// A key that finds nothing and has no leading dot is tried again as a class: "box" finds ".box".
std::string THtmlCss::GetRuleDeclarations(const std::string& name) const {
  std::string key = RuleKey(name);
  int i = Find(key);
  if (i < 0 && !(key.size() > 0 && key[0] == '.')) i = Find("." + key);
  return i < 0 ? "" : RenderDeclarations(entries_[static_cast<std::size_t>(i)], true);
}

std::string THtmlCss::GetRuleDeclarationsRaw(const std::string& name) const {
  int i = Find(RuleKey(name));
  return i < 0 ? "" : RenderDeclarations(entries_[static_cast<std::size_t>(i)], false);
}

// The source must be a rule, and a missing target is created. Appending keeps the indexes current,
// so Changed is enough.
void THtmlCss::CopyRule(const std::string& source, const std::string& target) {
  int s = Find(source);
  if (s < 0 || !entries_[static_cast<std::size_t>(s)].decls) return;
  int t = Find(target);
  if (t < 0) t = AppendEntry(target, true);
  Entry& dst = entries_[static_cast<std::size_t>(t)];
  if (!dst.decls) return;
  if (t != s) *dst.decls = *entries_[static_cast<std::size_t>(s)].decls;
  Changed();
}

namespace {
// An empty value erases the first line equal to the whole trimmed name, ignoring case. Otherwise
// `replace` rewrites the first line with that name, keeping its spelling. Without `replace`, a
// present name gets no-break spaces until it is unused: "color" beside "color=red" is added as
// color plus one no-break space.
void PutDeclaration(std::vector<std::string>& decls, const std::string& rawName, const std::string& value, bool replace) {
  std::string name = Trim(rawName);
  if (value.empty()) {
    for (std::size_t i = 0; i < decls.size(); ++i)
      if (SameAscii(decls[i], name)) {
        decls.erase(decls.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    return;
  }
  auto holds = [&](const std::string& n) -> std::string* {
    for (std::string& line : decls)
      if (line.find('=') != std::string::npos && SameAscii(LineName(line), n)) return &line;
    return nullptr;
  };
  std::string* line = holds(name);
  if (line && replace) {
    *line = std::string(LineName(*line)) + "=" + value;
    return;
  }
  if (line) {
    std::string unique = name;
    do unique += kNbsp;
    while (holds(unique));
    name = unique;
  }
  decls.push_back(name + "=" + value);
}
}  // namespace

// A missing selector creates a rule; an existing non-rule entry of that text takes nothing.
void THtmlCss::PutDeclarationIn(const std::string& selector, const std::string& name, const std::string& value,
                                bool replace) {
  int i = Find(selector);
  if (i < 0) i = AppendEntry(selector, true);
  Entry& e = entries_[static_cast<std::size_t>(i)];
  if (!e.decls) return;
  PutDeclaration(*e.decls, name, value, replace);
  Changed();
}

void THtmlCss::AddDeclaration(const std::string& selector, const std::string& name, const std::string& value) {
  PutDeclarationIn(selector, name, value, false);
}

void THtmlCss::SetDeclaration(const std::string& selector, const std::string& name, const std::string& value) {
  PutDeclarationIn(selector, name, value, true);
}

// Lowers the names of the caller's list in place, then takes the first rule holding every wanted
// name and value, compared without case; with `sameCount` the rule must also have exactly as many
// lines. Its selector serves as the class once a leading "." is removed, unless it starts with "#"
// or holds a space. Otherwise a class is created under `wantedName` or under the first free
// "styleN", offered through CssQuestions, whose non-blank answer replaces it; spaces become "_".
void THtmlCss::FindOrAddClass(TStringList* declarations, bool sameCount, std::string& className,
                              const std::string& wantedName) {
  className.clear();
  if (!declarations || declarations->Count() == 0) return;
  // Names are compared as CSS compares them, without regard to case; the
  // values too, but they keep their case in the rules and in the new class.
  std::vector<std::pair<std::string, std::string>> wanted;
  for (int i = 0; i < declarations->Count(); ++i) {
    std::string line = declarations->Get(i);
    std::size_t eq = line.find('=');
    std::string name = LowerCase(eq == std::string::npos ? line : line.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    declarations->Put(i, eq == std::string::npos ? name : name + "=" + value);
    wanted.emplace_back(Trim(name), Trim(value));
  }
  for (const Entry& e : entries_) {
    if (!e.decls) continue;
    if (sameCount && e.decls->size() != wanted.size()) continue;
    bool all = true;
    for (const auto& [name, value] : wanted) {
      bool found = false;
      for (const std::string& line : *e.decls) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos && SameAscii(Trim(std::string_view(line).substr(0, eq)), name) &&
            SameAscii(Trim(std::string_view(line).substr(eq + 1)), value)) {
          found = true;
          break;
        }
      }
      if (!found) {
        all = false;
        break;
      }
    }
    if (!all) continue;
    std::string found = e.text;
    if (!found.empty() && found[0] == '.') found.erase(0, 1);
    if (found.empty() || found[0] == '#' || found.find(' ') != std::string::npos) continue;
    className = found;
    return;
  }
  std::string name = wantedName;
  if (name.empty()) {
    int n = 1;
    while (Find(".style" + IntToStr(n)) >= 0) ++n;
    name = "style" + IntToStr(n);
    std::string answer = name;
    if (CssQuestions().AskClassName(MsgCssStyle(), MsgCssClassNoSpace(), answer) && !Trim(answer).empty())
      name = Trim(answer);
  }
  for (char& c : name)
    if (c == ' ') c = '_';
  TStringList names, values;
  for (int i = 0; i < declarations->Count(); ++i) {
    const std::string& line = declarations->Get(i);
    std::size_t eq = line.find('=');
    names.Add(eq == std::string::npos ? line : line.substr(0, eq));
    values.Add(eq == std::string::npos ? std::string() : line.substr(eq + 1));
  }
  SetEntryLists(-1, "." + name, values, names);
  className = name;
}

// The answer is "face,size,colour[&background],styles", with "-" for unset and the styles a "-"
// followed by I, G, U or S. The whole list is tried as one selector first, else each
// blank-separated class, with a "." added when missing; later classes override face, size and
// colours and add styles. Example: .t with font-family Arial, font-weight bold and color #ff0000
// gives "Arial,-,$0000ff,-G".
std::string THtmlCss::ClassesToFontParams(const std::string& classes) const {
  std::string face = "-", size = "-", colour = "-", styles = "-", background;
  auto apply = [&](const Entry& e) {
    for (const std::string& line : *e.decls) {
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string_view name = std::string_view(line).substr(0, eq);
      std::string value = Substituted(line.substr(eq + 1));
      if (SameAscii(name, "font-family")) {
        face = FirstFamily(value);
      } else if (SameAscii(name, "font-style")) {
        if (ContainsNoCase(value, "italic") || ContainsNoCase(value, "oblique")) styles += 'I';
      } else if (SameAscii(name, "font-weight")) {
        if (StartsText("bold", Trim(value))) styles += 'G';
      } else if (SameAscii(name, "text-decoration")) {
        if (ContainsNoCase(value, "underline")) styles += 'U';
        if (ContainsNoCase(value, "line-through")) styles += 'S';
      } else if (SameAscii(name, "font-size")) {
        int pt = CssFontSizeToPoints(value);
        size = pt > 0 ? IntToStr(pt) : "-";
      } else if (SameAscii(name, "color")) {
        colour = CssColorToBgrHex(Trim(value));
      } else if (SameAscii(name, "background-color")) {
        background = "&" + CssColorToBgrHex(Trim(value));
      }
    }
  };
  std::string list = Trim(classes);
  if (const Entry* whole = FindRule(list)) {
    apply(*whole);
  } else {
    std::size_t a = 0;
    while (a < list.size()) {
      while (a < list.size() && IsBlank(list[a])) ++a;
      std::size_t b = a;
      while (b < list.size() && !IsBlank(list[b])) ++b;
      if (b > a) {
        std::string cls = list.substr(a, b - a);
        const Entry* e = FindRule(cls);
        if (!e && cls.find('.') == std::string::npos) e = FindRule("." + cls);
        if (e) apply(*e);
      }
      a = b;
    }
  }
  return face + "," + size + "," + colour + background + "," + styles;
}

// The class gets a leading "." when it has none; the result is false without a font, a name or a
// rule. The style is cleared first, and values are read as written, with references not replaced.
// A colour is taken from its first "#" up to a blank, tab, ";" or "!"; a colour without "#" leaves
// the font's colour alone.
bool THtmlCss::ApplyClassToFont(const std::string& className, TFont* font) const {
  if (!font || className.empty()) return false;
  const Entry* e = FindRule(className.find('.') != std::string::npos ? className : "." + className);
  if (!e) return false;
  font->Style.Clear();
  for (const std::string& line : *e->decls) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string_view name = std::string_view(line).substr(0, eq);
    std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (SameAscii(name, "font-family")) {
      font->Name = FirstFamily(value);
    } else if (SameAscii(name, "font-style")) {
      if (ContainsNoCase(value, "italic")) font->Style.Include(TFontStyle::fsItalic);
    } else if (SameAscii(name, "font-weight")) {
      if (value != "normal") font->Style.Include(TFontStyle::fsBold);
    } else if (SameAscii(name, "text-decoration")) {
      if (ContainsNoCase(value, "underline")) font->Style.Include(TFontStyle::fsUnderline);
      if (ContainsNoCase(value, "line-through")) font->Style.Include(TFontStyle::fsStrikeOut);
    } else if (SameAscii(name, "font-size")) {
      font->Size = CssFontSizeToPoints(value);
    } else if (SameAscii(name, "color")) {
      std::size_t hash = value.find('#');
      if (hash == std::string::npos) continue;
      std::string hex = value.substr(hash);
      hex = hex.substr(0, hex.find_first_of(" \t;!"));
      TColor c;
      if (TryCssColorToColor(hex, c)) font->Color = c;
      else font->Color = StrToIntDefault("$" + Copy(value, 6, 2) + Copy(value, 4, 2) + Copy(value, 2, 2), 0);
    }
  }
  return true;
}

// Decimal commas become points, and units are tested by substring in the order em, %, px, pt; a
// number that does not convert gives 12. Relative units assume 12 points: "1,5em" and "150%" give
// 18, and "16px" gives 12 at 72/96. Anything else goes to StrToIntDefault with 12, so "medium"
// gives 12.
int THtmlCss::CssFontSizeToPoints(const std::string& size) {
  std::string t = Trim(ReplaceAll(size, ",", "."));
  double v;
  std::size_t at;
  if ((at = t.find("em")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v * 12) : 12;
  if ((at = t.find('%')) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v * 12 / 100) : 12;
  // Screen points: 96 pixels to the inch, the resolution the sheets are written for.
  if ((at = t.find("px")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(std::round(v * 72 / 96)) : 12;
  if ((at = t.find("pt")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v) : 12;
  static const std::pair<const char*, int> kWords[] = {{"xx-small", 6}, {"x-small", 7}, {"small", 8},   {"large", 18},
                                                       {"x-large", 24}, {"xx-large", 30}, {"larger", 14}, {"smaller", 5}};
  for (const auto& [word, points] : kWords)
    if (t == word) return points;
  return StrToIntDefault(t, 12);
}

// Like the point conversion, but "%" is taken of `base`, px and pt count as pixels, top and left
// give 0, and bottom and right give `base`: with base 200, "25%" gives 50 and "bottom" gives 200.
int THtmlCss::CssSizeToPixels(int base, const std::string& size) {
  std::string t = Trim(ReplaceAll(size, ",", "."));
  double v;
  std::size_t at;
  if ((at = t.find("em")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v * 12) : 12;
  if ((at = t.find('%')) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v * base / 100) : 12;
  if ((at = t.find("px")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v) : 12;
  if ((at = t.find("pt")) != std::string::npos) return NumberBefore(t, at, v) ? ToInt(v) : 12;
  if (t == "top" || t == "left") return 0;
  if (t == "bottom" || t == "right") return base;
  static const std::pair<const char*, int> kWords[] = {{"xx-small", 6}, {"x-small", 7}, {"small", 8},   {"large", 14},
                                                       {"x-large", 15}, {"xx-large", 18}, {"larger", 24}, {"smaller", 5}};
  for (const auto& [word, pixels] : kWords)
    if (t == word) return pixels;
  return StrToIntDefault(t, 12);
}

// ---------------------------------------------------------------- undo
void THtmlCss::PushUndo() {
  // CR LF become byte 5, so each snapshot is a single line. A snapshot equal to the last one,
  // ignoring ASCII case, is not stacked.
  std::string snapshot = ReplaceAll(GetText(), "\r\n", "\x05");
  if (!undo_.empty() && SameAscii(undo_.back(), snapshot)) return;
  undo_.push_back(std::move(snapshot));
}

void THtmlCss::Undo() {
  if (undo_.empty()) return;
  // Restore keeps declarations without a value, so the rules come back as they were written.
  std::string text = ReplaceAll(undo_.back(), "\x05", "\r\n");
  undo_.pop_back();
  Clear();
  Parse(text, Mode::Restore);
}

// ---------------------------------------------------------------- free routines
std::string CssColorToBgrHex(const std::string& colour) {
  if (colour.empty()) return ColorToHtml(clBlack);
  if (IsHexColour(colour)) {
    if (colour.size() == 4) return std::string("$") + colour[3] + colour[3] + colour[2] + colour[2] + colour[1] + colour[1];
    return "$" + colour.substr(5, 2) + colour.substr(3, 2) + colour.substr(1, 2);
  }
  if (colour.find('#') != std::string::npos) return ColorToHtml(CssSystemColorToColor(colour));
  return colour;
}

int StrToIntDefault(const std::string& text, int def) { return StrToIntDef(text, def); }
