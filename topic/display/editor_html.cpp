// The visual editor's HTML of a topic. Every code becomes an element that
// carries a "vr-" class and, mostly, a "vr" attribute holding the code's kind
// and parameters, escaped as markup arguments; the editor's reverse
// conversion reads exactly these elements back, so their shapes are fixed.
// Plain text passes with only "<" and ">" escaped.
//
// Texts that come from the author and land in HTML content or in an
// attribute the reverse conversion does not decode (field texts, bookmark
// names, conditions, note names, component captions and classes) are escaped
// for HTML, so that no value can open or close an element.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/html/html_to_markup.h"
#include "platform/vcl/sysutils.h"
#include "script/engine/text_to_color.h"
#include "services/files/paths.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/html_routines.h"
#include "topic/display/object_params.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/table_model.h"
#include "topic/markup/topic_context.h"

namespace {

constexpr char kPairSeparator = '\x05';
// Conversions nest through links with codes in their text, component values
// and aliases; deeper than this the text is shown escaped.
constexpr int kMaxNesting = 24;
thread_local int nesting = 0;

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A "vr" value: the markup-argument escapes, and the ampersand as a
// reference, so that the browser's attribute reads back the value itself
// ("&amp;" in an argument would otherwise come back as "&").
std::string Encoded(std::string_view text) {
  std::string value = EncodeMarkupArgument(text);
  for (std::size_t at = value.find('&'); at != std::string::npos; at = value.find('&', at + 5))
    value.replace(at, 1, "&amp;");
  return value;
}

// "<" and ">" as references, nothing else: the escape of plain topic text.
void AppendAngles(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

// A link's text as the page shows it: "<" and ">" as references, but in the
// entity spans that the markup's character codes became. (Written as they
// are, they would open elements and the link would lose that text.)
std::string LinkTextHtml(std::string_view text) {
  constexpr std::string_view kEntity = "<SPAN id=vr-entity";
  constexpr std::string_view kEnd = "</SPAN>";
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t span = text.find(kEntity, pos);
    AppendAngles(out, text.substr(pos, (span == std::string_view::npos ? text.size() : span) - pos));
    if (span == std::string_view::npos) break;
    const std::size_t close = text.find(kEnd, span);
    const std::size_t end = close == std::string_view::npos ? text.size() : close + kEnd.size();
    out.append(text.substr(span, end - span));
    pos = end;
  }
  return out;
}

// Cuts `text` at the first `c`: returns what precedes it and leaves what
// follows; the whole text when there is none.
std::string CutFirst(std::string& text, char c) {
  const std::size_t at = text.find(c);
  std::string head = text.substr(0, at);
  text = at == std::string::npos ? std::string() : text.substr(at + 1);
  return head;
}

struct TNestingGuard {
  TNestingGuard() { ++nesting; }
  ~TNestingGuard() { --nesting; }
};

struct TPreviewGuard {
  explicit TPreviewGuard(TTopicContext& context) : context_(context) { context_.BeginPreview(); }
  ~TPreviewGuard() { context_.EndPreview(); }
  TTopicContext& context_;
};

// The "name=value" lines of a component's parameters (commas made breaks).
class TParamList {
 public:
  explicit TParamList(std::string_view parameters) {
    std::size_t pos = 0;
    while (pos <= parameters.size()) {
      std::size_t end = parameters.find(',', pos);
      if (end == std::string_view::npos) end = parameters.size();
      const std::string_view line = parameters.substr(pos, end - pos);
      const std::size_t eq = line.find('=');
      if (eq != std::string_view::npos) pairs_.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
      pos = end + 1;
    }
  }
  // The decoded value of a name (names compared without case), empty when absent.
  std::string Value(std::string_view name) const {
    for (const auto& [key, value] : pairs_)
      if (SameText(key, name)) return DecodeMarkupArgument(value);
    return {};
  }

 private:
  static bool SameText(std::string_view a, std::string_view b) { return LowerCase(a) == LowerCase(b); }
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace

class TEditorHtmlConverter {
 public:
  explicit TEditorHtmlConverter(TImageTopic& topic) : topic_(topic), context_(topic.Context()) {}

  std::string Convert(std::string_view markup);
  std::string Code(std::string_view code);

 private:
  void Walk(std::string_view markup);
  void Dispatch(int kind, const std::string& content, const std::string& argument, std::string& html);
  void FontRun(const std::string& argument, std::string& html);
  void RawTag(const std::string& argument, std::string& html);
  void Component(const std::string& argument, std::string& html);
  void Figure(const std::string& file, const std::string& value, const TParamList& params, std::string& html);
  void ParagraphStart(const std::string& content, std::string& html);
  void MacroLink(const std::string& argument, std::string& html);
  void Picture(const std::string& argument, std::string& html);
  void Box(const std::string& argument, std::string& html);
  void TableStart(const std::string& content, std::string& html);
  void TableEnd(std::string& html);
  void RowOrCell(const std::string& content, bool cell, std::string& html);
  void Marker(const std::string& content, std::string& html);
  void KeptCode(const std::string& content, std::string& html);
  void KeepWritten(const std::string& content, std::size_t start, std::string& html);
  std::string Preview(const std::string& markup) { return context_.TopicTextToPreviewHtml(markup); }
  std::string WebImage(const std::string& path, int& width, int& height) {
    return context_.GetWebImagePath(path, width, height);
  }
  std::string Converted(const std::string& markup) { return context_.ConvertMarkupForEditor(markup); }

  TImageTopic& topic_;
  TTopicContext& context_;
  std::string out_;

  // The walk.
  bool swallow_ = false;
  bool visible_ = true;
  bool inInclude_ = false;
  // An alignment code opened a paragraph that no paragraph end closed yet.
  bool paragraphOpen_ = false;
  std::string aliasName_;
  // Closing tags of open font runs, one entry per run.
  std::vector<std::string> closingTags_;
  // One entry per open "#IF": whether its "#ELSE" was met.
  std::vector<bool> ifBlocks_;

  // Tables.
  std::vector<std::string> tableClasses_;
  std::string tableClass_;
  std::string rowClass_;
  int table_ = -1;
  int row_ = -1;
  int column_ = -1;
};

// ---------------------------------------------------------------- the walk

std::string TEditorHtmlConverter::Convert(std::string_view markup) {
  if (nesting >= kMaxNesting) {
    std::string text;
    AppendAngles(text, markup.substr(0, MarkupLength(markup)));
    return text;
  }
  const TNestingGuard guard;
  topic_.Reset();
  topic_.text_ = std::string(markup);
  topic_.ResetParseState();
  context_.ResetCompileState();
  const TPreviewGuard preview(context_);
  aliasName_.clear();
  topic_.ErrorFlag = false;
  out_.clear();
  out_.reserve(markup.size() + markup.size() / 2);
  Walk(topic_.text_);
  return std::move(out_);
}

void TEditorHtmlConverter::Walk(std::string_view markup) {
  std::string_view text = markup.substr(0, MarkupLength(markup));
  // While an include is walked: the outer text, where it resumes, the name shown.
  std::string included;
  std::string_view outer;
  std::size_t resume = 0;
  std::string shownName;
  std::size_t pos = 0;
  while (true) {
    if (pos >= text.size()) {
      if (!inInclude_) break;
      out_ += "<span class=\"vr-composant-edit\" vr=\"";
      out_ += EscapeHtmlAttribute(MsgShare() + ":" + shownName);
      out_ += "\">";
      out_ += MsgModify();
      out_ += "</span><span class=\"vr-hide\" vr=\"end-partage\"></span></div>";
      inInclude_ = false;
      text = outer;
      pos = resume;
      continue;
    }
    const char c = text[pos];
    if (c == '\r') {
      if (swallow_) {
        swallow_ = false;
      } else {
        out_ += "<br>";
      }
      ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
      continue;
    }
    if (c == '<') {
      if (text.substr(pos, 4) == "<!--" && pos + 4 < text.size()) {
        out_ += "&lt;!--";
        pos += 4;
        continue;
      }
      const bool two = pos + 1 < text.size() && text[pos + 1] == '<';
      const bool three = two && pos + 2 < text.size() && text[pos + 2] == '<';
      if (!two || three) {
        out_ += "&lt;";
        ++pos;
        continue;
      }
      const std::size_t end = ReadCodeEnd(text, pos);
      const std::string_view codeText = text.substr(pos, end - pos);
      if (Holds(codeText, "ROJ(")) {
        // One level of include, and only where text is shown.
        if (inInclude_ || !visible_ || !topic_.HandleInclude(codeText, included)) {
          // An include whose file cannot be read shows nothing, but stays in
          // the topic: it is kept whole in a marker. (One inside an include
          // belongs to the included text, which the page does not give back.)
          if (!inInclude_) KeptCode(GetMarkupContent(codeText), out_);
          pos = end;
          continue;
        }
        const std::string argument = GetParenContent(GetMarkupContent(codeText));
        const std::size_t colon = argument.find(':');
        shownName = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
        std::erase(shownName, '$');
        out_ += "<div class=\"vr-partage\" CONTENTEDITABLE=\"false\" vr=\"";
        // The code as written: another code that holds "ROJ(" shows an
        // include too, and must come back as itself.
        out_ += Encoded(GetMarkupContent(codeText));
        out_ += "\">";
        outer = text;
        resume = end;
        text = std::string_view(included).substr(0, MarkupLength(included));
        pos = 0;
        inInclude_ = true;
        continue;
      }
      const std::string html = Code(codeText);
      out_ += html;
      pos = end;
      // The breaks between a table or row code and the next code of the
      // table are layout of the markup; HTML has no place for them there.
      if (html.starts_with("<table ") || html.starts_with("<tr")) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\r' || text[pos] == '\n')) ++pos;
      }
      continue;
    }
    if (c == '>') {
      out_ += "&gt;";
      ++pos;
      continue;
    }
    if (c == '[' && pos + 2 < text.size() && text[pos + 1] == '#') {
      std::size_t close = text.find(']', pos);
      close = close == std::string_view::npos ? text.size() : close + 1;
      const std::string_view field = text.substr(pos, close - pos);
      const std::string attribute = EscapeHtmlAttribute(field);
      out_ += "<span class=\"vr-champ\" vr=\"";
      out_ += attribute;
      out_ += "\"><SPAN vr=\"";
      out_ += attribute;
      out_ += "\">";
      out_ += EscapeHtmlAttribute(context_.SubstituteFields(field));
      out_ += "</SPAN></span>";
      pos = close;
      continue;
    }
    // A run of ordinary characters ("[" not opening a field included).
    std::size_t end = pos + 1;
    while (end < text.size()) {
      const char d = text[end];
      if (d == '\r' || d == '<' || d == '>' || d == '[') break;
      ++end;
    }
    swallow_ = false;
    if (visible_) out_.append(text.substr(pos, end - pos));
    pos = end;
  }
}

// ---------------------------------------------------------------- one code

std::string TEditorHtmlConverter::Code(std::string_view code) {
  swallow_ = false;
  const std::string content = GetMarkupContent(code);
  const std::string argument = GetParenContent(content);
  const int kind = GetMarkupCode(content, [this](std::string_view name) { return !context_.GetAliasMarkup(name).empty(); });
  std::string html;
  try {
    Dispatch(kind, content, argument, html);
  } catch (const std::exception&) {
    context_.AddTopicError(content);
    topic_.ErrorFlag = true;
  }
  return html;
}

void TEditorHtmlConverter::Dispatch(int kind, const std::string& content, const std::string& argument,
                                    std::string& html) {
  switch (kind) {
    case mk::FNT:
      FontRun(argument, html);
      return;
    case mk::BMP:
    case mk::P256: {
      const std::size_t start = html.size();
      Picture(argument, html);
      KeepWritten(content, start, html);
      return;
    }
    case mk::Alias: {
      if (!visible_ || context_.PlainTextMode() || nesting >= kMaxNesting) return;
      const TNestingGuard guard;
      const std::string name = Trim(content);
      const std::string saved = aliasName_;
      aliasName_ = name;
      html += Code(context_.GetAliasMarkup(name));
      aliasName_ = saved;
      return;
    }
    case mk::REF:
      Component(argument, html);
      return;
    case mk::MCR:
      MacroLink(argument, html);
      return;
    case mk::WEB:
      RawTag(argument, html);
      return;
    case mk::TableStart: {
      const std::size_t start = html.size();
      TableStart(content, html);
      KeepWritten(content, start, html);
      return;
    }
    case mk::TableEnd:
      TableEnd(html);
      return;
    case mk::CellStart: {
      const std::size_t start = html.size();
      RowOrCell(content, true, html);
      KeepWritten(content, start, html);
      return;
    }
    case mk::CellEnd:
      html += "</td>";
      return;
    case mk::RowStart: {
      const std::size_t start = html.size();
      RowOrCell(content, false, html);
      KeepWritten(content, start, html);
      return;
    }
    case mk::RowEnd:
      html += "</tr>";
      swallow_ = true;
      return;
    case mk::Align:
      ParagraphStart(content, html);
      return;
    case mk::ParagraphEnd:
      if (paragraphOpen_) {
        html += "</p>";
        paragraphOpen_ = false;
      } else {
        // The end of a paragraph that no alignment code opened: a browser
        // would make an empty paragraph of a lone "</p>" and lose the code.
        // It is marked, and shown as the break it makes.
        html += "<span class=\"vr-balise\" CONTENTEDITABLE=\"false\" style=\"background-image:url()\" vr=\"\xB6\">"
                "<span vr=\"balise\"></span></span><br>";
      }
      swallow_ = true;
      return;
    case mk::If:
      html += "<div class=\"vr-if\" vr=\"";
      html += Encoded("if:condi=" + argument);
      html += "\"><div vr=\"condi\" class=\"vr-if-condition\">";
      html += EscapeHtmlAttribute(argument);
      html += "</div>";
      ifBlocks_.push_back(false);
      return;
    case mk::Else:
      html += "<div class=\"vr-else\" vr=\"else\">";
      if (!ifBlocks_.empty()) ifBlocks_.back() = true;
      return;
    case mk::EndIf: {
      // Each "#END" closes the "#ELSE" of its own block only, so nested
      // blocks stay balanced.
      const bool hadElse = !ifBlocks_.empty() && ifBlocks_.back();
      if (!ifBlocks_.empty()) ifBlocks_.pop_back();
      if (hadElse) html += MakeEndMarkerSpan("else") + "</div>";
      html += MakeEndMarkerSpan("if") + "</div>";
      return;
    }
    case mk::ICB: {
      std::string name = argument;
      std::replace(name.begin(), name.end(), ' ', '_');
      html += "<a class=\"vr-signet-link\" name=\"";
      html += EscapeHtmlAttribute(name);
      html += "\" vr=\"icb:\"></a>";
      return;
    }
    case mk::Division: {
      const std::size_t start = html.size();
      Box(argument, html);
      if (argument != "END") KeepWritten(content, start, html);
      return;
    }
    case mk::PDF:
      if (argument != "break" && argument != "breakon" && argument != "breakoff") {
        KeptCode(content, html);
      } else if (argument == "break") {
        html += "<div class=\"vr-pdf-page-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">PAGE Break</div>";
      } else if (argument == "breakon") {
        html += "<div class=\"vr-pdf-ok-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break ON</div>";
      } else if (argument == "breakoff") {
        html += "<div class=\"vr-pdf-no-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break OFF</div>";
      }
      return;
    case mk::Entity: {
      const std::string number = content.substr(content.find('&') + 1);
      html += "<SPAN id=vr-entity vr=\"";
      html += EscapeHtmlAttribute(number);
      html += "\">&#";
      html += std::to_string(StrToIntZero(number));
      html += ";</SPAN>";
      return;
    }
    case mk::NoteReference: {
      const std::string name = EscapeHtmlAttribute(content.substr(1));
      html += "<SPAN class=\"vr-note\" vr=\"" + name + "\"><SPAN vr=\"" + name + "\">" + name + "</SPAN></SPAN>\xA0";
      return;
    }
    case mk::GBL:
      context_.SetGlobalBlockFlag(false);
      KeptCode(content, html);
      return;
    case mk::NotKnown:
      // A code left open at the end of the text is not one to keep whole.
      if (!content.starts_with("<<")) KeptCode(content, html);
      return;
    case mk::ObjectDispatch:
    case mk::ROJ:
      return;
    default:
      Marker(content, html);
      return;
  }
}

// ---------------------------------------------------------------- font runs and raw tags

void TEditorHtmlConverter::FontRun(const std::string& argument, std::string& html) {
  if (argument == "END") {
    if (!closingTags_.empty()) {
      html += closingTags_.back();
      closingTags_.pop_back();
    }
    return;
  }
  std::string rest = argument;
  const bool hasText = rest.find(':') != std::string::npos;
  std::string format = CutFirst(rest, ':');
  const std::string text = rest;
  // The run's code as written, but its text: the page shows only its class,
  // bold and italic, so a run that sets more keeps its code in the first
  // element it opens (the others of the run are marked as its parts).
  const std::string written = hasText ? format + ":" : format;
  std::string cls;
  if (format.find('.') != std::string::npos) cls = CutFirst(format, '.');
  std::string closing;
  const std::size_t start = html.size();
  const bool bold = format.find('G') != std::string::npos;
  const bool italic = format.find('I') != std::string::npos;
  const int shown = (cls.empty() ? 0 : 1) + (bold ? 1 : 0) + (italic ? 1 : 0);
  const bool shownWhole =
      shown == 1 && (cls.empty() ? format == (bold ? "-,-,-,G" : "-,-,-,I") : format == "-,-,-,-");
  std::string runAttribute;
  if (!shownWhole) runAttribute = " data-vrfnt=\"" + EscapeHtmlAttribute(written) + "\"";
  const auto part = [&runAttribute] {
    std::string a = runAttribute;
    if (!runAttribute.empty()) runAttribute = " data-vrfnt=\"\"";
    return a;
  };
  if (!cls.empty()) {
    html += "<span class=\"" + EscapeHtmlAttribute(cls) + "\"" + part() + ">";
    closing = "</span>";
  }
  if (bold) {
    html += "<STRONG" + part() + ">";
    closing.insert(0, "</strong>");
  }
  if (italic) {
    html += "<EM" + part() + ">";
    closing.insert(0, "</em>");
  }
  // An empty text after the colon opens a run, as the topic reads it.
  if (hasText && !text.empty()) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t brk = text.find("\r\n", pos);
      AppendAngles(html, std::string_view(text).substr(pos, brk == std::string::npos ? std::string::npos : brk - pos));
      if (brk == std::string::npos) break;
      html += "<br>";
      pos = brk + 2;
    }
    html += closing;
    return;
  }
  if (html.size() == start) {
    html += "<span" + part() + ">";
    closing = "</span>";
  }
  closingTags_.push_back(closing);
}

void TEditorHtmlConverter::RawTag(const std::string& argument, std::string& html) {
  const std::string& a = argument;
  const std::string l = LowerCase(a);
  // The topic swallows the line break after a heading and a list; the editor
  // also after the end of a list item, which its reverse conversion writes
  // with a break. Any other raw tag keeps the break that follows it.
  std::string bare;
  for (const char c : l)
    if (c != '<' && c != '>') bare += c;
  bare = Trim(bare);
  swallow_ = MatchesWildcard("h[123456]", bare) || MatchesWildcard("/h[123456]", bare) || bare == "ul" ||
             bare == "ol" || bare == "/ul" || bare == "/ol" || bare.starts_with("ul ") || bare.starts_with("ol ") ||
             bare == "/li";
  if (a == "$html:+") {
    html += "<div class=\"vr-tag-html\" vr=\"html\">";
    return;
  }
  if (a == "$html:-") {
    html += MakeEndMarkerSpan("html") + "</div>";
    return;
  }
  if (l == "ul" || l == "ol" || l == "li" || Holds(l, "ul ") || Holds(l, "ol ") || l == "/ul" || l == "/ol" ||
      l == "div" || l == "/div" || l.starts_with("pre") || l == "/pre") {
    html += "<" + a + ">";
    return;
  }
  if (l == "</li>" || l == "<div>" || l == "</div>" || l.starts_with("<pre") || l == "</pre>" ||
      MatchesWildcard("<div *>", l)) {
    html += l;
    return;
  }
  if (MatchesWildcard("div *[!>]", l) || MatchesWildcard("h[123456]", l) || MatchesWildcard("/h[123456]", l)) {
    html += "<" + l + ">";
    return;
  }
  if (MatchesWildcard("<h[123456]>", l) || MatchesWildcard("</h[123456]>", l)) {
    html += l;
    return;
  }
  html += "<span class=\"vr-web\" vr=\"web\">";
  AppendAngles(html, a);
  html += "<span vr=\"web-end\"></span></span>";
}

// ---------------------------------------------------------------- components

void TEditorHtmlConverter::Component(const std::string& argument, std::string& html) {
  std::string path, parameters;
  context_.FindScriptFile(argument, path, parameters);
  // The file as written names the component when it was not found.
  std::string named = path;
  if (named.empty()) {
    named = argument.substr(0, argument.find(':'));
    parameters = argument.find(':') == std::string::npos ? std::string() : argument.substr(argument.find(':') + 1);
  }
  const std::string file = LowerCase(ExtractFileName(named));
  std::string value = file + ":" + parameters;
  std::replace(value.begin() + static_cast<std::ptrdiff_t>(file.size()), value.end(), ',', kPairSeparator);
  const TParamList params(parameters);
  const std::string modify = MsgModify();

  if (Holds(file, ".lst")) {
    html += "<div class=\"vr-liste\" CONTENTEDITABLE=\"false\" vr=\"" + Encoded(file) + "\">";
    html += Preview("<<REF(" + file + ")>>");
    html += "<span vr=\"liste\" class=\"vr-composant-edit\">" + modify + "</span></div>";
    return;
  }
  if (path.empty() || !context_.FileExists(path)) {
    // Shown as its code, and marked so that the editor gives the code back
    // (text that looks like a code stays text).
    html += "<span class=\"vr-balise\" CONTENTEDITABLE=\"false\" style=\"background-image:url()\" vr=\"" +
            Encoded("REF(" + argument + ")") + "\">&lt;&lt;REF(" + EscapeHtmlAttribute(argument) +
            ")&gt;&gt;<span vr=\"balise\"></span></span>";
    return;
  }
  if (file == "fig.spr" || file == "thumbnailimage.spr") {
    Figure(file, value, params, html);
    return;
  }
  if (file == "expand.spr") {
    html += "<div class=\"vr-bloc-expand\" vr=\"" + Encoded(value) +
            "\" CONTENTEDITABLE=\"false\"><div CONTENTEDITABLE=\"true\" class=\"vr-titre-expand\" vr=\"expand.spr:\">";
    html += Converted(params.Value("titre"));
    html += MakeEndMarkerSpan("expand-titre");
    html += "</div><div class=\"vr-contenu-expand\" CONTENTEDITABLE=\"true\" vr=\"expand.spr:\">";
    html += Converted(params.Value("contenu"));
    html += MakeEndMarkerSpan("expand-contenu");
    html += "</div><span CONTENTEDITABLE=\"false\" class=\"vr-composant-edit\">" + modify + "</span></div>";
    return;
  }
  if (file == "rollover.spr") {
    int width = 0, height = 0;
    const std::string image = WebImage(context_.ResolvePicture(params.Value("img1")), width, height);
    html += "<img class=\"vr-rollover\" src=\"" + EscapeHtmlAttribute(image) + "\" vr=\"" + Encoded(value) + "\"/>";
    return;
  }
  if (file == "xpbutton.spr") {
    int width = StrToIntZero(params.Value("width"));
    int height = StrToIntZero(params.Value("height"));
    if (width < 24) width = 32;
    if (height < 24) height = 32;
    std::string colorText = params.Value("color");
    if (colorText.empty()) colorText = "$DECEB5";
    std::string fontText = params.Value("fontcolor");
    if (fontText.empty()) fontText = "$0";
    // A parameter that is no colour shows black, as an empty one does.
    auto colourOf = [](const std::string& t) {
      try {
        return TextToColor(t);
      } catch (const EConvertError&) {
        return TColor(clBlack);
      }
    };
    const TColor color = colourOf(colorText);
    html += "<span width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
            "\" class=\"vr-button\" style=\"padding:2px;background-color:#" + ColorToHtmlHex(color) + ";color:=#" +
            ColorToHtmlHex(colourOf(fontText)) + ";border=1px solid #" + ColorToHtmlHex(DarkenColor(color)) +
            "\" vr=\"" + Encoded(value) + "\">";
    html += EscapeHtmlAttribute(params.Value("caption"));
    html += "</span>";
    return;
  }
  if (file == "highlight-info.spr") {
    html += "<div class=\"info-" + EscapeHtmlAttribute(params.Value("type")) + "\" vr=\"" + Encoded(value) + "\">";
    html += Converted(params.Value("texte"));
    html += MakeEndMarkerSpan("info") + "</div>";
    return;
  }
  if (file == "title.spr") {
    const std::string level = EscapeHtmlAttribute(params.Value("Niveau"));
    html += "<h" + level + " vr=\"" + Encoded(value) + "\" class=\"" + EscapeHtmlAttribute(params.Value("css")) + "\">";
    html += Converted(params.Value("Titre"));
    html += "</h" + level + ">";
    return;
  }
  const bool script = ExtractFileExt(file) == ".spr";
  int width = 0, height = 0;
  const std::string picture =
      script ? WebImage(ChangeFileExt(path, ".bmp"), width, height)
             : WorkFolder() + "SYSTEM.VRN/VISUAL-DESIGN/" + ChangeFileExt(file, ".png");
  // Another file is named as the topic names it, not where it was found.
  const std::string shown = script ? value : argument;
  html += "<span class=\"vr-composant\" CONTENTEDITABLE=\"false\" style=\"background-image:url(" +
          EscapeHtmlAttribute(picture) + ")\" vr=\"" + Encoded(shown) + "\">";
  html += Preview(script ? "<<REF(" + file + ":" + parameters + ")>>" : "<<REF(" + path + ")>>");
  html += "<span vr=\"spr\" class=\"vr-composant-name\">" + EscapeHtmlAttribute(ChangeFileExt(file, "")) +
          "</span><span class=\"vr-composant-edit\">" + modify + "</span></span>";
}

void TEditorHtmlConverter::Figure(const std::string& file, const std::string& value, const TParamList& params,
                                  std::string& html) {
  const std::string captionKey = file == "fig.spr" ? "legende" : "titre";
  const int zoom = StrToIntZero(params.Value("zoom"));
  std::string pictures;
  auto addPicture = [&](const std::string& name) {
    int width = 0, height = 0;
    const std::string web = WebImage(context_.ResolvePicture(name), width, height);
    if (zoom >= 1 && zoom <= 100) {
      width = width * zoom / 100;
      height = height * zoom / 100;
    }
    if (web.empty()) return;
    pictures += "<img width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                "\" class=\"vr-img-legende\" src=\"" + EscapeHtmlAttribute(web) + "\" vr=\"ignore\"/>";
  };
  addPicture(params.Value("img"));
  for (int n = 1;; ++n) {
    const std::string name = params.Value("img" + std::to_string(n));
    if (name.empty()) break;
    addPicture(name);
  }
  html += "<div class=\"vr-bloc-legende\" CONTENTEDITABLE=\"false\" vr=\"ignore\">" + pictures;
  html += "<div CONTENTEDITABLE=\"true\" class=\"vr-legende\" vr=\"" + Encoded(value) + "\">";
  html += Converted(params.Value(captionKey));
  html += "</div><span CONTENTEDITABLE=\"false\" class=\"vr-composant-edit\" vr=\"legende\">" + MsgModify() +
          "</span></div>";
}

// ---------------------------------------------------------------- paragraphs and links

void TEditorHtmlConverter::ParagraphStart(const std::string& content, std::string& html) {
  paragraphOpen_ = true;
  std::string rest = content;
  CutFirst(rest, ':');
  std::string cls;
  if (rest.find(',') != std::string::npos) cls = CutFirst(rest, ',');
  const std::string& word = rest;
  html += "<p";
  const char* shown = "Gauche";
  if (Holds(word, "Droite")) {
    html += " class=\"p-right";
    shown = "Droite";
  } else if (Holds(word, "Centr\xE9")) {
    html += " class=\"p-center";
    shown = "Centr\xE9";
  } else if (Holds(word, "Justifi\xE9")) {
    html += " class=\"p-justify";
    shown = "Justifi\xE9";
  } else {
    html += " class=\"p-left";
  }
  if (!cls.empty()) html += " " + EscapeHtmlAttribute(cls);
  html += "\"";
  if (!cls.empty()) html += " vr=\"p:" + Encoded("class=" + Trim(cls)) + "\"";
  // The code as written, when the page's reading would spell it otherwise.
  if (content != "ALIGNE : " + Trim(cls) + "," + shown)
    html += " data-vralign=\"" + EscapeHtmlAttribute(content) + "\"";
  html += ">";
  swallow_ = true;
}

void TEditorHtmlConverter::MacroLink(const std::string& rawArgument, std::string& html) {
  const std::string argument = EntityMarkupToEditorHtml(rawArgument);
  const bool nested = Holds(argument, "<<") && Holds(argument, ">>");
  std::string target, text;
  if (!nested) {
    const std::size_t colon = argument.rfind(':');
    target = argument.substr(0, colon);
    if (colon != std::string::npos) text = argument.substr(colon + 1);
  } else {
    const std::size_t cut = Holds(argument, "%<<") ? argument.find('%') : argument.find('<');
    text = argument.substr(cut);
    const std::string before = argument.substr(0, cut);
    target = before.substr(0, before.rfind(':'));
  }
  if (Holds(target, ":<")) {
    const std::size_t colon = target.find(':');
    text = target.substr(colon + 1) + text;
    target.resize(colon);
  }
  if (target.starts_with("JI(qchPath,`")) {
    target.erase(0, 12);
    target.resize(target.size() >= 2 ? target.size() - 2 : 0);
  }
  std::string cls, window;
  auto cutWindow = [&] {
    const std::size_t caret = text.find('^');
    if (caret == std::string::npos) return;
    window = text.substr(caret + 1);
    text.resize(caret);
  };
  if (!Holds(text, "%") && !Holds(text, "<<") && Holds(text, "\xA8")) {
    const std::size_t mark = text.find('\xA8');
    if (mark + 1 < text.size()) cls = text.substr(mark + 1);
    text.resize(mark);
    cutWindow();
  }
  if (Holds(text, "^")) cutWindow();
  if (Holds(text, "%")) {
    text = Trim(text);
    if (text.starts_with('%')) text.erase(0, 1);
  }
  const std::string attributes = std::string(1, kPairSeparator) + "class=" + cls + kPairSeparator + "win=" + window;
  if (nested) {
    TImageTopic fresh(&context_, &topic_.Measurer());
    html += "<a class=\"vr-link\" vr=\"mcr:" + Encoded("macro=" + target + attributes) + "\">";
    html += fresh.ToEditorHtml(text);
    html += "</a>";
    return;
  }
  if (const std::size_t percent = text.find('%'); percent != std::string::npos) text.erase(0, percent + 1);
  text = SubstituteFieldsForEditor(LinkTextHtml(text));
  if (const std::size_t ef = target.find("EF("); ef != std::string::npos) {
    const std::size_t length = target.size() >= 4 ? target.size() - 4 : 0;
    target = target.substr(ef + 3, length);
    html += "<a class=\"vr-www-link\" vr=\"wmcr:" + Encoded("link=" + target + attributes) + "\">" + text + "</a>";
    return;
  }
  html += "<a class=\"vr-link\" vr=\"mcr:" + Encoded("macro=" + target + attributes) + "\">" + text + "</a>";
}

// ---------------------------------------------------------------- pictures and boxes

void TEditorHtmlConverter::Picture(const std::string& argument, std::string& html) {
  const TPictureParams p = DecodePictureParams(argument, context_);
  std::string position = p.Position;
  std::string cls, size;
  if (const std::size_t dot = position.rfind('.'); dot != std::string::npos) {
    cls = position.substr(dot + 1);
    position.resize(dot);
  }
  if (const std::size_t at = position.rfind('@'); at != std::string::npos) {
    std::string dims = position.substr(at + 1);
    position.resize(at);
    // Unquoted as the editor expects them, so written as numbers only.
    const std::string width = CutFirst(dims, 'x');
    size = "WIDTH=" + std::to_string(StrToIntZero(width)) + " HEIGHT=" + std::to_string(StrToIntZero(dims)) + " ";
  }
  const char letter = position.empty() ? 'C' : position[0];
  const std::string word = letter == 'C' ? "Texte" : letter == 'D' ? "Droite" : "Gauche";
  // The decoder gives a found file in capitals; a web page on a file system
  // that tells case needs the name as written, so it is resolved here.
  const std::vector<std::string> fields = SplitArguments(argument);
  std::string named = fields.size() > 1 ? fields[1] : std::string();
  if (fields.size() == 2) named = named.substr(0, named.find(')'));
  named = TrimText(named);
  const std::string file = Holds(named, ":") ? named : context_.ResolvePicture(named);
  const std::string list = "img:alt=" + p.AltText + kPairSeparator + "class=" + cls + kPairSeparator + "pos=" + word +
                           kPairSeparator + "align=" + p.Alignment + kPairSeparator + "ismap=" + p.MapFlag +
                           kPairSeparator + "macro=" + kPairSeparator + "src=" + ExtractFileName(file);
  // An absolute path brings its own first slash.
  const std::string url = file.starts_with('/') ? file.substr(1) : file;
  html += "<img " + size + "src=\"file:///" + EscapeHtmlAttribute(url) + "\" vr=\"" +
          Encoded(list) + "\"/>";
}

void TEditorHtmlConverter::Box(const std::string& argument, std::string& html) {
  if (argument == "END") {
    html += "</div>";
    return;
  }
  std::string cls = DecodeDivParams(argument, context_).Class;
  if (const std::size_t semicolon = cls.find(';'); semicolon != std::string::npos) {
    cls.erase(0, semicolon + 1);
  }
  // The blanks between the attributes separate the marker's parameters; the
  // blanks between class names stay in the class.
  std::string attributes = ReplaceAll(BuildIdClassAttributes(cls), "\" ", std::string("\"") + kPairSeparator);
  if (!attributes.empty() && attributes[0] == ' ') attributes[0] = kPairSeparator;
  std::erase(attributes, '"');
  html += "<div class=\"vr-div\" vr=\"" + Encoded("div:" + attributes) + "\">";
}

// ---------------------------------------------------------------- tables

void TEditorHtmlConverter::TableStart(const std::string& content, std::string& html) {
  auto table = std::make_unique<TTableau>(content, &context_);
  tableClasses_.push_back(tableClass_);
  tableClass_.clear();
  if (content.starts_with("TABLE.") && Holds(content, ":")) tableClass_ = table->GetClass();
  std::string caption = Trim(table->GetCaption());
  const std::size_t eq = caption.find('=');
  const std::string summary = eq == std::string::npos ? std::string() : caption.substr(eq + 1);
  if (eq != std::string::npos) caption.resize(eq);
  std::string value = "table:";
  for (int i = 0; i < table->GetColumnCount(); ++i)
    value += "w" + std::to_string(i) + "=" + std::to_string(table->GetColumnWidth(i)) + kPairSeparator;
  value += "resume=" + summary + kPairSeparator;
  if (table->GetHeaderRow()) value += "head=1";
  html += "<table";
  if (!tableClass_.empty()) html += " class=\"" + EscapeHtmlAttribute(tableClass_) + "\"";
  if (table->GetBorder()) html += " border=\"1\"";
  html += " vr=\"" + Encoded(value) + "\">";
  if (!caption.empty()) html += "<caption>" + EscapeHtmlAttribute(caption) + "</caption>";
  html += "<tbody>";
  // The table joins the topic's list; the one it lies in is remembered.
  table->Parent = table_ >= 0 ? topic_.tables_[table_].get() : nullptr;
  table->ParentRow = row_;
  table->ParentColumn = column_;
  table->Index = static_cast<int>(topic_.tables_.size());
  table_ = table->Index;
  topic_.tables_.push_back(std::move(table));
  row_ = -1;
  column_ = -1;
}

void TEditorHtmlConverter::TableEnd(std::string& html) {
  if (tableClasses_.empty()) {
    tableClass_.clear();
  } else {
    tableClass_ = tableClasses_.back();
    tableClasses_.pop_back();
  }
  if (table_ >= 0) {
    TTableau& table = *topic_.tables_[table_];
    table.RowCount = row_ + 1;
    if (table.Parent != nullptr) {
      table_ = table.Parent->Index;
      row_ = table.ParentRow;
      column_ = table.ParentColumn;
    } else {
      table_ = row_ = column_ = -1;
    }
  }
  html += "</tbody></table>";
}

void TEditorHtmlConverter::RowOrCell(const std::string& content, bool cell, std::string& html) {
  const std::string prefix = cell ? "TD." : "TR.";
  if (cell) {
    ++column_;
  } else {
    swallow_ = true;
    column_ = -1;
    ++row_;
  }
  std::string cls, rest;
  const std::size_t colon = content.find(':');
  if (content.starts_with(prefix) && colon != std::string::npos) {
    cls = content.substr(3, colon - 3);
    rest = content.substr(colon + 1);
    if (!cell) rowClass_ = cls;
  } else if (content.starts_with(prefix)) {
    rest = content.substr(3);
  } else if (colon != std::string::npos) {
    rest = content.substr(colon + 1);
  }
  html += cell ? "<td" : "<tr";
  if (!cls.empty()) html += " class=\"" + EscapeHtmlAttribute(cls) + "\"";
  if (!rest.empty()) html += " rel=\"" + EscapeHtmlAttribute(rest) + "\"";
  if (cell && table_ >= 0 && column_ < topic_.tables_[table_]->GetColumnCount())
    html += " width=\"" + std::to_string(topic_.tables_[table_]->GetColumnWidth(column_)) + "\"";
  html += ">";
}

// ---------------------------------------------------------------- markers

void TEditorHtmlConverter::Marker(const std::string& content, std::string& html) {
  html += "<span class=\"vr-balise\" CONTENTEDITABLE=\"false\" style=\"background-image:url()\" vr=\"" +
          Encoded(content) + "\">";
  if (content != "DEBUT ZONE FIXE" && content != "FIN ZONE FIXE") html += Preview("<<" + content + ">>");
  html += "<span vr=\"balise\"></span></span>";
}

// A code the page cannot show: kept whole in a marker the author sees and
// may delete but not edit, so that it comes back as written.
void TEditorHtmlConverter::KeptCode(const std::string& content, std::string& html) {
  if (!visible_) return;
  html += "<span class=\"vr-balise\" CONTENTEDITABLE=\"false\" style=\"background-image:url()\" vr=\"" +
          Encoded(content) + "\"><span vr=\"balise\"></span></span>";
}

// The element written from `start` shows a code in part: when the page's
// reading of it would spell the code otherwise, the element keeps the code
// as written and that reading, and the code comes back as written while the
// element reads the same.
void TEditorHtmlConverter::KeepWritten(const std::string& content, std::size_t start, std::string& html) {
  if (start >= html.size() || html[start] != '<') return;
  const std::string code = "<<" + content + ">>";
  const std::string shown = HtmlToMarkup(std::string_view(html).substr(start));
  if (shown == code) return;
  // Into the element's opening tag (the attribute values it holds are escaped).
  std::size_t end = html.find('>', start);
  if (end == std::string::npos) return;
  if (html[end - 1] == '/') --end;
  html.insert(end, " data-vrcode=\"" + EscapeHtmlAttribute(code) + "\" data-vrshown=\"" +
                       EscapeHtmlAttribute(shown) + "\"");
}

// ---------------------------------------------------------------- the topic's entry points

std::string TImageTopic::ToEditorHtml(std::string_view markup) {
  TEditorHtmlConverter converter(*this);
  return converter.Convert(markup);
}

std::string TImageTopic::CodeToEditorHtml(std::string_view code) {
  TEditorHtmlConverter converter(*this);
  return converter.Code(code);
}
