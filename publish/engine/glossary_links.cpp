#include "publish/engine/glossary_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "publish/pages/def_link.h"
#include "services/text/param_codec.h"

namespace {

bool StartsTerm(const std::string& text, size_t at) {
  return at == 0 || std::strchr("\n %'(),.;>", text[at - 1]) != nullptr;
}

bool EndsTerm(const std::string& text, size_t at) {
  return at >= text.size() || (text[at] != '\0' && std::strchr("\r %(),.;<", text[at]) != nullptr);
}

// Whether the span [from, to) lies inside a code: an opening "<<" comes
// before it with no ">>" between, or a ">>" follows it before any "<<".
bool InsideCode(const std::string& text, size_t from, size_t to) {
  if (from >= 2) {
    const size_t open = text.rfind("<<", from - 2);
    const size_t close = text.rfind(">>", from - 2);
    if (open != std::string::npos && (close == std::string::npos || open > close)) return true;
  }
  const size_t close = text.find(">>", to);
  const size_t open = text.find("<<", to);
  return close != std::string::npos && (open == std::string::npos || close < open);
}

// Folds the case of the ASCII letters and Windows-1252 accented letters, one
// byte for one, so that positions in the folded text are those of the text.
std::string Folded(const std::string& text) { return AnsiLowerCase(text); }

std::string LinkAddresses(const std::string& text, const std::string& prefix, bool wwwForm) {
  const std::string folded = Folded(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  for (size_t at = folded.find(prefix); at != std::string::npos; at = folded.find(prefix, at + 1)) {
    if (at < i) continue;
    const unsigned char before = at == 0 ? ' ' : static_cast<unsigned char>(text[at - 1]);
    if (before != ' ' && before != '>' && before >= 32) continue;
    size_t end = text.size();
    for (const char* stop : {" ", "<<", "\r"}) {
      const size_t e = text.find(stop, at + prefix.size());
      if (e != std::string::npos && e < end) end = e;
    }
    if (end == at + prefix.size() || InsideCode(text, at, end)) continue;  // the prefix alone is no address
    const std::string address = text.substr(at, end - at);
    out.append(text, i, at - i);
    if (wwwForm) out += "<<MCR(EF(http://" + address + ":" + address + ")>>";
    else out += "<<MCR(EF(" + address + ":" + address.substr(prefix.size()) + ")>>";
    i = end;
    at = end - 1;
  }
  out.append(text, i, std::string::npos);
  return out;
}

// The four-character pieces of a folded text. A term occurs only where all
// its pieces do, so a term one of whose pieces is missing is not searched
// for: with a large glossary most terms are not in a topic, and each search
// would read the whole text. Pieces of the codes put in are added and none
// is ever taken out, so the test may let a term through in vain but never
// hides one that is there.
class TTextPieces {
 public:
  explicit TTextPieces(const std::string& folded) { Add(folded, 0, folded.size()); }
  // The pieces that start at positions from..to-1.
  void Add(const std::string& folded, size_t from, size_t to) {
    for (size_t i = from; i < to && i + 4 <= folded.size(); ++i) pieces_.insert(Piece(folded, i));
  }
  bool MayHold(const std::string& key) const {
    for (size_t i = 0; i + 4 <= key.size(); ++i)
      if (pieces_.count(Piece(key, i)) == 0) return false;
    return true;
  }

 private:
  static std::uint32_t Piece(const std::string& s, size_t at) {
    std::uint32_t piece;
    std::memcpy(&piece, s.data() + at, 4);
    return piece;
  }
  std::unordered_set<std::uint32_t> pieces_;
};

// The terms taken one after the other, each searched for in the text as the
// codes put in for the terms before it left it.
std::string LinkTermsOneByOne(const std::string& source, const TGlossary& glossary, const std::string& topic,
                              TDefLink* links) {
  std::string text = source;
  std::string folded = Folded(text);
  TTextPieces pieces(folded);
  for (const auto& [term, definition] : glossary) {
    if (term.empty()) continue;
    const std::string key = Folded(term);
    if (!pieces.MayHold(key)) continue;
    const TDefinitionParts d = SplitDefinition(definition);
    const std::string tail = (d.Class.empty() ? std::string() : ",css=" + EncodeParamValue(d.Class)) +
                             (d.Address.empty() ? std::string() : ",url=" + EncodeParamValue(d.Address)) + ")>>";
    const std::string head = "<<REF(definition.spr:def=" + EncodeParamValue(d.Text);
    for (size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, at + 1)) {
      size_t end = at + key.size();
      const bool plural = end < text.size() && (text[end] == 's' || text[end] == 'S');
      if (plural) ++end;
      if (!StartsTerm(text, at) || !EndsTerm(text, end) || InsideCode(text, at, end)) continue;
      const std::string code = plural ? head + ",linkterme=" + EncodeParamValue(term) + ",terme=" +
                                            EncodeParamValue(term + "s") + tail
                                      : head + ",terme=" + EncodeParamValue(term) + tail;
      text.replace(at, end - at, code);
      folded.replace(at, end - at, Folded(code));
      pieces.Add(folded, at >= 3 ? at - 3 : 0, at + code.size());
      if (!d.Text.empty()) {
        if (links != nullptr && !topic.empty()) links->AddLink(term, topic);
        break;  // a defined term is linked once
      }
      at += code.size() - 1;
    }
  }
  return text;
}

// The text with its web addresses linked and one blank left before each
// definition link.
std::string FinishLinks(const std::string& linked) {
  const std::string text = LinkWebAddresses(linked);
  static const std::string kDouble = "  <<ref(definition.spr:";
  const std::string folded = Folded(text);
  std::string out;
  size_t i = 0;
  for (size_t at = folded.find(kDouble); at != std::string::npos; at = folded.find(kDouble, at + kDouble.size())) {
    out.append(text, i, at - i);
    i = at + 1;
  }
  out.append(text, i, std::string::npos);
  return out;
}

// A glossary made ready for linking: each term's folded key, the two forms of
// its code, and a tree of the keys' bytes in which every key ending at a node
// is listed there, so that one walk from a place in the text finds every term
// starting there.
struct TReadyTerm {
  std::string Key;
  std::string Single;  // the code's text for the term as written
  std::string Plural;  // the code's text for the term with its "s"
  bool Defined = false;
};

class TTermTree {
 public:
  explicit TTermTree(const TGlossary& glossary) : glossary_(glossary) {
    std::fill(std::begin(root_), std::end(root_), -1);
    for (const auto& [term, definition] : glossary) {
      TReadyTerm t;
      if (!term.empty()) {
        t.Key = Folded(term);
        const TDefinitionParts d = SplitDefinition(definition);
        const std::string head = "<<REF(definition.spr:def=" + EncodeParamValue(d.Text);
        const std::string tail = (d.Class.empty() ? std::string() : ",css=" + EncodeParamValue(d.Class)) +
                                 (d.Address.empty() ? std::string() : ",url=" + EncodeParamValue(d.Address)) + ")>>";
        t.Single = head + ",terme=" + EncodeParamValue(term) + tail;
        t.Plural = head + ",linkterme=" + EncodeParamValue(term) + ",terme=" + EncodeParamValue(term + "s") + tail;
        t.Defined = !d.Text.empty();
        if (t.Key.find_first_of("<>") != std::string::npos) unusual_ = true;
        Insert(t.Key, static_cast<int>(terms_.size()));
      }
      terms_.push_back(std::move(t));
    }
  }
  const TGlossary& Glossary() const { return glossary_; }
  const std::vector<TReadyTerm>& Terms() const { return terms_; }
  // A term holding "<" or ">" may be found across the edge of a code put in
  // for another term; such a glossary is linked term by term.
  bool Unusual() const { return unusual_; }
  // Calls found(term) for each term whose key the folded text holds at `at`.
  template <typename Found>
  void Walk(const unsigned char* text, size_t size, size_t at, const unsigned char* fold, Found&& found) const {
    int node = root_[fold[text[at]]];
    for (size_t i = at + 1; node >= 0; ++i) {
      for (int t : nodes_[node].Ends) found(t);
      if (i >= size) break;
      node = Child(node, fold[text[i]]);
    }
  }

 private:
  struct TNode {
    std::vector<std::pair<unsigned char, int>> Children;
    std::vector<int> Ends;
  };
  int Child(int node, unsigned char c) const {
    for (const auto& [byte, child] : nodes_[node].Children)
      if (byte == c) return child;
    return -1;
  }
  void Insert(const std::string& key, int term) {
    int& first = root_[static_cast<unsigned char>(key[0])];
    if (first < 0) {
      first = static_cast<int>(nodes_.size());
      nodes_.emplace_back();
    }
    int node = first;
    for (size_t i = 1; i < key.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(key[i]);
      int child = Child(node, c);
      if (child < 0) {
        child = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
        nodes_[node].Children.emplace_back(c, child);
      }
      node = child;
    }
    nodes_[node].Ends.push_back(term);
  }
  TGlossary glossary_;
  std::vector<TReadyTerm> terms_;
  int root_[256];
  std::vector<TNode> nodes_;
  bool unusual_ = false;
};

// The run's glossary is the same for every topic: it is made ready once per
// thread and made again when another glossary comes.
const TTermTree& ReadyGlossary(const TGlossary& glossary) {
  thread_local std::unique_ptr<TTermTree> ready;
  if (ready == nullptr || ready->Glossary() != glossary) ready = std::make_unique<TTermTree>(glossary);
  return *ready;
}

struct TByteTables {
  unsigned char Fold[256];
  bool Before[256];  // may stand before a term
  bool After[256];   // may follow a term
  TByteTables() {
    for (int c = 0; c < 256; ++c) {
      Fold[c] = AnsiLowerChar(static_cast<unsigned char>(c));
      Before[c] = std::strchr("\n %'(),.;>", c) != nullptr;  // a NUL byte too, as the term by term search has it
      After[c] = c != 0 && std::strchr("\r %(),.;<", c) != nullptr;
    }
  }
};
const TByteTables& ByteTables() {
  static const TByteTables tables;
  return tables;
}

// Links the terms as LinkTermsOneByOne does, in one reading of the text.
//
// Taking the terms one after the other, each code put in changes what the
// later terms see only at its edges: no later term is found inside it (no
// term holds "<" or ">", and a code's inside holds neither), the character
// before a term that follows it is its ">", the character after a term that
// precedes it its "<", and the question whether a place lies inside a code is
// answered, on its side, by the code's own "<<" or ">>". So the places where
// each term occurs are found once in the text as it came, and the terms are
// then decided one after the other over those places, the codes already put
// in being kept as spans of the original text.
std::string LinkTermsInOnePass(const std::string& text, const TTermTree& tree, const std::string& topic,
                               TDefLink* links) {
  const TByteTables& bytes = ByteTables();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  if (size == 0) return text;

  // Where each term occurs: at the start of the text, after a character that
  // may stand before a term, and right after another occurrence (a code
  // put in there ends with ">").
  struct TPlace {
    int Term;
    size_t At;
  };
  std::vector<TPlace> places;
  std::vector<size_t> pending;
  const auto& terms = tree.Terms();
  const auto walk = [&](size_t at) {
    tree.Walk(data, size, at, bytes.Fold, [&](int t) {
      places.push_back({t, at});
      const size_t end = at + terms[t].Key.size();
      pending.push_back(end);
      if (end < size && (data[end] == 's' || data[end] == 'S')) pending.push_back(end + 1);
    });
  };
  for (size_t at = 0; at < size; ++at)
    if (at == 0 || bytes.Before[data[at - 1]]) walk(at);
  std::vector<bool> walked;
  while (!pending.empty()) {
    const size_t at = pending.back();
    pending.pop_back();
    if (at >= size || bytes.Before[data[at - 1]]) continue;  // already walked
    if (walked.empty()) walked.assign(size, false);
    if (walked[at]) continue;
    walked[at] = true;
    walk(at);
  }
  if (places.empty()) return text;
  std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
    return a.Term != b.Term ? a.Term < b.Term : a.At < b.At;
  });

  // The "<<" and ">>" of the text as it came, by position.
  std::vector<size_t> marks;
  for (size_t i = 0; i + 1 < size; ++i)
    if ((data[i] == '<' || data[i] == '>') && data[i + 1] == data[i]) marks.push_back(i);

  // The spans replaced by codes: start, then end and code.
  std::map<size_t, std::pair<size_t, const std::string*>> spans;
  const auto before = [&](size_t at) -> unsigned char {  // the character before `at`, codes put in
    auto it = spans.lower_bound(at);
    if (it != spans.begin() && std::prev(it)->second.first == at) return '>';
    return data[at - 1];
  };
  const auto at = [&](size_t i) -> unsigned char { return spans.count(i) != 0 ? '<' : data[i]; };
  // Whether [from, to) lies inside a code: the last mark before it opens a
  // code, or the first after it closes one. The codes put in do not change
  // the answer: one standing between a place and the mark that decides would
  // have been inside a code itself, and no code is put in there.
  const auto insideCode = [&](size_t from, size_t to) {
    if (from >= 2) {
      auto m = std::upper_bound(marks.begin(), marks.end(), from - 2);
      if (m != marks.begin() && data[*std::prev(m)] == '<') return true;
    }
    auto m = std::lower_bound(marks.begin(), marks.end(), to);
    return m != marks.end() && data[*m] == '>';
  };

  int linkedOnce = -1;  // the defined term just linked: its other places are passed over
  for (const TPlace& place : places) {
    const TReadyTerm& term = terms[place.Term];
    if (place.Term == linkedOnce) continue;
    const size_t start = place.At;
    const size_t keyEnd = start + term.Key.size();
    auto next = spans.lower_bound(keyEnd);
    if (next != spans.begin() && std::prev(next)->second.first > start) continue;  // a code stands there now
    const bool plural = keyEnd < size && (at(keyEnd) == 's' || at(keyEnd) == 'S');
    const size_t end = keyEnd + (plural ? 1 : 0);
    if (start != 0 && !bytes.Before[before(start)]) continue;
    if (end < size && !bytes.After[at(end)]) continue;
    if (insideCode(start, end)) continue;
    spans.emplace(start, std::make_pair(end, plural ? &term.Plural : &term.Single));
    if (term.Defined) {
      if (links != nullptr && !topic.empty()) links->AddLink(tree.Glossary()[place.Term].first, topic);
      linkedOnce = place.Term;
    }
  }
  std::string out;
  out.reserve(size + spans.size() * 64);
  size_t i = 0;
  for (const auto& [start, span] : spans) {
    out.append(text, i, start - i);
    out += *span.second;
    i = span.first;
  }
  out.append(text, i, std::string::npos);
  return out;
}

}  // namespace

TGlossary& RunGlossary() {
  static TGlossary glossary;
  return glossary;
}

TDefinitionParts SplitDefinition(const std::string& definition) {
  TDefinitionParts d;
  d.Text = definition;
  auto take = [&d](const char* tag, std::string& into) {
    const size_t n = std::strlen(tag);
    if (d.Text.size() < n || !SameText(d.Text.substr(0, n), tag)) return;
    const size_t close = d.Text.find(']', n);
    if (close == std::string::npos) return;
    into = d.Text.substr(n, close - n);
    d.Text.erase(0, close + 1);
  };
  take("[css:", d.Class);
  take("[url:", d.Address);
  return d;
}

std::string LinkWebAddresses(const std::string& text) {
  if (text.empty()) return text;
  return LinkAddresses(LinkAddresses(text, "http://", false), "www.", true);
}

std::string AddDefinitionLinks(const std::string& source, const TGlossary& glossary, const std::string& topic,
                               TDefLink* links) {
  if (glossary.empty()) return FinishLinks(source);
  const TTermTree& tree = ReadyGlossary(glossary);
  return tree.Unusual() ? AddDefinitionLinksTermByTerm(source, glossary, topic, links)
                        : FinishLinks(LinkTermsInOnePass(source, tree, topic, links));
}

std::string AddDefinitionLinksTermByTerm(const std::string& text, const TGlossary& glossary,
                                         const std::string& topic, TDefLink* links) {
  return FinishLinks(LinkTermsOneByOne(text, glossary, topic, links));
}

std::string AddDefinitionLinks(const std::string& text, const std::string& topic) {
  return AddDefinitionLinks(text, RunGlossary(), topic, &DefinitionLinks());
}
