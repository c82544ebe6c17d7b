#include "editor/html/html_parser.h"

#include <algorithm>

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// `what` (lower case) at `at`, letters compared without regard to ASCII case.
bool StartsNoCase(std::string_view text, std::size_t at, std::string_view what) {
  if (at + what.size() > text.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i)
    if (LowerAscii(text[at + i]) != what[i]) return false;
  return true;
}

// The first `what` (lower case) at or after `from`, without regard to case.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from) {
  const char first = what[0];
  const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first;
  for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
    const char c = text[at];
    if ((c == first || c == upper) && StartsNoCase(text, at, what)) return at;
  }
  return npos;
}

// The first character at or after `from` and before `end` that `stop`
// accepts and that lies outside quotes: a quotation mark or an apostrophe
// opens a run that ends at the same character, and the run is skipped. A
// quote with no partner before `end` is an ordinary character, so that one
// stray apostrophe cannot hide the rest of the text.
template <typename Stop>
std::size_t FindOutsideQuotes(std::string_view text, std::size_t from, std::size_t end, Stop stop) {
  const std::string_view region = text.substr(0, end);
  for (std::size_t i = from; i < end; ++i) {
    const char c = text[i];
    if (stop(c)) return i;
    if (c == '"' || c == '\'') {
      const std::size_t close = region.find(c, i + 1);
      if (close != npos) i = close;
    }
  }
  return npos;
}

THTMLView MakeView(std::size_t start, std::size_t end) {
  return THTMLView{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end > start ? end - start : 0)};
}

}  // namespace

void THTMLParser::SetText(std::string text) {
  Clear();
  text_ = std::move(text);
}

void THTMLParser::Clear() {
  items_.clear();
  params_.clear();
  lastTag_.clear();
}

std::string_view THTMLParser::View(THTMLView v) const {
  if (v.Length == 0 || static_cast<std::size_t>(v.Start) + v.Length > text_.size()) return {};
  return std::string_view(text_).substr(v.Start, v.Length);
}

std::string THTMLParser::TagName(const THTMLItem& tag) const {
  std::string name(View(tag.Name));
  for (char& c : name) c = LowerAscii(c);
  return name;
}

std::span<const THTMLParam> THTMLParser::Params(const THTMLItem& tag) const {
  if (!tag.IsTag() || tag.ParamCount == 0) return {};
  return std::span<const THTMLParam>(params_.data() + tag.FirstParam, tag.ParamCount);
}

std::string_view THTMLParser::ParamValue(const THTMLItem& tag, std::string_view name, bool* found) const {
  std::string_view value;
  bool any = false;
  for (const THTMLParam& p : Params(tag)) {
    const std::string_view n = View(p.Name);
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i) same = LowerAscii(n[i]) == LowerAscii(name[i]);
    if (!same) continue;
    value = View(p.Value);
    any = true;
  }
  if (found != nullptr) *found = any;
  return value;
}

void THTMLParser::Fail(const char* message, std::size_t from, std::size_t to) {
  if (OnError) OnError(message, text_.substr(from, to - from));
}

void THTMLParser::Parse(std::string_view text) {
  SetText(std::string(text));
  Parse();
}

void THTMLParser::Parse() {
  Clear();
  const std::string_view t = text_;
  const std::size_t n = t.size();
  if (n == 0) return;
  // Each "<" starts at most one tag and one text, each "=" at most one
  // attribute: the lists are made once, at their largest size.
  const std::size_t opens = static_cast<std::size_t>(std::count(t.begin(), t.end(), '<'));
  items_.reserve(2 * opens + 2);
  params_.reserve(static_cast<std::size_t>(std::count(t.begin(), t.end(), '=')) + opens + 1);
  auto addText = [this](std::size_t from, std::size_t to) {
    if (to > from) items_.push_back(THTMLItem{THTMLItemKind::Text, MakeView(from, to), {}, 0, 0});
  };
  std::size_t pos = 0;      // where the next token starts
  std::size_t lastEnd = 0;  // just after the last item
  std::size_t tagEnd = 0;   // just after the last tag
  while (pos < n) {
    if (t[pos] == '<') {
      std::size_t close;
      if (StartsNoCase(t, pos + 1, "!--")) {
        const std::size_t dashes = FindNoCase(t, "-->", pos + 2);
        close = dashes == npos ? npos : dashes + 2;
      } else {
        close = FindOutsideQuotes(t, pos + 1, n, [](char c) { return c == '>'; });
      }
      if (close == npos) {
        // What follows a "<" that no ">" closes is kept as text, so that a
        // stray "<" loses nothing.
        Fail("> not found", pos, n);
        addText(pos, n);
        return;
      }
      AddItem(pos, close);
      pos = lastEnd = tagEnd = close + 1;
      continue;
    }
    std::size_t next;
    if (lastTag_ == "script" || lastTag_ == "style") {
      const bool script = lastTag_ == "script";
      next = FindNoCase(t, script ? "</script" : "</style", tagEnd);
      if (next == npos) {
        // An element left open keeps its body as text.
        Fail(script ? "</script> not match" : "</style> not match", tagEnd, n);
        addText(lastEnd, n);
        return;
      }
    } else {
      next = t.find('<', std::max(tagEnd, pos));
      if (next == npos) {
        addText(lastEnd, n);
        return;
      }
    }
    addText(lastEnd, next);
    pos = lastEnd = next;
  }
}

// The item between the "<" at `open` and its end at `close` (the final ">").
void THTMLParser::AddItem(std::size_t open, std::size_t close) {
  if (close - open <= 1) return;  // "<>"
  if (StartsNoCase(text_, open + 1, "!--")) {
    const std::size_t whole = close - open;
    items_.push_back(THTMLItem{THTMLItemKind::Comment, whole > 6 ? MakeView(open + 4, open + 4 + whole - 6) : THTMLView{},
                               {}, 0, 0});
    return;
  }
  THTMLItem tag{THTMLItemKind::Tag, MakeView(open + 1, close), {}, 0, 0};
  CutTag(tag, open + 1, close);
  items_.push_back(tag);
  lastTag_ = TagName(tag);
}

void THTMLParser::CutTag(THTMLItem& tag, std::size_t start, std::size_t end) {
  const std::string_view t = text_;
  auto blank = [](char c) { return IsBlank(c); };
  std::size_t nameEnd = FindOutsideQuotes(t, start, end, blank);
  if (nameEnd == npos) nameEnd = end;
  tag.Name = MakeView(start, nameEnd);
  // A closing "/" after a quote or a blank marks an empty element; it is no
  // part of the last attribute's value.
  std::size_t stop = end;
  if (end - start >= 2 && t[end - 1] == '/' && (IsBlank(t[end - 2]) || t[end - 2] == '"' || t[end - 2] == '\'') &&
      end - 1 > nameEnd)
    stop = end - 1;
  tag.FirstParam = static_cast<std::uint32_t>(params_.size());
  auto lastNonBlank = [&](std::size_t from, std::size_t before) {
    // The last non-blank character in [from, before), or npos.
    for (std::size_t i = before; i > from; --i)
      if (!IsBlank(t[i - 1])) return i - 1;
    return npos;
  };
  std::size_t p = nameEnd;
  while (true) {
    while (p < stop && (IsBlank(t[p]) || t[p] == '?')) ++p;
    if (p >= stop) break;
    const std::size_t eq = FindOutsideQuotes(t, p, stop, [](char c) { return c == '='; });
    if (eq == npos) {
      const std::size_t last = lastNonBlank(p, stop);
      if (last != npos) params_.push_back(THTMLParam{MakeView(p, last + 1), MakeView(p, last + 1), THTMLView{}});
      break;
    }
    std::size_t valueStart = eq + 1;
    while (valueStart < stop && IsBlank(t[valueStart])) ++valueStart;
    std::size_t valueEnd = valueStart < stop ? FindOutsideQuotes(t, valueStart, stop, blank) : stop;
    if (valueEnd == npos) valueEnd = stop;
    std::size_t vs = valueStart, ve = valueEnd;
    if (vs < ve && (t[vs] == '"' || t[vs] == '\'')) ++vs;
    if (vs < ve && (t[ve - 1] == '"' || t[ve - 1] == '\'')) --ve;
    const std::size_t nameLast = lastNonBlank(p, eq);
    if (nameLast == npos) {
      if (OnError) OnError("key not defined in tag", "<" + std::string(t.substr(start, end - start)) + ">");
    } else {
      params_.push_back(THTMLParam{MakeView(p, valueEnd), MakeView(p, nameLast + 1), MakeView(vs, ve)});
    }
    p = valueEnd;
  }
  tag.ParamCount = static_cast<std::uint32_t>(params_.size() - tag.FirstParam);
}
