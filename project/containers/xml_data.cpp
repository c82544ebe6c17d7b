#include "project/containers/xml_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <utility>

#include "services/files/paths.h"
#include "services/text/string_routines.h"

namespace {
// Deep enough for any list or menu file; stops a hostile file from
// exhausting the stack of the recursive parser.
constexpr int kMaxDepth = 1000;
constexpr char kMarker = '\0';

bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// Text of `s` from 1-based position `p`, `count` characters, compared
// without regard to ASCII case.
// Names compared without regard to ASCII case; most are written alike, so
// the bytes are tried first.
bool SameName(std::string_view a, std::string_view b) { return a == b || SameText(a, b); }

bool SameTextAt(const std::string& s, int p, std::string_view what) {
  if (p < 1 || static_cast<std::size_t>(p - 1) + what.size() > s.size()) return false;
  const std::string_view here(s.data() + (p - 1), what.size());
  return SameName(here, what);
}

bool StartsAt(const std::string& s, int p, std::string_view what) {
  if (p < 1 || static_cast<std::size_t>(p - 1) + what.size() > s.size()) return false;
  return std::string_view(s).substr(static_cast<std::size_t>(p - 1), what.size()) == what;
}

// 1-based position of `c` at or after `from`; 0 when none.
int FindFrom(const std::string& s, char c, int from) {
  if (from < 1) from = 1;
  const std::size_t at = s.find(c, static_cast<std::size_t>(from - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Skips a processing instruction "<?...?>" whose "<" is at p: past the next
// "?" after the opening one and one more character. False when the text ends.
bool SkipInstruction(const std::string& s, int& p) {
  const int q = FindFrom(s, '?', p + 2);
  if (q == 0) return false;
  p = q + 2;
  return true;
}

std::string AttributeName(const std::string& token) {
  const std::size_t eq = token.find('=');
  return eq == std::string::npos ? std::string() : Trim(std::string_view(token).substr(0, eq));
}

// The text without the blanks (codes 0 to 32) at both ends, as Trim cuts.
std::string_view TrimView(std::string_view v) {
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32) v.remove_prefix(1);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32) v.remove_suffix(1);
  return v;
}

// When `token` is named `name` (case ignored), its raw value: trimmed, one
// pair of double quotes removed, escapes still in place. A token without "="
// is all value (it answers the empty name). Looks without copying: path
// steps test every child of a long list.
bool TokenValue(std::string_view token, std::string_view name, std::string_view& value) {
  const std::size_t eq = token.find('=');
  if (eq == std::string_view::npos) {
    if (!name.empty()) return false;
  } else if (!SameName(TrimView(token.substr(0, eq)), name)) {
    return false;
  }
  std::string_view v = TrimView(eq == std::string_view::npos ? token : token.substr(eq + 1));
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  value = v;
  return true;
}

// The end of the attribute token that starts at `from`: the next blank, "/"
// or ">" outside double quotes (each double quote toggles "inside"), or the
// end of the text.
std::size_t TokenEnd(std::string_view s, std::size_t from) {
  // The characters that can end a token or toggle the quotes.
  static constexpr auto kStops = [] {
    std::array<bool, 256> t{};
    for (int c = 1; c <= 32; ++c) t[static_cast<std::size_t>(c)] = true;
    t['"'] = t['/'] = t['>'] = true;
    return t;
  }();
  std::size_t i = from;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (!kStops[static_cast<unsigned char>(c)]) continue;
    if (c != '"') break;
    // Inside double quotes only the closing one counts.
    i = s.find('"', i + 1);
    if (i == std::string_view::npos) return s.size();
  }
  return i;
}

// Calls `visit` with each token of an attribute text as the parser found it,
// until it returns true.
template <typename Visit>
void ForEachRawToken(std::string_view text, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    // Never empty: a stray "/" or ">" stands as a token of its own.
    const std::size_t end = std::max(TokenEnd(text, i), i + 1);
    if (visit(text.substr(i, end - i))) return;
    i = end;
  }
}
}  // namespace

std::string XmlErrorMessage(int code) {
  switch (code) {
    case kXmlCloseTagExpected: return "Close tag expected";
    case kXmlOpenTagMissed: return "Open tag missed";
    case kXmlTagExpected: return "Tag expected";
    default: return "XML parser error #" + std::to_string(code);
  }
}

ExmlParseException::ExmlParseException(int code, int position)
    : Exception(XmlErrorMessage(code)), Code(code), Position(position) {}

std::string EscapeXmlAttribute(std::string_view value) {
  std::string r;
  r.reserve(value.size());
  for (char c : value) {
    if (c == '"') r += "%34%";
    else if (c == '<') r += "%60%";
    else if (c == '>') r += "%62%";
    else r += c;
  }
  return r;
}

std::string UnescapeXmlAttribute(std::string_view value) {
  std::string r = ReplaceAll(value, "%34%", "\"");
  r = ReplaceAll(r, "%60%", "<");
  return ReplaceAll(r, "%62%", ">");
}

// ---------------------------------------------------------------- node blocks
namespace {
// A block of nodes made by one parse. Each node is preceded by a header
// that names its block (none for a node from the ordinary heap); the block
// counts its living nodes, plus one while the parse still fills it.
struct NodeBlock {
  std::atomic<int> living{1};
  std::size_t used = 0;
  std::size_t size = 0;
};
constexpr std::size_t kNodeHeader = 16;
static_assert(sizeof(NodeBlock) <= kNodeHeader * 2);
constexpr std::size_t kBlockStart = kNodeHeader * 2;
constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = 256 * 1024;

// The parse running on this thread: its block being filled, and the size of
// the next one (small documents stay small).
thread_local bool tParsing = false;
thread_local NodeBlock* tBlock = nullptr;
thread_local std::size_t tNextBlockBytes = kFirstBlockBytes;

void ReleaseBlock(NodeBlock* block) noexcept {
  if (block->living.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~NodeBlock();
    ::operator delete(static_cast<void*>(block));
  }
}

// Nodes created while it lives share blocks; the outermost one ends the
// filling of the last block.
class ParseBlocks {
 public:
  ParseBlocks() : outer_(!tParsing) {
    if (outer_) {
      tParsing = true;
      tNextBlockBytes = kFirstBlockBytes;
    }
  }
  ~ParseBlocks() {
    if (!outer_) return;
    tParsing = false;
    if (tBlock != nullptr) ReleaseBlock(std::exchange(tBlock, nullptr));
  }
  ParseBlocks(const ParseBlocks&) = delete;
  ParseBlocks& operator=(const ParseBlocks&) = delete;

 private:
  bool outer_;
};

std::size_t RoundUp(std::size_t n) { return (n + kNodeHeader - 1) / kNodeHeader * kNodeHeader; }
}  // namespace

void* TxdataNode::operator new(std::size_t size) {
  const std::size_t need = kNodeHeader + RoundUp(size);
  if (tParsing && need <= kLargestBlockBytes - kBlockStart) {
    if (tBlock == nullptr || tBlock->used + need > tBlock->size) {
      const std::size_t bytes = std::max(tNextBlockBytes, kBlockStart + need);
      auto* fresh = new (::operator new(bytes)) NodeBlock;
      fresh->used = kBlockStart;
      fresh->size = bytes;
      tNextBlockBytes = std::min(tNextBlockBytes * 2, kLargestBlockBytes);
      if (tBlock != nullptr) ReleaseBlock(tBlock);
      tBlock = fresh;
    }
    auto* at = reinterpret_cast<unsigned char*>(tBlock) + tBlock->used;
    tBlock->used += need;
    tBlock->living.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<NodeBlock**>(at) = tBlock;
    return at + kNodeHeader;
  }
  auto* at = static_cast<unsigned char*>(::operator new(need));
  *reinterpret_cast<NodeBlock**>(at) = nullptr;
  return at + kNodeHeader;
}

void TxdataNode::operator delete(void* node, std::size_t) noexcept {
  if (node == nullptr) return;
  auto* at = static_cast<unsigned char*>(node) - kNodeHeader;
  NodeBlock* block = *reinterpret_cast<NodeBlock**>(at);
  if (block == nullptr) ::operator delete(static_cast<void*>(at));
  else ReleaseBlock(block);
}

// ---------------------------------------------------------------- node
template <typename Visit>
void TxdataNode::ForEachToken(Visit visit) const {
  if (!attributes_) {
    ForEachRawToken(rawAttributes_, visit);
    return;
  }
  for (int i = 0; i < attributes_->Count(); ++i)
    if (visit(std::string_view((*attributes_)[i]))) return;
}

TStringList& TxdataNode::AttributeList() const {
  if (!attributes_) {
    attributes_ = std::make_unique<TStringList>();
    ForEachRawToken(rawAttributes_, [&](std::string_view token) {
      attributes_->Add(std::string(token));
      return false;
    });
    std::string().swap(rawAttributes_);
  }
  return *attributes_;
}

bool TxdataNode::RawAttribute(std::string_view name, std::string_view& value) const {
  bool found = false;
  ForEachToken([&](std::string_view token) { return found = TokenValue(token, name, value); });
  return found;
}

TxdataNode::~TxdataNode() {
  while (!children_.empty()) children_.pop_back();
}

void TxdataNode::Clear() {
  text_.clear();
  innerText_.clear();
  hasMarkers_ = false;
  while (!children_.empty()) children_.pop_back();
}

int TxdataNode::Parse(const std::string& text, int& position) {
  const ParseBlocks blocks;
  return ParseAt(text, position, 0);
}

int TxdataNode::ParseAt(const std::string& s, int& p, int depth) {
  const int n = static_cast<int>(s.size());
  if (p >= n) return 0;
  if (depth > kMaxDepth) return kXmlTooDeep;
  Clear();
  // A node parsed again starts from nothing, its attributes too.
  if (attributes_) attributes_->Clear();
  rawAttributes_.clear();
  name_.clear();
  auto at = [&](int i) { return s[static_cast<std::size_t>(i - 1)]; };
  auto skipBlanks = [&] {
    while (p <= n && IsBlank(at(p))) ++p;
  };

  // Prologue: comments, processing instructions and blanks before the element.
  for (;;) {
    skipBlanks();
    if (p > n || at(p) != '<') return kXmlTagExpected;
    if (p + 1 > n) return kXmlUnexpectedEnd;
    const char next = at(p + 1);
    if (next == '!') {
      if (!StartsAt(s, p, "<!--")) return kXmlUnsupportedDeclaration;
      const int close = FindFrom(s, '>', p + 5);
      if (close == 0) return kXmlUnexpectedEnd;
      p = close + 1;
      continue;
    }
    if (next == '/') return kXmlOpenTagMissed;
    if (next == '?') {
      if (!SkipInstruction(s, p)) return kXmlUnexpectedEnd;
      continue;
    }
    break;
  }

  // Tag name.
  ++p;
  const int nameStart = p;
  while (p <= n && !IsBlank(at(p)) && at(p) != '/' && at(p) != '>') ++p;
  name_.assign(s, static_cast<std::size_t>(nameStart - 1), static_cast<std::size_t>(p - nameStart));
  skipBlanks();

  // Attributes: raw tokens up to "/" or ">", quotes protecting what they
  // hold. Kept as the text they stand in until the list is asked for.
  const int attributesStart = p;
  while (p <= n && at(p) != '/' && at(p) != '>') {
    p = static_cast<int>(TokenEnd(s, static_cast<std::size_t>(p - 1))) + 1;
    skipBlanks();
  }
  const std::string_view attributeText(s.data() + attributesStart - 1, static_cast<std::size_t>(p - attributesStart));
  if (attributes_) {
    ForEachRawToken(attributeText, [&](std::string_view token) {
      attributes_->Add(std::string(token));
      return false;
    });
  } else {
    rawAttributes_.assign(attributeText);
  }
  if (p > n) return kXmlUnexpectedEnd;
  if (at(p) == '/') {
    p += 2;
    return 0;
  }
  ++p;  // past ">"

  // Preformatted text: kept whole, markup included.
  if (name_.size() == 3 && SameText(name_, "PRE")) {
    int end = p;
    while (end <= n && !SameTextAt(s, end, "</PRE>")) ++end;
    const std::string piece = s.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(end - p));
    text_ += piece;
    if (hasMarkers_) innerText_ += piece;
    p = end <= n ? end + 6 : n + 1;
    return 0;
  }

  // Content.
  while (p <= n) {
    const int pieceStart = p;
    skipBlanks();
    if (p > n) break;
    if (at(p) == '<') {
      const char next = p < n ? at(p + 1) : '\0';
      if (next == '!' && StartsAt(s, p, "<!-- ")) {
        const int close = FindFrom(s, '>', p);
        if (close == 0) return kXmlUnexpectedEnd;
        p = close + 1;
      } else if (next == '/') {
        if (!SameTextAt(s, p + 2, name_)) return kXmlCloseTagExpected;
        p += 2 + static_cast<int>(name_.size()) + 1;
        return 0;
      } else if (next == '?') {
        if (!SkipInstruction(s, p)) return kXmlUnexpectedEnd;
      } else {
        auto child = std::make_unique<TxdataNode>();
        const int before = p;
        const int r = child->ParseAt(s, p, depth + 1);
        if (r != 0) return r;
        // A "<" as the last character starts no element: the child parser
        // returns at once, and taking it as a child would never end.
        if (p == before) return kXmlUnexpectedEnd;
        AddChild(std::move(child));
      }
    } else {
      const int next = FindFrom(s, '<', p);
      p = next == 0 ? n + 1 : next;
      const auto from = static_cast<std::size_t>(pieceStart - 1);
      const auto length = static_cast<std::size_t>(p - pieceStart);
      text_.append(s, from, length);
      if (hasMarkers_) innerText_.append(s, from, length);
    }
  }
  // The text ended before the close tag: accepted.
  return 0;
}

void TxdataNode::LoadFromFile(const std::string& fileName) {
  const std::string text = ReadFileBytes(fileName);
  int p = 1;
  const int r = Parse(text, p);
  if (r != 0) throw ExmlParseException(r, p);
}

void TxdataNode::SaveToFile(const std::string& fileName) const {
  WriteFileAtomic(fileName, "<?xml version=\"1.0\" ?>\r\n" + GetXml());
}

void TxdataNode::AppendXml(std::string& out) const {
  out += '<';
  out += name_;
  ForEachToken([&](std::string_view token) {
    out += ' ';
    out += token;
    return false;
  });
  if (text_.empty() && children_.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  AppendInnerXml(out);
  out += "</";
  out += name_;
  out += '>';
}

std::string TxdataNode::GetXml() const {
  std::string out;
  AppendXml(out);
  return out;
}

void TxdataNode::AppendInnerXml(std::string& out) const {
  const std::string_view inner = InnerText();
  std::size_t next = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t marker = inner.find(kMarker, from);
    out.append(inner, from, marker == std::string_view::npos ? std::string_view::npos : marker - from);
    if (marker == std::string_view::npos) return;
    if (next < children_.size()) children_[next++]->AppendXml(out);
    from = marker + 1;
  }
}

std::string TxdataNode::GetInnerXml() const {
  std::string out;
  AppendInnerXml(out);
  return out;
}

TxdataNode* TxdataNode::AddChild(std::unique_ptr<TxdataNode> node) {
  if (!node) return nullptr;
  node->parent_ = this;
  children_.push_back(std::move(node));
  if (!hasMarkers_) {
    innerText_ = text_;
    hasMarkers_ = true;
  }
  innerText_ += kMarker;
  return children_.back().get();
}

TxdataNode* TxdataNode::AddChildAt(const std::string& path, std::unique_ptr<TxdataNode> node) {
  TxdataNode* target = SelectPath(path);
  return target == nullptr ? nullptr : target->AddChild(std::move(node));
}

std::unique_ptr<TxdataNode> TxdataNode::Detach() {
  if (parent_ == nullptr) return nullptr;
  auto& siblings = parent_->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<TxdataNode> self = std::move(*it);
      siblings.erase(it);
      return self;
    }
  }
  return nullptr;
}

TxdataNode* TxdataNode::GetChild(int index) const {
  if (index < 1 || index > ChildCount()) throw EListError(Format("Index de liste hors limites (%d)", index - 1));
  return children_[static_cast<std::size_t>(index - 1)].get();
}

std::string TxdataNode::GetAttribute(const std::string& name) const {
  std::string_view value;
  if (!RawAttribute(name, value)) return "";
  return value.find('%') == std::string_view::npos ? std::string(value) : UnescapeXmlAttribute(value);
}

void TxdataNode::SetAttribute(const std::string& name, const std::string& value) {
  TStringList& attributes = AttributeList();
  int found = -1;
  for (int i = 0; i < attributes.Count() && found < 0; ++i)
    if (SameText(AttributeName(attributes[i]), name)) found = i;
  if (value.empty()) {
    if (found >= 0) attributes.Delete(found);
    return;
  }
  const std::string token = name + "=\"" + EscapeXmlAttribute(value) + "\"";
  if (found >= 0) attributes.Put(found, token);
  else attributes.Add(token);
}

TxdataNode* TxdataNode::FindChild(const std::string& step) const {
  const std::string s = LowerCase(Trim(step));
  const std::size_t colon = s.find(':');
  if (colon == 0) return GetChild(StrToInt(s.substr(1)));
  if (colon == std::string::npos) {
    for (const auto& c : children_)
      if (LowerCase(c->name_) == s) return c.get();
    return nullptr;
  }
  const std::string name = s.substr(0, colon);
  int wanted = StrToInt(s.substr(colon + 1));
  for (const auto& c : children_)
    if (LowerCase(c->name_) == name && --wanted == 0) return c.get();
  return nullptr;
}

TxdataNode* TxdataNode::FindChildWhere(const std::string& step) const {
  const std::size_t open = step.find('[');
  if (open == std::string::npos) return FindChild(step);
  const std::string name = LowerCase(Trim(std::string_view(step).substr(0, open)));
  std::string inside = step.substr(open + 1);
  const std::size_t close = inside.rfind(']');
  if (close != std::string::npos) inside.erase(close);
  std::string attr, value;
  if (!SplitAtChar(inside, '=', attr, value)) attr = inside;
  attr = LowerCase(Trim(attr));
  if (!attr.empty() && attr.front() == '@') attr.erase(0, 1);
  value = Trim(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

  for (const auto& c : children_) {
    if (!SameName(c->name_, name)) continue;
    std::string_view raw;
    if (!c->RawAttribute(attr, raw)) {
      if (value.empty()) return c.get();  // an absent attribute reads as ''
      continue;
    }
    if (raw.find('%') == std::string_view::npos ? raw == value : UnescapeXmlAttribute(raw) == value) return c.get();
  }
  for (const auto& c : children_) {
    if (!SameName(c->name_, name)) continue;
    const TxdataNode* inner = c->FindChild(attr);
    if (inner != nullptr && inner->GetText() == value) return c.get();
  }
  return nullptr;
}

TxdataNode* TxdataNode::SelectPath(const std::string& path) {
  std::string rest = path;
  if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  TxdataNode* node = this;
  if (rest.empty()) return node;
  TStringList steps;
  SplitToList(rest, '/', steps);
  for (int i = 0; i < steps.Count() && node != nullptr; ++i) {
    const std::string& step = steps[i];
    if (step == "..") node = node->parent_;
    else if (step == ".") node = this;
    else node = node->FindChildWhere(step);
  }
  return node;
}

int TxdataNode::CompareByChild(const TxdataNode* other, const std::string& childName, bool ascending) const {
  if (other == nullptr) return 0;
  const TxdataNode* mine = FindChild(childName);
  const TxdataNode* theirs = other->FindChild(childName);
  if (mine == nullptr || theirs == nullptr) return 0;
  const int c = CompareStr(mine->GetText(), theirs->GetText());
  const int sign = c > 0 ? 1 : c < 0 ? -1 : 0;
  return ascending ? sign : -sign;
}
