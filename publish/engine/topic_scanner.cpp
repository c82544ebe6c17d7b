/*
 * Turns markup into the publication's HTML, RTF and plain-text outputs in one pass over the text.
 * TScanner copies runs of ordinary characters straight to every enabled output using a 256-entry
 * class table. It escapes special characters one at a time for each output, passes each "<<...>>"
 * code to InterpretMarkupCode and writes the result, and skips HTML comments whole. A ROJ code
 * inserts shared content: in topic mode the scan moves into cs_.Source and, at the end of the
 * included text, goes on after the code; in markup mode the content is spliced into the local
 * copy, nested at most kMaxInsertDepth deep. The public functions set up, or save and later
 * restore, the compile state's visibility, conditions, comment flag and output channels around one
 * scanner run, and close the tables the text left open.
 */
#include "publish/engine/topic_scanner.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/rtf_heading_styles.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/shared_content.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/field_codes.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

using u8 = unsigned char;
const char* const kCrLf = "\r\n";
// Written for an apostrophe inside a single-quoted JavaScript string: the string is closed, an
// escaped apostrophe in double quotes is appended, and the string is reopened.
constexpr std::string_view kJsApostrophe = "'+\"\\'\"+'";
// Nested shared content inserted by CompileMarkupText stops at this depth.
constexpr std::size_t kMaxInsertDepth = 8;

// Topic scans cs_.Source and expands includes through BeginSharedContent. Markup scans a copy that
// shared content is spliced into. Convert writes to a single string, picking RTF first, then HTML,
// then text.
enum class TScanMode { Topic, Markup, Convert };

// True when the text holds "ROJ(" (codes are short: a plain loop).
bool HoldsRoj(std::string_view text) {
  // Texts shorter than four characters never match, because the loop stops four characters short
  // of the end.
  for (std::size_t i = 0; i + 4 <= text.size(); ++i)
    if (text[i] == 'R' && text[i + 1] == 'O' && text[i + 2] == 'J' && text[i + 3] == '(') return true;
  return false;
}

// Between the first "<<" and the last ">>" (to the end when unclosed).
std::string_view MarkupBodyView(std::string_view code) {
  const std::size_t open = code.find("<<");
  if (open == std::string_view::npos) return code;
  const std::size_t close = code.rfind(">>");
  // For example, "<<ABC>>" gives open 0 and close 5, hence substr(2, 3) is "ABC". When the last
  // ">>" lies before the body starts, the body runs to the end.
  if (close == std::string_view::npos || close < open + 2) return code.substr(open + 2);
  return code.substr(open + 2, close - open - 2);
}

// The parameter of the ROJ code held in a code or an alias's markup.
std::string RojParameter(const std::string& code) {
  const std::size_t at = code.find("ROJ(");
  // The code starts at the last "<<" before "ROJ(". Without "ROJ(", or without any "<<" before it,
  // it starts at 0. It is then read to its end and its arguments are extracted.
  std::size_t start = at == std::string::npos ? 0 : code.rfind("<<", at);
  if (start == std::string::npos) start = 0;
  const std::size_t end = ReadCodeEnd(code, start);
  return MarkupCodeArguments(GetMarkupContent(code.substr(start, end - start)));
}

// Character classes of the fast path: 0 handled one by one, 1 written
// unchanged through the character writer, 2 written unchanged but not
// through it (it leaves the block-code flag and the cell count alone).
using TClassTable = std::array<u8, 256>;

// One scanner serves one run. Each output pointer is null when that output is off, so every write
// helper is a no-op for outputs that are switched off.
class TScanner {
 public:
  TScanner(TCompileState& cs, TScanMode mode, std::string* convertOut) : cs_(cs), mode_(mode) {
    const TPublishState& s = PublishState();
    if (mode == TScanMode::Convert) {
      // One output into the string, so that nothing is written twice.
      rtf_ = s.OutputRtf ? convertOut : nullptr;
      html_ = !s.OutputRtf && s.OutputHtml ? convertOut : nullptr;
      text_ = !s.OutputRtf && !s.OutputHtml && s.OutputText ? convertOut : nullptr;
      convert_ = convertOut;
    } else {
      html_ = s.OutputHtml ? cs.Html : nullptr;
      rtf_ = s.OutputRtf ? cs.Rtf : nullptr;
      text_ = s.OutputText ? cs.Text : nullptr;
    }
    // The Word variant of RTF only counts when RTF output is on as well.
    wordRtf_ = s.OutputRtf && s.OutputWord;
    preview_ = s.OutputHtml && PreviewActive();
    // The class table depends on which output pointers are set and on cs_.JsString, so it is built
    // after them.
    BuildClasses();
    Suppression();
  }

  // Scans `text` (cs_.Source in topic mode, which an include replaces).
  void Run(std::string* text);
  // Writes an interpreter result as the scanner does after a code.
  void WriteResult(const std::string& result);

 private:
  // Output needs the compile state to be visible (no false condition, no comment) and the Word
  // fixed zone not to be suppressed.
  bool Out() const { return cs_.Visible && !suppressed_; }
  // This is recomputed after each character and after each code, because codes can change the zone
  // flags it reads.
  void Suppression() { suppressed_ = wordRtf_ && cs_.WordSkipsFixedZone && FixedZoneFlag; }
  void BuildClasses();
  // Runs after each character step or run. Fragments and pending text are only meant for the code
  // that produced them, so they are cleared before the next step.
  void AfterChar() {
    if (cs_.EndOfZone) FixedZoneFlag = false;
    Suppression();
    if (!cs_.Fragments.empty()) cs_.Fragments.clear();
    if (!cs_.PendingText.empty()) cs_.PendingText.clear();
  }
  // Records that ordinary text was written: a line break after this is a real break again, and the
  // current cell counts as filled.
  void Writer() {
    cs_.BlockCode = false;
    cs_.CellContent = 1;
  }
  void Html(std::string_view s) {
    if (html_ != nullptr) html_->append(s);
  }
  void Rtf(std::string_view s) {
    if (rtf_ != nullptr) rtf_->append(s);
  }
  void Text(std::string_view s) {
    if (text_ != nullptr) text_->append(s);
  }
  // HTML in JavaScript-string mode: quotes and line breaks keep the string open.
  void HtmlInString(std::string_view s, bool keepLastApostrophe);
  void LineBreak();
  void Blank();
  void Special(char c);
  void HighChar(u8 c);
  // A field's value: every character escaped for its output.
  void Literal(std::string_view value);
  void Field(std::string_view field);
  void Code(std::string* text, std::size_t& pos, std::size_t& length);
  void SkipComment(const std::string& text, std::size_t& pos, std::size_t length);
  void RawTextBuffer();

  TCompileState& cs_;
  TScanMode mode_;
  std::string *html_ = nullptr, *rtf_ = nullptr, *text_ = nullptr, *convert_ = nullptr;
  bool wordRtf_ = false, preview_ = false, suppressed_ = false;
  bool prevBlank_ = false;
  bool inTag_ = false;  // inside an HTML tag of a text compiled by CompileMarkupText
  TClassTable classes_{};
  // Ends of the shared content inserted into a CompileMarkupText text.
  std::vector<std::size_t> inserted_;
};

void TScanner::BuildClasses() {
  for (int c = 0; c < 256; ++c) {
    u8 k = 1;
    // "-" matters only for "-->", and comments are skipped whole.
    if (c < 32 || c == ' ' || c == '&' || c == '\'' || c == '<' || c == '>' || c == '[') k = 0;
    if (c == '{' || c == '}') k = rtf_ != nullptr ? 0 : 1;
    if (c == '\\') k = rtf_ != nullptr || (html_ != nullptr && cs_.JsString) ? 0 : 1;
    if (c == '~' || c == 127) k = 2;
    if (c >= 128) {
      k = 2;
      if (rtf_ != nullptr) k = 0;
      if (html_ != nullptr && CharToHtml(static_cast<char>(c)) != std::string(1, static_cast<char>(c))) k = 0;
    }
    classes_[static_cast<std::size_t>(c)] = k;
  }
}

// A CR becomes a close-string, line-end, reopen sequence, and an LF is dropped. An apostrophe is
// escaped, except a final one when keepLastApostrophe is set. A backslash is doubled.
void TScanner::HtmlInString(std::string_view s, bool keepLastApostrophe) {
  if (html_ == nullptr) return;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\n') continue;
    if (c == '\r') {
      html_->append(InRawHtml ? "'+" : "<br />'+");
      html_->append(kCrLf);
      html_->push_back('\'');
    } else if (c == '\'' && !(keepLastApostrophe && i + 1 == s.size())) {
      html_->append(kJsApostrophe);
    } else if (c == '\\') {
      html_->append("\\\\");
    } else {
      html_->push_back(c);
    }
  }
}

void TScanner::LineBreak() {
  if (!Out()) return;
  // A table row or caption ended the text output's line already.
  if (!(cs_.BlockCode && cs_.TextLineEnded)) Text(kCrLf);
  cs_.TextLineEnded = false;
  // A line break right after a block code only clears the flag, so HTML and RTF get no extra break
  // there.
  if (cs_.BlockCode) {
    cs_.BlockCode = false;
  } else {
    if (html_ != nullptr) {
      if (cs_.JsString) {
        Html(InRawHtml ? "'+" : "<br />'+");
        Html(kCrLf);
        Html("'");
      } else if (InRawHtml || cs_.PreDepth > 0) {
        Html(kCrLf);
      } else if (cs_.ClearingBreak) {
        Html("<br style=\"clear:both\" />");
        Html(kCrLf);
        cs_.ClearingBreak = false;
      } else {
        Html("<br />");
        Html(kCrLf);
      }
    }
    Rtf("\\par");
    Rtf(kCrLf);
    // In Word RTF, each line break closes at most one heading opened by a "[#+]" field.
    if (wordRtf_ && cs_.OpenHeadings > 0) {
      Rtf(" \\pard\\plain");
      Rtf(kCrLf);
      --cs_.OpenHeadings;
    }
  }
  cs_.FrameOutput = false;
}

// In HTML, consecutive blanks collapse to the first one unless inside raw HTML or pre. RTF and
// text get every blank.
void TScanner::Blank() {
  if (!Out()) {
    // A hidden blank still counts as the previous blank, so a visible blank right after it is
    // dropped from HTML.
    prevBlank_ = true;
    return;
  }
  if (InRawHtml || cs_.PreDepth > 0 || !prevBlank_) Html(" ");
  Rtf(" ");
  Text(" ");
  Writer();
  prevBlank_ = true;
}

void TScanner::HighChar(u8 c) {
  if (!Out()) return;
  const char ch = static_cast<char>(c);
  if (rtf_ != nullptr) {
    // For example, character 233 gives 233 >> 4 = 14 and 233 & 15 = 9, hence "\'e9".
    static const char hex[] = "0123456789abcdef";
    if (c == 149) rtf_->append("\\par");
    rtf_->append("\\'");
    rtf_->push_back(hex[c >> 4]);
    rtf_->push_back(hex[c & 15]);
  }
  Html(CharToHtml(ch));
  Text(std::string_view(&ch, 1));
}

// Escapes one character for each output, and keeps inTag_ up to date so that line ends inside a
// tag of markup text reach HTML as written.
void TScanner::Special(char c) {
  if (!Out()) return;
  switch (c) {
    case '\t':
      Html("\t");
      Text("\t");
      Rtf("\\tab ");
      return;
    case '&':
      // Raw pass-through text is an included page's own HTML, so its entities are passed on
      // unchanged.
      Html(InRawHtml || cs_.RawPassThrough ? "&" : "&amp;");
      Rtf("&");
      Text("&");
      if (InRawHtml) Writer();
      return;
    case '\'':
      if (html_ != nullptr) {
        // Outside a JavaScript string the apostrophe is plain. In markup mode it becomes a
        // character reference, and otherwise the string-splitting sequence.
        if (!cs_.JsString) Html("'");
        else if (mode_ == TScanMode::Markup) Html("&#39;");
        else Html(kJsApostrophe);
      }
      Rtf("'");
      Text("'");
      return;
    case '<':
      if (mode_ == TScanMode::Markup && html_ != nullptr) inTag_ = true;
      Html(InRawHtml || cs_.RawPassThrough ? "<" : "&lt;");
      Rtf("<");
      Text("<");
      return;
    case '>':
      inTag_ = false;
      Html(InRawHtml || cs_.RawPassThrough ? ">" : "&gt;");
      Rtf(">");
      Text(">");
      return;
    case '{':
    case '}':
      Html(std::string_view(&c, 1));
      Text(std::string_view(&c, 1));
      // RTF treats braces as group delimiters, so they are written as hex escapes.
      Rtf(c == '{' ? "\\'7b" : "\\'7d");
      return;
    case '\\':
      Html(cs_.JsString ? "\\\\" : "\\");
      Text("\\");
      Rtf("\\'5c");
      Writer();
      return;
    default:
      // "-" and other characters of the character writer.
      Html(std::string_view(&c, 1));
      Rtf(std::string_view(&c, 1));
      Text(std::string_view(&c, 1));
      Writer();
      return;
  }
}

void TScanner::Literal(std::string_view value) {
  // An empty or hidden value writes nothing and leaves the block-code flag and the cell count
  // alone.
  if (!Out() || value.empty()) return;
  if (html_ != nullptr) {
    const std::string escaped = EscapeHtmlText(value);
    if (cs_.JsString) HtmlInString(escaped, false);
    else Html(escaped);
  }
  Rtf(EscapeRtfText(value));
  Text(value);
  Writer();
}

void TScanner::Field(std::string_view field) {
  if (!Out()) return;
  TTopicContext& context = DefaultTopicContext();
  // The editor preview wraps the substituted value in spans that carry the field code, so the
  // preview can find the field again.
  if (preview_ && html_ != nullptr) {
    const std::string attribute = EscapeHtmlAttribute(field);
    Html("<span class=\"vr-champ\" vr=\"");
    Html(attribute);
    Html("\"><SPAN vr=\"");
    Html(attribute);
    Html("\">");
    Html(EscapeHtmlText(context.SubstituteFields(field)));
    Html("</SPAN></span>");
    Writer();
    return;
  }
  // The Word heading style for the topic's level minus 2 is opened here and counted, and LineBreak
  // closes it.
  if (field == "[#+]" && wordRtf_ && !cs_.WordSkipsFixedZone) {
    Rtf(GetRtfHeadingStyle(cs_.Topic.Level - 2));
    ++cs_.OpenHeadings;
  }
  Literal(context.SubstituteFields(field));
}

// Writes each line of cs_.RawText followed by a line end in every output: CRLF in text, "\line" in
// RTF, and "<br />" in HTML unless raw.
void TScanner::RawTextBuffer() {
  const bool raw = cs_.RawPassThrough || InRawHtml;
  for (const std::string& line : cs_.RawText) {
    for (char ch : line) {
      const u8 c = static_cast<u8>(ch);
      if (html_ != nullptr) {
        // Pass-through text reaches HTML unescaped; otherwise each character goes through
        // CharToHtml.
        if (cs_.RawPassThrough) html_->push_back(ch);
        else Html(CharToHtml(ch));
      }
      if (rtf_ != nullptr) {
        if (c == '{' || c == '}' || c == '\\' || c >= 128) Rtf(EscapeRtfText(std::string_view(&ch, 1)));
        else rtf_->push_back(ch);
      }
      Text(std::string_view(&ch, 1));
    }
    Text(kCrLf);
    if (rtf_ != nullptr) {
      Rtf("\\line");
      Rtf(kCrLf);
    }
    if (html_ != nullptr) {
      if (!raw) Html("<br />");
      Html(kCrLf);
    }
  }
}

void TScanner::WriteResult(const std::string& result) {
  // A hidden or empty result also leaves any pending RTF break and pending text for later.
  if (result.empty() || !Out()) return;
  if (cs_.PendingRtfBreak) {
    // The pending break is cleared in every case, but a "\par" is written only inside a table.
    if (cs_.InTable) Rtf("\\par");
    cs_.PendingRtfBreak = false;
  }
  if (!cs_.PendingText.empty()) {
    Text(cs_.PendingText);
    cs_.PendingText.clear();
  }
  // "#" asks for cs_.Fragments. Each line goes to RTF when RTF is on, otherwise to HTML.
  if (result == "#") {
    for (const std::string& line : cs_.Fragments) {
      if (rtf_ != nullptr) Rtf(line);
      else if (cs_.JsString) HtmlInString(line, false);
      else Html(line);
    }
    return;
  }
  if (result == "$") {
    RawTextBuffer();
    return;
  }
  // This paragraph reset goes to the convert string in convert mode, otherwise to RTF only.
  if (result == "\\par\\pard") {
    if (convert_ != nullptr) {
      convert_->append(result);
      convert_->append(kCrLf);
    } else if (rtf_ != nullptr) {
      Rtf(result);
      Rtf(kCrLf);
    }
    return;
  }
  // Any other result goes to a single output: RTF when it is on, otherwise HTML.
  if (rtf_ != nullptr) Rtf(result);
  else if (cs_.JsString) HtmlInString(result, true);
  else Html(result);
}

void TScanner::SkipComment(const std::string& text, std::size_t& pos, std::size_t length) {
  // Nothing of a comment is published, codes included; a code is read whole,
  // so a "-->" inside it does not end the comment.
  while (pos < length) {
    // Both searches cover the whole text, but only hits before `length` count.
    const std::size_t end = text.find("-->", pos);
    const std::size_t code = text.find("<<", pos);
    if (code < end && code < length) {
      // A code found before the next "-->" is skipped whole. For "<<<", one character is skipped,
      // so the next pass finds the code that starts at the second "<".
      pos = code + 2 < length && text[code + 2] == '<' ? code + 1 : ReadCodeEnd(std::string_view(text).substr(0, length), code);
      continue;
    }
    // Without a "-->" before `length`, the rest is consumed and InComment stays set.
    if (end == std::string::npos || end >= length) {
      pos = length;
      return;
    }
    pos = end + 3;
    CloseHtmlComment(cs_);
    return;
  }
}

// Reads one code and moves pos past it. It then either expands a ROJ include or interprets the
// code and writes the result.
void TScanner::Code(std::string* text, std::size_t& pos, std::size_t& length) {
  const std::size_t start = pos;
  const std::size_t end = ReadCodeEnd(std::string_view(*text).substr(0, length), start);
  // A view: nothing changes the text while its code is interpreted.
  const std::string_view code = std::string_view(*text).substr(start, end - start);
  pos = end;
  const bool holdsRoj = HoldsRoj(code);
  std::string alias;
  // Only a name (no argument list) can be an alias; entities, notes, closers
  // and conditions are read as such whatever the alias list holds.
  if ((mode_ == TScanMode::Topic || mode_ == TScanMode::Markup) && !(code.size() > 5 && code[5] == '(')) {
    const std::string_view body = MarkupBodyView(code);
    const char first = body.empty() ? '\0' : body[0];
    if (first != '&' && first != '$' && first != '/' && first != '#' && body.find('(') == std::string_view::npos)
      alias = DefaultTopicContext().GetAliasMarkup(Trim(body));
  }
  const bool roj = holdsRoj || alias.find("ROJ(") != std::string::npos;
  // While an include is being scanned, a ROJ code is not expanded here; it falls through to the
  // interpreter like any other code.
  if (roj && mode_ == TScanMode::Topic && !cs_.Including) {
    // An include hidden by a condition or a comment includes nothing.
    if (!Out()) return;
    // When an alias's markup holds the ROJ code, the parameter is taken from that markup instead
    // of from the code.
    const std::string parameter = RojParameter(alias.find("ROJ(") != std::string::npos ? alias : std::string(code));
    // BeginSharedContent receives the position after the code, which is where the topic resumes.
    // When it succeeds, cs_.Source holds the included text and the scan restarts at 0.
    if (BeginSharedContent(cs_, parameter, pos)) {
      pos = 0;
      length = MarkupLength(cs_.Source);
    }
    return;
  }
  if (roj && mode_ == TScanMode::Markup && !cs_.Including) {
    if (!Out()) return;
    const std::string parameter = RojParameter(alias.find("ROJ(") != std::string::npos ? alias : std::string(code));
    // The insertions that hold this code (a code that ends one is in it).
    while (!inserted_.empty() && inserted_.back() < pos) inserted_.pop_back();
    // inserted_ holds the end position of each splice that is still open, so its size is the
    // nesting depth. With 8 splices still enclosing the code, the code fails and nothing is
    // inserted.
    if (inserted_.size() >= kMaxInsertDepth) {
      cs_.Failed = true;
      cs_.FailedCode = code;
      cs_.Failures.emplace_back(code);
      // The error quotes at most 200 characters of the code.
      DefaultTopicContext().AddTopicError(MsgCodeTooDeep() + std::string(code.substr(0, 200)));
      return;
    }
    const std::string shared = GetSharedContentText(parameter);
    if (shared.empty()) return;
    const std::string_view cut = std::string_view(shared).substr(0, MarkupLength(shared));
    // The content goes right after the code, so the scan continues into it. For example, a code
    // ending at 50 with 30 characters inserted adds 30 to the length and pushes 80, and an
    // enclosing end at 120 becomes 150.
    text->insert(pos, cut);
    length += cut.size();
    for (std::size_t& e : inserted_) e += cut.size();
    inserted_.push_back(pos + cut.size());
    return;
  }
  // An included page or menu passes its own text through as HTML, and that
  // text alone: what follows the code is the author's text again, escaped.
  const bool rawBefore = cs_.RawPassThrough;
  const std::string result = InterpretMarkupCode(cs_, code);
  // The interpreter may change the zone flags, so suppression is rechecked before the result is
  // written.
  Suppression();
  WriteResult(result);
  cs_.RawPassThrough = rawBefore;
}

void TScanner::Run(std::string* text) {
  std::size_t length = MarkupLength(*text);
  std::size_t pos = 0;
  // The outer loop exists so that topic mode can resume the topic after each included text.
  for (;;) {
    while (pos < length) {
      if (cs_.InComment) {
        SkipComment(*text, pos, length);
        AfterChar();
        continue;
      }
      // The pointer is fetched again on every step, because Code may splice into the text or
      // switch cs_.Source, and either can move the buffer.
      const char* src = text->data();
      const u8 c = static_cast<u8>(src[pos]);
      const u8 k = classes_[c];
      // A single space that is not after a blank and not followed by another space needs no
      // collapsing, so it can start a run.
      if (k != 0 || (c == ' ' && !prevBlank_ && (pos + 1 >= length || src[pos + 1] != ' '))) {
        // A run of characters written as they are.
        const std::size_t start = pos;
        bool writer = false;
        while (pos < length) {
          const u8 d = static_cast<u8>(src[pos]);
          u8 kd = classes_[d];
          if (kd == 0) {
            // A lone space keeps the run going, but a double space ends it so that Blank can
            // collapse it.
            if (d != ' ' || (pos + 1 < length && src[pos + 1] == ' ')) break;
            kd = 1;
          }
          writer |= kd == 1;
          ++pos;
        }
        if (Out()) {
          const std::string_view run(src + start, pos - start);
          Html(run);
          Rtf(run);
          Text(run);
          // Writer runs only if the run held a class-1 character, so a run of only class-2
          // characters leaves the block-code flag and the cell count alone.
          if (writer) Writer();
        }
        prevBlank_ = false;
        AfterChar();
        continue;
      }
      ++pos;
      switch (c) {
        case '\r':
          // CR is the line break. Inside a tag of markup text it is also copied into HTML, and
          // LineBreak then adds the usual break.
          if (inTag_ && html_ != nullptr && Out()) Html("\r");
          LineBreak();
          break;
        case '\n':
          if (inTag_ && html_ != nullptr && Out()) Html("\n");
          break;
        case ' ':
          Blank();
          AfterChar();
          continue;
        case '-':
          Special('-');
          break;
        case '<':
          // "<<" starts a code unless a third "<" follows. pos is moved back so that Code sees
          // both characters. For "<<<", the first "<" is written and the next one is examined
          // again.
          if (pos < length && src[pos] == '<' && !(pos + 1 < length && src[pos + 1] == '<')) {
            --pos;
            Code(text, pos, length);
            break;
          }
          // "<!--" writes nothing and hides what follows, which SkipComment consumes on the next
          // step.
          if (!InRawHtml && pos + 2 < length && src[pos] == '!' && src[pos + 1] == '-' && src[pos + 2] == '-') {
            pos += 3;
            OpenHtmlComment(cs_);
            break;
          }
          Special('<');
          break;
        case '[': {
          // A field runs from "[#" to the first "]". For "[#Title]" with pos just after "[", the
          // substring starts at pos - 1 and has length close + 2 - pos, which ends on the "]".
          const std::size_t close = pos < length && src[pos] == '#' ? text->find(']', pos + 1) : std::string::npos;
          if (close != std::string::npos && close < length) {
            const std::string field = text->substr(pos - 1, close + 2 - pos);
            pos = close + 1;
            Field(field);
          } else if (!InRawHtml && text->compare(pos, 3, "\xB0\xB0]") == 0 && html_ != nullptr && Out()) {
            // The topic's text never forms the Tidy entity marker of a page.
            Html("&#91;");
            Rtf("[");
            Text("[");
            Writer();
          } else {
            Special('[');
          }
          break;
        }
        default:
          if (c >= 128) HighChar(c);
          else if (c == '\t' || c == '&' || c == '\'' || c == '>' || c == '{' || c == '}' || c == '\\') Special(static_cast<char>(c));
          // Other control characters are not text.
          break;
      }
      // Every step other than a blank clears the previous-blank flag, hidden steps included.
      prevBlank_ = false;
      AfterChar();
    }
    // The end of an included text: the topic goes on after its ROJ code.
    if (mode_ == TScanMode::Topic && cs_.Including) {
      // EndSharedContent gives the position after the ROJ code, and scanning goes on in the
      // restored cs_.Source.
      pos = EndSharedContent(cs_);
      text = &cs_.Source;
      length = MarkupLength(*text);
      // Conditions that the included text left open are dropped. Visibility is set back on, as it
      // was when the code was expanded, since Out() required it.
      if (cs_.Conditions.size() > cs_.SavedConditions) cs_.Conditions.resize(cs_.SavedConditions);
      cs_.InComment = false;
      cs_.Visible = true;
      continue;
    }
    // Markup and convert scans return once the end of their text is reached.
    return;
  }
}

// Closes the tables opened since `depth` that the text left open.
void CloseTablesFrom(TCompileState& cs, TScanner& scanner, std::size_t depth) {
  if (cs.Tables.size() <= depth) return;
  DefaultTopicContext().AddTopicError(MsgTableLeftOpen());
  // Each pass closes the innermost table: its open cell first, then its open row, then the table
  // itself. The loop ends only as the table closer shrinks cs.Tables.
  while (cs.Tables.size() > depth) {
    const THyperTable& table = *cs.Tables.back();
    if (table.CellOpen) scanner.WriteResult(InterpretMarkupCode(cs, "<</TD>>"));
    if (table.RowOpen) scanner.WriteResult(InterpretMarkupCode(cs, "<</TR>>"));
    scanner.WriteResult(InterpretMarkupCode(cs, "<</TABLE>>"));
  }
}

// Every `what` replaced; the search skips ahead (a code-dense text holds a
// "<" every few characters, which a first-character search stops at).
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // When nothing matches, the text is left as it is without being copied. Matches are replaced
  // left to right and never overlap.
  const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end());
  auto at = std::search(text.begin(), text.end(), searcher);
  if (at == text.end()) return;
  std::string out;
  out.reserve(text.size());
  auto from = text.begin();
  while (at != text.end()) {
    out.append(from, at);
    out.append(with);
    from = at + static_cast<std::ptrdiff_t>(what.size());
    at = std::search(from, text.end(), searcher);
  }
  out.append(from, text.end());
  text.swap(out);
}

}  // namespace

void OpenHtmlComment(TCompileState& cs) {
  // An open comment ignores a second opener. The visibility from before the comment is pushed so
  // that closing restores it.
  if (cs.InComment) return;
  cs.Conditions.push_back(cs.Visible ? 1 : 0);
  cs.Visible = false;
  cs.InComment = true;
}

void CloseHtmlComment(TCompileState& cs) {
  if (!cs.InComment) return;
  cs.InComment = false;
  // With an empty stack, closing a comment makes the text visible.
  if (cs.Conditions.empty()) {
    cs.Visible = true;
  } else {
    cs.Visible = cs.Conditions.back() != 0;
    cs.Conditions.pop_back();
  }
}

void CompileTopicText(TCompileState& cs) {
  TActiveCompileState active(cs);
  cs.AlignedOpen = cs.ParagraphCodeSeen = cs.BlockCode = cs.InTable = false;
  FixedZoneFlag = false;
  cs.Visible = true;
  cs.InComment = false;
  cs.Conditions.clear();
  // This fixed pair of codes is replaced by a plain line break before the scan.
  ReplaceAll(cs.Source, "<<ALIGNE : ,Gauche>><<\xB6>>", "\r\n");
  // Only tables opened by this topic are closed at its end, not ones that were already open.
  const std::size_t tables = cs.Tables.size();
  TScanner scanner(cs, TScanMode::Topic, nullptr);
  scanner.Run(&cs.Source);
  // What the topic left open ends with it.
  cs.Conditions.clear();
  cs.InComment = false;
  cs.Visible = true;
  CloseTablesFrom(cs, scanner, tables);
  // Script outputs are reused within one topic only.
  ClearIncludeCache();
  if (cs.DebugMode || (VrProject() != nullptr && VrProject()->DebugMode)) {
    if (VrProject() != nullptr && VrProject()->Log) VrProject()->Log->EndTopic();
  }
}

void CompileTopicText() { CompileTopicText(ActiveCompileState()); }

void CompileMarkupText(TCompileState& cs, const std::string& text) {
  // An empty text writes nothing. A text that is not empty is scanned as a copy, because shared
  // content is spliced into it, and the current visibility still applies.
  if (text.empty()) return;
  TActiveCompileState active(cs);
  cs.ParagraphCodeSeen = cs.BlockCode = cs.InTable = false;
  std::string copy = text;
  TScanner scanner(cs, TScanMode::Markup, nullptr);
  scanner.Run(&copy);
}

void CompileMarkupText(const std::string& text) { CompileMarkupText(ActiveCompileState(), text); }

// Uses the active compile state but writes only to the returned string, in the one output chosen
// by priority.
std::string ConvertMarkupText(const std::string& text) {
  std::string out;
  if (text.empty()) return out;
  TCompileState& cs = ActiveCompileState();
  std::string copy = text;
  TScanner scanner(cs, TScanMode::Convert, &out);
  scanner.Run(&copy);
  return out;
}

// Returns an empty string when HTML output is off. The caller's visibility, conditions and comment
// flag are saved, and cs.Html is redirected to a local string until the end.
std::string MarkupToHtml(const std::string& markup) {
  if (!PublishState().OutputHtml) return {};
  TCompileState& cs = ActiveCompileState();
  const bool visible = cs.Visible;
  const std::vector<int> conditions = cs.Conditions;
  const bool inComment = cs.InComment;
  cs.Visible = true;
  cs.Conditions.clear();
  cs.InComment = false;
  std::string* page = cs.Html;
  std::string out;
  cs.Html = &out;
  const std::size_t tables = cs.Tables.size();
  {
    CompileMarkupText(cs, markup);
    cs.Conditions.clear();
    cs.InComment = false;
    cs.Visible = true;
    // The closer scanner is built while cs.Html still points at `out`, so the table closers land
    // in the result.
    TScanner closer(cs, TScanMode::Markup, nullptr);
    CloseTablesFrom(cs, closer, tables);
  }
  cs.Html = page;
  cs.Visible = visible;
  cs.Conditions = conditions;
  cs.InComment = inComment;
  return out;
}

std::string MarkupToPlainText(const std::string& markup) {
  // Requires HTML output to be on, because the restorer sets it back to true. Inside, HTML is
  // turned off and text on, and cs.Text is redirected to `out`.
  if (!PublishState().OutputHtml) return {};
  TCompileState& cs = ActiveCompileState();
  std::string out;
  struct TSwitch {
    TCompileState& cs;
    std::string* channel = cs.Text;
    bool wasText = PublishState().OutputText, visible = cs.Visible, inComment = cs.InComment;
    std::vector<int> conditions = cs.Conditions;
    // The destructor restores the outputs, channel, visibility, comment flag and conditions, even
    // when compiling throws.
    ~TSwitch() {
      PublishState().OutputHtml = true;
      PublishState().OutputText = wasText;
      cs.Text = channel;
      cs.Visible = visible;
      cs.InComment = inComment;
      cs.Conditions = conditions;
    }
  } restore{cs};
  cs.Text = &out;
  cs.Visible = true;
  cs.Conditions.clear();
  cs.InComment = false;
  PublishState().OutputHtml = false;
  PublishState().OutputText = true;
  CompileMarkupText(cs, markup);
  return out;
}
