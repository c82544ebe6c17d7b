#include "editor/html/html_to_markup.h"

#include <QDebug>
#include <algorithm>

#include "editor/html/html_parser.h"
#include "editor/html/html_values.h"
#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/toolbox_project.h"

namespace {

constexpr char kPairSeparator = '\x05';
constexpr std::size_t npos = std::string::npos;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Every occurrence of `from` (its ASCII letters in any case) replaced by
// `to`, from left to right. The text is read once and copied only when it
// holds one: a large body is not copied for nothing.
void ReplaceEveryNoCase(std::string& text, std::string_view from, std::string_view to) {
  const auto next = [&](std::size_t at) {
    for (at = text.find(from[0], at); at != npos; at = text.find(from[0], at + 1))
      if (SameAscii(std::string_view(text).substr(at, from.size()), from)) return at;
    return npos;
  };
  std::size_t at = next(0);
  if (at == npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (; at != npos; at = next(done)) {
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(text, done);
  text = std::move(out);
}

// Attribute values as the page writes them: character references read back.
std::string AttributeText(std::string_view value) {
  if (value.find('&') == std::string_view::npos) return std::string(value);
  return DecodeHtmlEntities(value);
}

// A text token's characters: references read back, the no-break spaces the
// browser writes to keep blanks made blanks again, and a "<" that would open
// a code written as the character code, so that text stays text. (A comment
// shown as text is a comment again: the editor shows comments so.)
void AppendText(std::string& out, std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    plain += text[i];
  }
  if (plain.find('&') != npos) plain = DecodeHtmlEntities(plain);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\xA0') {
      out += ' ';
    } else if (c == '<' && i + 1 < plain.size() && plain[i + 1] == '<') {
      out += "<<&60>>";
    } else if (c == '<' && i + 1 == plain.size()) {
      // A "<" that ends the token may meet another at the start of the next.
      out += "<<&60>>";
    } else {
      out += c;
    }
  }
}

// The "name=value" lines of an element's parameters; names are compared
// without regard to case.
class TParamLines {
 public:
  std::vector<std::string> Lines;

  static std::string_view NameOf(std::string_view line) { return line.substr(0, line.find('=')); }

  int IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < Lines.size(); ++i) {
      const std::string& line = Lines[i];
      if (line.find('=') != npos && SameAscii(NameOf(line), name)) return static_cast<int>(i);
    }
    return -1;
  }
  std::string Value(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? std::string() : Lines[static_cast<std::size_t>(i)].substr(Lines[static_cast<std::size_t>(i)].find('=') + 1);
  }
  void Set(std::string_view name, const std::string& value) {
    const int i = IndexOf(name);
    if (i < 0) {
      Lines.push_back(std::string(name) + "=" + value);
    } else {
      std::string& line = Lines[static_cast<std::size_t>(i)];
      line = std::string(NameOf(line)) + "=" + value;
    }
  }
  // The lines as the arguments of a component code.
  std::string Joined() const {
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
      if (i > 0) text += ',';
      text += Lines[i];
    }
    return text;
  }
  void Split(std::string_view raw) {
    Lines.clear();
    if (raw.empty()) return;
    std::size_t pos = 0;
    while (true) {
      const std::size_t end = raw.find(kPairSeparator, pos);
      Lines.emplace_back(raw.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
      if (end == std::string_view::npos) break;
      pos = end + 1;
    }
  }
};

class TMarkupWalk {
 public:
  TMarkupWalk(std::string_view html, const TTopicTitleTest& isTopicTitle) : isTopicTitle_(isTopicTitle) {
    parser_.Parse(html);
  }
  std::string Run();

 private:
  // ---- tokens
  int Count() const { return parser_.Count(); }
  const THTMLItem& At(int i) const { return parser_.Item(i); }
  bool IsTag(int i) const { return i >= 0 && i < Count() && At(i).IsTag(); }
  bool IsText(int i) const { return i >= 0 && i < Count() && At(i).IsText(); }
  std::string NameAt(int i) const { return parser_.TagName(At(i)); }
  std::string Attribute(int i, std::string_view name, bool* found = nullptr) const {
    return AttributeText(parser_.ParamValue(At(i), name, found));
  }
  std::string TextAt(int i) const {
    std::string text;
    AppendText(text, parser_.ItemText(At(i)));
    return text;
  }

  // ---- walk moves
  bool SkipTags(int n);
  bool NextTag();
  bool SkipToClosing(std::string_view name, std::string_view kind);
  int FindTag(int from, std::string_view name) const;
  int MatchingClose(int open, std::string_view name) const;

  // ---- the element
  void ReadElement(int i);
  std::string ParamsText() const { return params_.Joined(); }
  // The marker as written: kind, and ":" and the raw parameters when there are any.
  std::string MarkerText() const { return rawParams_.empty() ? kind_ : kind_ + ":" + rawParams_; }
  // A button component: its caption is the text it shows.
  void Button();

  // ---- the saved blocks
  void PushBlock() {
    saved_.Push(result_, params_.Lines);
    result_.clear();
  }
  std::string PopBlock();

  // ---- the tags
  void Tag(int number);
  void Link();
  void Division();
  void Span();
  void Heading();
  void Table();
  void Paragraph();
  void ListTag(const std::string& name);
  void CloseInline(const std::string& name);
  void ClosingHeading(const std::string& name);
  void CloseLink();
  std::string ImageCode(int i);
  void Figure();
  bool WrittenRun(const std::string& name);
  std::string Written(int i, const std::string& rebuilt) const;
  void OpenInline(const std::string& name, bool format) { inline_.push_back({name, format, false}); }

  THTMLParser parser_;
  const TTopicTitleTest& isTopicTitle_;
  std::string result_;
  int index_ = 0;
  TDataList saved_;
  std::vector<std::string> linkSuffixes_;
  int openFormats_ = 0;
  int openItems_ = 0;
  int entityDepth_ = 0;
  bool rawHtml_ = false;
  bool headingTitle_ = false;
  std::string lastText_;

  // The open inline elements the walk has seen (span, strong, em), with
  // whether each opened a font run, so that each closing tag closes what its
  // own element opened.
  struct TOpen {
    std::string Name;
    bool Format;
    bool Entity;
  };
  std::vector<TOpen> inline_;

  // The element last read.
  std::string kind_, rawParams_, class_, id_, style_, width_, height_;
  TParamLines params_;
};

// ---------------------------------------------------------------- moves

bool TMarkupWalk::SkipTags(int n) {
  int i = index_;
  for (int found = 0; found < n;) {
    ++i;
    if (i >= Count()) return false;  // too few tags: the walk stays
    if (At(i).IsTag()) ++found;
  }
  index_ = i;
  return true;
}

bool TMarkupWalk::NextTag() { return SkipTags(1); }

bool TMarkupWalk::SkipToClosing(std::string_view name, std::string_view kind) {
  for (int i = index_; i < Count(); ++i) {
    if (!At(i).IsTag() || !SameAscii(parser_.RawName(At(i)), name)) continue;
    ReadElement(i);
    if (kind_ == kind) {
      index_ = i;
      return true;
    }
  }
  return false;
}

// The tag that closes the element opened at `open` (nested elements of the
// same name counted); -1 when none.
int TMarkupWalk::MatchingClose(int open, std::string_view name) const {
  const std::string closing = "/" + std::string(name);
  int depth = 0;
  for (int i = open; i < Count(); ++i) {
    if (!At(i).IsTag()) continue;
    const std::string_view raw = parser_.RawName(At(i));
    if (SameAscii(raw, name)) {
      ++depth;
    } else if (SameAscii(raw, closing) && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// The first tag of that name after `from`; -1 when none.
int TMarkupWalk::FindTag(int from, std::string_view name) const {
  for (int i = from + 1; i < Count(); ++i)
    if (At(i).IsTag() && SameAscii(parser_.RawName(At(i)), name)) return i;
  return -1;
}

// ---------------------------------------------------------------- the element

void TMarkupWalk::ReadElement(int i) {
  kind_.clear();
  rawParams_.clear();
  class_.clear();
  id_.clear();
  style_.clear();
  width_.clear();
  height_.clear();
  // Every element brings its own parameters: none when it has no marker.
  params_.Lines.clear();
  bool hasMarker = false;
  const std::string marker = Attribute(i, "vr", &hasMarker);
  if (hasMarker) {
    std::string value = DecodeMarkupArgumentInline(marker);
    value = ReplaceAll(ReplaceAll(value, "%lt;", "<"), "%gt;", ">");
    const std::size_t colon = value.find(':');
    kind_ = value.substr(0, colon);
    if (colon != npos) rawParams_ = value.substr(colon + 1);
    params_.Split(rawParams_);
  }
  class_ = Attribute(i, "class");
  id_ = Attribute(i, "id");
  style_ = Attribute(i, "style");
  width_ = Attribute(i, "width");
  height_ = Attribute(i, "height");
}

std::string TMarkupWalk::PopBlock() {
  std::string text;
  if (!saved_.Pop(text, params_.Lines)) {
    // An end marker without its start: nothing was saved, so nothing is put back.
    qWarning("HtmlToMarkup: end of a block without its start");
  }
  return text;
}

// ---------------------------------------------------------------- the walk

std::string TMarkupWalk::Run() {
  result_.reserve(parser_.Text().size());
  for (index_ = 0; index_ < Count(); ++index_) {
    const THTMLItem& item = At(index_);
    if (item.Kind == THTMLItemKind::Text) {
      AppendText(result_, parser_.ItemText(item));
    } else if (item.Kind == THTMLItemKind::Comment) {
      result_ += "<!--";
      result_ += parser_.ItemText(item);
      result_ += "-->";
    } else if (std::string name = parser_.TagName(item); !name.empty() && name[0] == '<') {
      // A code typed into a text that reached here unescaped passes unchanged.
      result_ += '<';
      result_ += parser_.ItemText(item);
      result_ += '>';
    } else {
      // "<br/>": the name without the mark of an empty element.
      if (name.size() > 1 && name.back() == '/') name.pop_back();
      Tag(ClassifyTag(name));
    }
  }
  // The walk writes these codes in these letters: only then is there anything to replace.
  if (result_.find("<<WEB(</li>)>>") != std::string::npos) {
    ReplaceEveryNoCase(result_, "<<WEB(</li>)>>\r\n<<FNT(END)>>", "<<FNT(END)>><<WEB(</li>)>>\r\n");
    ReplaceEveryNoCase(result_, "<<WEB(</li>)>>\r\n<<WEB(</li>)>>", "<<WEB(</li>)>>");
  }
  if (result_.find("<<ALIGNE : ,Gauche>>") != std::string::npos) {
    ReplaceEveryNoCase(result_, "<<ALIGNE : ,Gauche>> <<\xB6>>", "");
    ReplaceEveryNoCase(result_, "<<ALIGNE : ,Gauche>><<\xB6>>", "");
  }
  return std::move(result_);
}

void TMarkupWalk::Tag(int number) {
  const THTMLItem& item = At(index_);
  switch (number) {
    case 0:
      // Inside raw HTML an unknown tag is the author's HTML: kept as written.
      if (rawHtml_) {
        result_ += '<';
        result_ += parser_.ItemText(item);
        result_ += '>';
      }
      return;
    case 1:
      Link();
      return;
    case 2:
      result_ += "\r\n";
      return;
    case 3:
      Division();
      return;
    case 4:
      if (WrittenRun(parser_.TagName(item))) return;
      result_ += "<<FNT(-,-,-,I:)>>";
      ++openFormats_;
      OpenInline(parser_.TagName(item), true);
      return;
    case 5:
      Heading();
      return;
    case 6:
      ReadElement(index_);
      if (kind_ == "rollover.spr") {
        result_ += "<<REF(rollover.spr:" + ParamsText() + ")>>";
      } else {
        result_ += Written(index_, ImageCode(index_));
      }
      return;
    case 7:
      result_ += "<<WEB(" + parser_.TagName(item) + ")>>";
      ++openItems_;
      return;
    case 8:
    case 10:
    case 17:
      ListTag(parser_.TagName(item));
      return;
    case 9:
      Paragraph();
      return;
    case 11:
      Span();
      return;
    case 12:
      if (WrittenRun("strong")) return;
      result_ += "<<FNT(-,-,-,G:)>>";
      ++openFormats_;
      OpenInline("strong", true);
      return;
    case 13:
      Table();
      return;
    case 14:
    case 28:
      return;
    case 15:
    case 16: {
      const std::string cls = Attribute(index_, "class");
      const std::string rel = Attribute(index_, "rel");
      result_ += Written(index_, (number == 15 ? "<<TD." : "<<TR.") + cls + ":" + rel + ">>");
      return;
    }
    case 18:
      result_ += "<<DIV(END)>>";
      params_.Lines.clear();
      return;
    case 19:
    case 25:
    case 26:
      CloseInline(parser_.TagName(item));
      return;
    case 20:
      ClosingHeading(parser_.TagName(item));
      return;
    case 21:
      if (openItems_ > 0) {
        result_ += "<<WEB(</li>)>>\r\n";
        --openItems_;
      }
      return;
    case 22:
    case 31:
      result_ += "<<WEB(" + parser_.TagName(item) + ")>>\r\n";
      return;
    case 23:
      result_ += "<<\xB6>>\r\n";
      return;
    case 24:
      result_ += "<<WEB(" + parser_.TagName(item) + ")>>";
      return;
    case 27:
      result_ += "<</TABLE>>";
      return;
    case 29:
      result_ += "<</TD>>";
      return;
    case 30:
      result_ += "<</TR>>";
      return;
    case 32:
      CloseLink();
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- links

void TMarkupWalk::Link() {
  ReadElement(index_);
  if (kind_ == "icb") {
    result_ += "<<ICB(" + ReplaceAll(Attribute(index_, "name"), "_", " ") + ")>>";
    SkipToClosing("/a", "");
    return;
  }
  const std::string linkClass = class_;
  const std::string cls = params_.Value("class");
  const std::string window = params_.Value("win");
  std::string macro = params_.Value("macro");
  const bool title = isTopicTitle_ ? isTopicTitle_(macro) : !ToolboxProject().TopicName(macro).empty();
  if (!macro.empty() && title) macro = "JI(qchPath,`" + macro + "')";
  std::string suffix = "^" + window + "\xA8" + cls;
  if (suffix == "^\xA8") suffix.clear();
  const bool macroLink = linkClass == "vr-link";
  if (IsTag(index_ + 1) && ClassifyTag(NameAt(index_ + 1)) == 6) {
    const std::string link = params_.Value("link");
    NextTag();
    ReadElement(index_);
    const std::string image = ImageCode(index_);
    result_ += macroLink ? "<<MCR(" + macro + ":" + image + suffix + ")>>"
                         : "<<MCR(EF(" + link + "):" + image + suffix + ")>>";
    SkipToClosing("/a", "");
    return;
  }
  std::string link = params_.Value("link");
  if (IsText(index_ + 1)) lastText_ = TextAt(index_ + 1);
  if (link.empty()) link = lastText_;
  linkSuffixes_.push_back(suffix);
  result_ += macroLink ? "<<MCR(" + macro + ":" : "<<MCR(EF(" + link + "):";
}

void TMarkupWalk::CloseLink() {
  if (linkSuffixes_.empty()) return;
  result_ += linkSuffixes_.back() + ")>>";
  linkSuffixes_.pop_back();
}

// ---------------------------------------------------------------- divisions

void TMarkupWalk::Division() {
  ReadElement(index_);
  if (id_ == "WYSIWYG-CONTENAIR-VR") return;
  if (class_ == "vr-pdf-no-break" || class_ == "vr-pdf-ok-break" || class_ == "vr-pdf-page-break") {
    result_ += class_ == "vr-pdf-no-break" ? "<<PDF(breakoff)>>"
               : class_ == "vr-pdf-ok-break" ? "<<PDF(breakon)>>"
                                             : "<<PDF(break)>>";
    SkipTags(1);
    return;
  }
  if (class_ == "vr-champ") {
    result_ += MarkerText();
    SkipTags(3);
    return;
  }
  if (class_ == "vr-partage") {
    result_ += "<<" + MarkerText() + ">>";
    if (SkipToClosing("span", "end-partage")) SkipTags(2);
    return;
  }
  if (kind_ == "html") {
    rawHtml_ = true;
    result_ += "<<WEB($html:+)>>";
    return;
  }
  if (kind_ == "if") {
    result_ += "<<#IF(" + params_.Value("condi") + ")>>";
    SkipTags(2);
    return;
  }
  if (kind_ == "else") {
    result_ += "<<#ELSE>>";
    return;
  }
  if (kind_ == "expand.spr") {
    PushBlock();
    SkipTags(1);
    return;
  }
  if (kind_ == "varnel" || kind_ == "highlight-info.spr") {
    PushBlock();
    return;
  }
  if (kind_.find(".lst") != npos) {
    result_ += "<<REF(" + kind_ + ")>>";
    if (SkipToClosing("span", "liste")) SkipTags(2);
    return;
  }
  if (kind_ == "xpbutton.spr") {
    Button();
    return;
  }
  if (kind_.find(".spr") != npos) {
    result_ += "<<REF(" + kind_ + ":" + ParamsText() + ")>>";
    return;
  }
  if (kind_ == "div") {
    const std::string id = params_.Value("id");
    result_ += Written(index_, "<<DIV(" + (id.empty() ? std::string() : "#" + id + " ") + params_.Value("class") + ")>>");
    return;
  }
  if (class_ == "vr-bloc-legende") {
    Figure();
    return;
  }
  result_ += "<<WEB(<div" + (id_.empty() ? std::string() : " id=\"" + id_ + "\"") +
             (class_.empty() ? std::string() : " class=\"" + class_ + "\"") + ">)>>";
}

void TMarkupWalk::Button() {
  if (IsText(index_ + 1)) params_.Set("caption", EncodeMarkupArgument(TextAt(index_ + 1)));
  SkipTags(1);
  result_ += "<<REF(" + kind_ + ":" + ParamsText() + ")>>";
}

// A picture with its caption: the pictures, then the caption's own division
// (which carries the component's marker), then the editing label. The
// caption is converted like any content and goes back under the parameter
// the editor HTML took it from.
void TMarkupWalk::Figure() {
  const int block = index_;
  int caption = -1;
  const int end = FindTag(index_, "/div");
  for (int i = index_ + 1; i < Count() && (end < 0 || i < end); ++i) {
    if (!At(i).IsTag()) continue;
    ReadElement(i);
    if (class_ == "vr-legende") {
      caption = i;
      break;
    }
  }
  if (caption < 0) return;
  const std::string kind = kind_;
  if (kind != "fig.spr" && kind != "thumbnailimage.spr") return;
  const int close = FindTag(caption, "/div");
  if (close < 0) return;
  const THTMLItem& open = At(caption);
  const std::size_t from = open.View.Start + open.View.Length + 1;
  const std::size_t to = At(close).View.Start - 1;
  const std::string inner = to > from ? parser_.Text().substr(from, to - from) : std::string();
  TParamLines params = params_;
  params.Set(kind == "fig.spr" ? "legende" : "titre", EncodeMarkupArgument(HtmlToMarkup(inner, isTopicTitle_)));
  // On to the end of the whole block, wherever the browser put its label.
  const int blockEnd = MatchingClose(block, "div");
  index_ = blockEnd >= 0 ? blockEnd : close;
  result_ += "<<REF(" + kind + ":" + params.Joined() + ")>>";
}

// ---------------------------------------------------------------- spans

void TMarkupWalk::Span() {
  ReadElement(index_);
  if (kind_ == "if") {
    result_ += "<<#END>>";
    SkipTags(2);
    return;
  }
  if (kind_ == "else") {
    SkipTags(2);
    return;
  }
  if (kind_ == "expand-contenu") {
    std::string content = result_;
    std::string saved = PopBlock();
    params_.Set("contenu", EncodeMarkupArgument(content));
    result_ = saved + "<<REF(expand.spr:" + ParamsText() + ")>>";
    SkipTags(5);
    return;
  }
  if (kind_ == "expand-titre") {
    std::string title = result_;
    std::string saved = PopBlock();
    params_.Set("titre", EncodeMarkupArgument(title));
    saved_.Push(saved, params_.Lines);
    result_.clear();
    SkipTags(3);
    return;
  }
  if (kind_ == "varnel") {
    std::string content = result_;
    result_ = PopBlock() + content;
    SkipTags(2);
    return;
  }
  if (kind_ == "html") {
    result_ += "<<WEB($html:-)>>";
    rawHtml_ = false;
    SkipTags(2);
    return;
  }
  if (kind_ == "web") {
    PushBlock();
    return;
  }
  if (kind_ == "web-end") {
    std::string content = result_;
    result_ = PopBlock() + "<<WEB(" + content + ")>>";
    SkipTags(2);
    return;
  }
  if (kind_ == "info") {
    std::string content = result_;
    std::string saved = PopBlock();
    TParamLines kept;
    for (const char* name : {"type", "showNum"}) {
      if (params_.IndexOf(name) >= 0) kept.Set(name, params_.Value(name));
    }
    kept.Set("texte", EncodeMarkupArgument(content));
    params_ = kept;
    result_ = saved + "<<REF(highlight-info.spr:" + ParamsText() + ")>>";
    SkipToClosing("/DIV", "");
    return;
  }
  if (id_ == "vr-entity") {
    if (IsText(index_ + 1)) {
      result_ += "<<&" + kind_ + ">>";
      ++index_;
    }
    ++entityDepth_;
    inline_.push_back({"span", false, true});
    return;
  }
  if (class_ == "vr-true-space") {
    result_ += ' ';
    SkipToClosing("/SPAN", "");
    return;
  }
  if (class_ == "vr-composant-edit") {
    SkipTags(3);
    return;
  }
  if (class_ == "vr-champ") {
    result_ += MarkerText();
    SkipTags(3);
    return;
  }
  if (class_ == "vr-note") {
    result_ += "<<$" + kind_ + ">>";
    if (SkipTags(3) && IsText(index_ + 1)) {
      // The no-break space the editor puts after a note to hold the caret.
      const std::string_view after = parser_.ItemText(At(index_ + 1));
      std::size_t drop = after.starts_with('\xA0') ? 1 : after.starts_with("&nbsp;") ? 6 : 0;
      if (drop > 0) {
        ++index_;
        AppendText(result_, after.substr(drop));
      }
    }
    return;
  }
  if (class_ == "vr-balise") {
    result_ += "<<" + MarkerText() + ">>";
    if (SkipToClosing("span", "balise")) SkipTags(2);
    return;
  }
  if (kind_.find(".spr") != npos && kind_ != "xpbutton.spr") {
    for (std::string& line : params_.Lines) {
      const std::size_t eq = line.find('=');
      if (eq != npos) line = line.substr(0, eq + 1) + EncodeMarkupArgument(line.substr(eq + 1));
    }
    result_ += "<<REF(" + kind_ + ":" + ParamsText() + ")>>";
    if (SkipToClosing("span", "spr")) SkipTags(4);
    return;
  }
  if (kind_ == "xpbutton.spr") {
    Button();
    return;
  }
  if (class_ == "vr-composant") {
    std::string arguments = rawParams_;
    std::replace(arguments.begin(), arguments.end(), kPairSeparator, ',');
    result_ += "<<REF(" + kind_ + (arguments.empty() ? std::string() : ":" + arguments) + ")>>";
    if (SkipToClosing("span", "spr")) SkipTags(4);
    return;
  }
  if (WrittenRun("span")) return;
  if (!class_.empty()) {
    result_ += "<<FNT(" + class_ + ".-,-,-,-:)>>";
    ++openFormats_;
    OpenInline("span", true);
    return;
  }
  OpenInline("span", false);
}

// An element that shows its code in part keeps the code as written and the
// page's reading of it: while the element reads the same, the code comes
// back as written.
// HTML pasted from elsewhere may bring such attributes too: only one code of
// the element's own kind is taken from them.
std::string TMarkupWalk::Written(int i, const std::string& rebuilt) const {
  bool found = false;
  const std::string shown = Attribute(i, "data-vrshown", &found);
  if (!found || shown != rebuilt) return rebuilt;
  const std::string written = Attribute(i, "data-vrcode");
  // A code's kind as the elements show it: a 256-colour picture is a
  // picture, a box a division, and the old spellings of the table codes are
  // table codes.
  const auto kind = [](const std::string& code) {
    static const std::pair<const char*, const char*> kSameKind[] = {
        {"<<256(", "<<BMP"}, {"<<BKG(", "<<DIV"}, {"<<TABLEAU:", "<<TABLE"}, {"<<DEBUT LIGNE", "<<TR"},
        {"<<DEBUT CELLULE", "<<TD"}};
    for (const auto& [prefix, same] : kSameKind)
      if (code.starts_with(prefix)) return std::string(same);
    return code.substr(0, code.find_first_of("(.:> ", 2));
  };
  if (!written.starts_with("<<") || written.find("<<", 2) != npos || written.find(">>") != written.size() - 2 ||
      kind(written) != kind(rebuilt))
    return rebuilt;
  return written;
}

// A text of a code kept in an attribute that cannot end the code or open another.
bool OneCodeText(const std::string& text) { return text.find_first_of("<>)") == npos; }

// A font run that sets more than the page shows carries its code as written
// on its first element, and its other elements are marked as its parts: the
// code comes back whole (with the class the element has now), once.
bool TMarkupWalk::WrittenRun(const std::string& name) {
  bool found = false;
  std::string written = Attribute(index_, "data-vrfnt", &found);
  if (!found || !OneCodeText(written)) return false;
  if (written.empty()) {
    OpenInline(name, false);
    return true;
  }
  const std::size_t dot = written.find('.');
  const std::size_t comma = written.find(',');
  if (name == "span" && dot != npos && dot < comma) {
    const std::string cls = Attribute(index_, "class");
    written = (cls.empty() ? std::string() : cls + ".") + written.substr(dot + 1);
  }
  result_ += "<<FNT(" + written + ")>>";
  ++openFormats_;
  OpenInline(name, true);
  return true;
}

void TMarkupWalk::CloseInline(const std::string& name) {
  if (!inline_.empty() && "/" + inline_.back().Name == name) {
    const TOpen open = inline_.back();
    inline_.pop_back();
    if (open.Entity && entityDepth_ > 0) --entityDepth_;
    if (open.Format && openFormats_ > 0) {
      result_ += "<<FNT(END)>>";
      --openFormats_;
    }
    return;
  }
  // A closing tag the walk did not see open: as many runs closed as were opened.
  if (openFormats_ > 0 && entityDepth_ == 0) {
    result_ += "<<FNT(END)>>";
    --openFormats_;
  }
  if (name == "/span" && entityDepth_ > 0) --entityDepth_;
}

// ---------------------------------------------------------------- headings, lists, paragraphs

void TMarkupWalk::Heading() {
  ReadElement(index_);
  bool textFollows = false;
  for (int i = index_ + 1; i < Count() && !textFollows; ++i) textFollows = At(i).IsText();
  if (!textFollows) return;
  if (!kind_.empty()) {
    headingTitle_ = true;
    PushBlock();
  } else {
    // The topic swallows the break after a heading code: written, it keeps
    // the breaks the author put after the heading.
    result_ += "<<WEB(" + NameAt(index_) + ")>>\r\n";
  }
}

void TMarkupWalk::ClosingHeading(const std::string& name) {
  if (headingTitle_) {
    std::string title = result_;
    std::string saved = PopBlock();
    params_.Set("titre", EncodeMarkupArgument(title));
    result_ = saved + "<<REF(title.spr:" + ParamsText() + ")>>";
    headingTitle_ = false;
    return;
  }
  result_ += "<<WEB(" + name + ")>>\r\n";
}

void TMarkupWalk::ListTag(const std::string& name) {
  ReadElement(index_);
  std::string cls = class_;
  if (cls.empty()) cls = Trim(params_.Value("class"));
  std::string id = id_;
  if (id.empty()) id = Trim(params_.Value("id"));
  result_ += "<<WEB(" + name + (id.empty() ? std::string() : " id=\"" + id + "\"") +
             (cls.empty() ? std::string() : " class=\"" + cls + "\"") + ")>>";
  // As after a heading: the topic swallows the break after a list's start.
  if (name == "ul" || name == "ol") result_ += "\r\n";
}

void TMarkupWalk::Paragraph() {
  ReadElement(index_);
  const std::string cls = class_.substr(0, class_.find(' '));
  const char* word = cls == "p-center"    ? "Centr\xE9"
                     : cls == "p-right"   ? "Droite"
                     : cls == "p-justify" ? "Justifi\xE9"
                                          : "Gauche";
  const std::string paragraphClass = Trim(params_.Value("class"));
  // The code as it was written comes back while the paragraph keeps the
  // class and alignment it had.
  bool found = false;
  const std::string written = Attribute(index_, "data-vralign", &found);
  if (found && written.starts_with("ALIGNE") && OneCodeText(written)) {
    std::string rest = written.substr(written.find(':') == npos ? written.size() : written.find(':') + 1);
    std::string writtenClass;
    if (const std::size_t comma = rest.find(','); comma != npos) {
      writtenClass = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
    const bool sameAlignment = word == std::string_view("Gauche")
                                   ? rest.find("Droite") == npos && rest.find("Centr\xE9") == npos &&
                                         rest.find("Justifi\xE9") == npos
                                   : rest.find(word) != npos;
    if (sameAlignment && Trim(writtenClass) == paragraphClass) {
      result_ += "<<" + written + ">>";
      return;
    }
  }
  result_ += "<<ALIGNE : " + paragraphClass + "," + word + ">>";
}

// ---------------------------------------------------------------- tables and pictures

void TMarkupWalk::Table() {
  ReadElement(index_);
  const int table = index_;
  const bool border = !Attribute(table, "border").empty();
  TParamLines params = params_;
  if (IsTag(index_ + 1) && NameAt(index_ + 1) == "caption") {
    ++index_;
    if (IsText(index_ + 1)) {
      ++index_;
      params.Set("titre", TextAt(index_));
    }
  }
  std::string code = "<<TABLE." + Attribute(table, "class") + ":";
  long long sum = 0;
  for (int n = 0;; ++n) {
    const std::string value = params.Value("w" + std::to_string(n));
    if (value.empty()) break;
    std::string digits;
    for (const char c : value)
      if (c != '\'') digits += c;
    sum += StrToIntZero(digits);
    code += std::to_string(sum) + ",";
  }
  code.back() = '!';
  if (border) code += "BORDER";
  code += ",Left,,";
  const std::string title = params.Value("titre");
  const std::string summary = params.Value("resume");
  if (!title.empty() || !summary.empty()) code += title + "=" + summary;
  code += "@Top,";
  if (params.Value("head") == "1") code += "1";
  result_ += Written(table, code + ">>");
}

std::string TMarkupWalk::ImageCode(int i) {
  std::string file = params_.Value("src");
  if (file.empty()) file = Attribute(i, "src");
  if (file.empty()) return std::string();
  const std::size_t slash = file.find('/') != npos ? file.rfind('/') : file.rfind('\\');
  if (slash != npos) file = file.substr(slash + 1);
  const std::string pos = params_.Value("pos");
  std::string placement = pos == "Droite" ? "D" : pos == "Gauche" ? "G" : "C";
  bool hasWidth = false, hasHeight = false;
  const std::string width = Attribute(i, "width", &hasWidth);
  const std::string height = Attribute(i, "height", &hasHeight);
  // A size set in the style wins over the attributes; a style that sets no
  // size (a float, a border) leaves the attributes' size alone.
  const std::string styleWidth = TextBetween(style_, "WIDTH: ", "px");
  const std::string styleHeight = TextBetween(style_, "HEIGHT: ", "px");
  if (!styleWidth.empty() || !styleHeight.empty()) {
    placement += "@" + styleWidth + "x" + styleHeight;
  } else if (hasWidth || hasHeight) {
    placement += "@" + width + (hasHeight ? "x" + height : std::string());
  }
  const std::string cls = params_.Value("class");
  if (!cls.empty()) placement += "." + cls;
  std::string code = "<<BMP(" + placement + "," + file + "," + params_.Value("align") + "," + params_.Value("alt") + "," +
                     params_.Value("ismap") + ",1,1)>>";
  std::erase(code, '"');
  const std::string macro = params_.Value("macro");
  if (macro.size() > 1) code = "<<MCR(" + macro + ":" + code + ")>>";
  return code;
}

}  // namespace

// ---------------------------------------------------------------- public

int ClassifyTag(std::string_view name) {
  if (name.empty()) return 0;
  if (name[0] != '/') {
    switch (name[0]) {
      case 'a': return 1;
      case 'b': return name == "br" ? 2 : 0;
      case 'd': return name == "div" ? 3 : 0;
      case 'e': return 4;
      case 'h': return 5;
      case 'i': return name == "img" ? 6 : 0;
      case 'l': return 7;
      case 'o': return 8;
      case 'p': return name == "p" ? 9 : 10;
      case 's': return name == "span" ? 11 : name == "strong" ? 12 : 0;
      case 't': return name == "table" ? 13 : name == "tbody" ? 14 : name == "td" ? 15 : name == "tr" ? 16 : 0;
      case 'u': return name == "ul" ? 17 : 0;
      default: return 0;
    }
  }
  if (name.size() < 2) return 0;
  switch (name[1]) {
    case 'a': return 32;
    case 'd': return name == "/div" ? 18 : 0;
    case 'e': return 19;
    case 'h': return 20;
    case 'l': return 21;
    case 'o': return 22;
    case 'p': return name == "/p" ? 23 : 24;
    case 's': return name == "/span" ? 25 : name == "/strong" ? 26 : 0;
    case 't': return name == "/table" ? 27 : name == "/tbody" ? 28 : name == "/td" ? 29 : name == "/tr" ? 30 : 0;
    case 'u': return name == "/ul" ? 31 : 0;
    default: return 0;
  }
}

void TDataList::Push(std::string text, std::vector<std::string> parameters) {
  items_.push_back(TDataItem{std::move(text), std::move(parameters)});
}

bool TDataList::Pop(std::string& text, std::vector<std::string>& parameters) {
  if (items_.empty()) {
    text.clear();
    parameters.clear();
    return false;
  }
  text = std::move(items_.back().Text);
  parameters = std::move(items_.back().Parameters);
  items_.pop_back();
  return true;
}

std::string HtmlToMarkup(std::string_view html, const TTopicTitleTest& isTopicTitle) {
  TMarkupWalk walk(html, isTopicTitle);
  return walk.Run();
}
