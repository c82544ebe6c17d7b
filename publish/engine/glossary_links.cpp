#include "publish/engine/glossary_links.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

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
  text = LinkWebAddresses(text);
  // One blank before a definition link, not two.
  static const std::string kDouble = "  <<ref(definition.spr:";
  folded = Folded(text);
  std::string out;
  size_t i = 0;
  for (size_t at = folded.find(kDouble); at != std::string::npos; at = folded.find(kDouble, at + kDouble.size())) {
    out.append(text, i, at - i);
    i = at + 1;
  }
  out.append(text, i, std::string::npos);
  return out;
}

std::string AddDefinitionLinks(const std::string& text, const std::string& topic) {
  return AddDefinitionLinks(text, RunGlossary(), topic, &DefinitionLinks());
}
