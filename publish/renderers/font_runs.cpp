/*
 * Renders FNT font runs as RTF groups or HTML markup. RenderFontRun resolves a style reference,
 * splits the parameters from the run text at the first colon, lets a class supply its parameters,
 * and builds the RTF control words, adding faces and colours to the shared RTF tables. With a run
 * text it returns a closed run; without one it opens a run and pushes what will close it onto the
 * compile state (RTF font state and depth, or HTML closing tags and a span count), which must
 * later be popped in reverse order. LinkColourRequested is set elsewhere and consumed by the next
 * HTML run that reaches the colour step.
 */
#include "publish/renderers/font_runs.h"

#include <cstdio>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/rtf_heading_styles.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/html_routines.h"
#include "topic/markup/topic_context.h"

bool LinkColourRequested = false;

namespace {

// An empty field and "-" both mean the parameter is left as it is.
bool Given(const std::string& value) { return !value.empty() && value != "-"; }

// A colour parameter: "$" and a hexadecimal value, else a palette index.
bool ReadColour(const std::string& text, long& colour) {
  // Only the first characters need to parse: "$FF8000" gives 0xFF8000, and "$1A2B3C4D" is cut to
  // 0x2B3C4D by the 24-bit mask. A "$" with no hex digit after it, or text with no leading number,
  // is not a colour.
  const std::string t = Trim(text);
  if (!Given(t)) return false;
  if (t[0] == '$') {
    char* end = nullptr;
    const unsigned long v = std::strtoul(t.c_str() + 1, &end, 16);
    if (end == t.c_str() + 1) return false;
    colour = static_cast<long>(v & 0xFFFFFF);
    return true;
  }
  char* end = nullptr;
  const long index = std::strtol(t.c_str(), &end, 10);
  if (end == t.c_str()) return false;
  // The palette colour keeps only its low 24 bits, so any high byte the palette returns is
  // dropped.
  colour = static_cast<long>(static_cast<unsigned long>(DefaultTopicContext().PaletteIndexToColor(static_cast<int>(index))) &
                             0xFFFFFF);
  return true;
}

// "#RRGGBB" of a colour value (red in the low byte).
std::string HtmlColour(long colour) {
  // Eight bytes hold '#', six hex digits and the terminator. Example: 0x0080FF (red 0xFF, green
  // 0x80, blue 0x00) gives "#FF8000".
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  return buffer;
}

// Run text for RTF: the group delimiters and the backslash escaped, high
// characters as "\'hh", CR LF as "\par ".
std::string RtfRunText(const std::string& text) {
  // Only a CR LF pair becomes a paragraph mark; a lone CR or LF is copied as it is. Example: the
  // byte 0xE9 becomes "\'e9".
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\par ";
      ++i;
    } else if (c == '{' || c == '}' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 128) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// CR LF pairs are looked for in the already escaped text and become "<br />"; a lone CR or LF
// stays unchanged.
std::string HtmlRunText(const std::string& text) {
  std::string escaped = EscapeHtmlText(text);
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
      out += "<br />";
      ++i;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

// Every field is kept as raw text; Styles is stored upper-cased.
struct TFontParams {
  std::string Class, Face, Size, Colour, Styles;
};

}  // namespace

std::string RenderFontRun(TCompileState& state, const std::string& arguments) {
  TTopicContext& context = DefaultTopicContext();
  const TPublishState& ps = PublishState();
  const bool rtf = ps.OutputRtf;
  const bool word = ps.OutputRtf && ps.OutputWord;
  // 1. Style reference, parameters and run text.
  std::string code = arguments;
  // A resolved style reference replaces the whole argument; when nothing resolves, the argument is
  // used as given.
  if (const std::string expanded = context.ResolveStyleReference(code); !expanded.empty()) code = expanded;
  // The split is at the first colon, so "Arial,10:a:b" has the text "a:b". A colon with nothing
  // after it ("Arial,10:") still opens a run, because hasText also needs a non-empty text.
  const std::size_t colon = code.find(':');
  std::string params = colon == std::string::npos ? code : code.substr(0, colon);
  std::string runText = colon == std::string::npos ? std::string() : code.substr(colon + 1);
  const bool hasText = colon != std::string::npos && !runText.empty();

  // 2. A class gives its own font parameters.
  TFontParams p;
  // Gathers the RTF control words. A class's vertical-align value is added as a control word of
  // its own, so "sub" gives "\sub".
  std::string controls;
  if (const std::size_t dot = params.find('.'); dot != std::string::npos) {
    p.Class = Trim(params.substr(0, dot));
    const std::string afterClass = params.substr(dot + 1);
    params = afterClass;
    if (!p.Class.empty()) {
      const std::string fromClass = context.ClassesToFontParams(p.Class);
      const std::string align = context.GetPropertyValue(p.Class, "vertical-align");
      if (!align.empty()) controls += "\\" + align;
      // Class parameters replace the run's own completely. The only exception is a class face of
      // "-" with a face of its own given: then the own face is put in front. Example: class
      // "-,12,$FF,G" with own "Arial" gives "Arial,12,$FF,G".
      if (!fromClass.empty()) {
        const std::vector<std::string> own = SplitCodeFields(afterClass);
        params = fromClass;
        std::vector<std::string> cls = SplitCodeFields(fromClass);
        if (!cls.empty() && cls[0] == "-" && !own.empty() && Given(own[0])) {
          cls[0] = own[0];
          params = cls[0];
          for (std::size_t i = 1; i < cls.size(); ++i) params += "," + cls[i];
        }
      }
    }
  }
  // The fields are positional. A missing field is empty and is treated like "-".
  const std::vector<std::string> f = SplitCodeFields(params);
  p.Face = f.size() > 0 ? f[0] : std::string();
  p.Size = f.size() > 1 ? f[1] : std::string();
  p.Colour = f.size() > 2 ? f[2] : std::string();
  p.Styles = f.size() > 3 ? UpperCase(f[3]) : std::string();

  // 3. Face.
  if (Given(p.Face)) controls += "\\f" + IntToStr(RtfFontNumber(p.Face));
  // 4. Size; above 255 only the remainder is the size.
  int size = 0;
  if (Given(p.Size)) {
    // Example: "300" gives 300 % 256 = 44; "-300" gives -44, which is raised to 0. Text that is
    // not a number gives 0. RTF counts sizes in half-points, so 10 becomes "\fs20".
    size = StrToIntDef(p.Size, 0) % 256;
    if (size < 0) size = 0;
    if (size > 0) controls += "\\fs" + IntToStr(size * 2);
  }
  // 5. Colours.
  long foreground = 0;
  bool hasColour = false;
  if (Given(p.Colour)) {
    // The colour field is "fore&back". RtfColourNumber returns a list index, so 1 is added to get
    // the RTF colour number. A background writes both \cb and \highlight, and it is written even
    // when the foreground is missing or unreadable.
    const std::size_t amp = p.Colour.find('&');
    hasColour = ReadColour(p.Colour.substr(0, amp), foreground);
    if (hasColour) controls += "\\cf" + IntToStr(RtfColourNumber(foreground) + 1);
    long background = 0;
    if (amp != std::string::npos && ReadColour(p.Colour.substr(amp + 1), background)) {
      const std::string n = IntToStr(RtfColourNumber(background) + 1);
      controls += "\\cb" + n + "\\highlight" + n;
    }
  }
  // 6. Style letters.
  const bool bold = p.Styles.find('G') != std::string::npos;
  const bool italic = p.Styles.find('I') != std::string::npos;
  const bool under = p.Styles.find('U') != std::string::npos;
  const bool strike = p.Styles.find('S') != std::string::npos;
  // 7. Fields; a numbered heading in Word RTF.
  runText = context.SubstituteFields(runText);
  bool heading = false;
  // "[#+]" may appear anywhere in the resolved code. The heading style then replaces the style
  // letters. In every other case each style is switched explicitly on or off, so the group does
  // not inherit them from the text around it.
  if (word && hasText && code.find("[#+]") != std::string::npos) {
    heading = true;
    controls += GetRtfHeadingStyle(state.Topic.Level - 2);
  } else {
    controls += std::string(under ? "\\ul" : "\\ul0") + (strike ? "\\strike" : "\\strike0") + (bold ? "\\b" : "\\b0") +
                (italic ? "\\i" : "\\i0");
  }

  // 9. What the text output writes.
  state.PendingText = runText;

  // 8. RTF.
  if (rtf) {
    // A heading ends its paragraph and resets the formatting inside the group, before the closing
    // brace.
    if (hasText) return "{" + controls + " " + RtfRunText(runText) + (heading ? " \\par \\pard\\plain" : "") + "}";
    // An open run saves the current font state before replacing it and counts the open RTF group,
    // so whatever closes the run can restore the state.
    state.FontRunStack.push_back(state.CurrentFontState);
    state.CurrentFontState = controls;
    ++state.RtfRunDepth;
    return "{" + controls + " ";
  }
  // With neither RTF nor HTML output, only the plain run text is returned.
  if (!ps.OutputHtml) return hasText ? runText : std::string();

  // 10. HTML with a run text.
  std::string style;
  // Example: italic, bold, 12 and Arial give "font : italic bold 12pt Arial;". The underline and
  // strike letters have no effect on the HTML output here.
  const bool plainFace = Given(p.Face);
  if (plainFace && size > 0) {
    // The shorthand is only valid with both a size and a family.
    style = std::string(italic ? " italic" : "") + (bold ? " bold" : "") + " " + IntToStr(size) + "pt " + p.Face + ";";
    style = "font :" + style;
  } else {
    if (italic) style += "font-style:italic;";
    if (bold) style += "font-weight:bold;";
    if (size > 0) style += "font-size:" + IntToStr(size) + "pt;";
    if (plainFace) style += "font-family:" + p.Face + ";";
  }
  // A jump that gives its link colours keeps them: the run gives up its own.
  if (LinkColourRequested) {
    LinkColourRequested = false;
    hasColour = false;
  }
  if (hasColour) {
    if (!style.empty() && style.back() != ';') style += ";";
    style += "color : " + HtmlColour(foreground) + ";";
  }
  const bool onlyBold = bold && !italic && size == 0 && !hasColour;
  const bool onlyItalic = italic && !bold && size == 0 && !hasColour;
  if (hasText) {
    const std::string text = HtmlRunText(runText);
    // A class takes precedence: its span carries only the class attributes, and the computed style
    // is dropped.
    if (!p.Class.empty()) return "<span" + BuildIdClassAttributes(p.Class) + ">" + text + "</span>";
    if (onlyBold) return "<strong>" + text + "</strong>";
    if (onlyItalic) return "<em>" + text + "</em>";
    if (style.empty()) return text;
    return "<span style=\"" + EscapeHtmlAttribute(style) + "\">" + text + "</span>";
  }
  // 11. An open HTML run.
  if (!p.Class.empty()) {
    state.OpenRuns.push_back("</span>");
    return "<span" + BuildIdClassAttributes(p.Class) + ">";
  }
  // Size and colour spans are counted in OpenSpans rather than pushed onto OpenRuns.
  if (size > 0 || hasColour) {
    if (style.empty()) return {};
    ++state.OpenSpans;
    return "<span style=\"" + EscapeHtmlAttribute(style) + "\">";
  }
  // Each tag pushes its own closing tag. With no style letter at all, the result is empty and
  // nothing is opened.
  std::string out;
  if (bold) {
    out += "<strong>";
    state.OpenRuns.push_back("</strong>");
  }
  if (italic) {
    out += "<em>";
    state.OpenRuns.push_back("</em>");
  }
  return out;
}

// Only the tags opened by this call are closed when a text follows, down to the depth recorded
// here. Without a text they stay on OpenRuns. Example: "title.G:Hi" gives "<span
// class="title"><STRONG>Hi</strong></span>".
std::string RenderEditorFontSpan(TCompileState& state, const std::string& arguments) {
  const std::size_t colon = arguments.find(':');
  const std::string params = colon == std::string::npos ? arguments : arguments.substr(0, colon);
  const std::string text = colon == std::string::npos ? std::string() : arguments.substr(colon + 1);
  const std::size_t dot = params.find('.');
  const std::string cls = dot == std::string::npos ? std::string() : Trim(params.substr(0, dot));
  const std::size_t depth = state.OpenRuns.size();
  std::string out;
  if (!cls.empty()) {
    out += "<span class=\"" + EscapeHtmlAttribute(cls) + "\">";
    state.OpenRuns.push_back("</span>");
  }
  const std::string letters = UpperCase(params.substr(dot == std::string::npos ? 0 : dot + 1));
  const std::vector<std::string> f = SplitCodeFields(letters);
  // With more than three fields the fourth holds the letters; otherwise the whole upper-cased
  // parameter text is searched for them.
  const std::string styles = f.size() > 3 ? f[3] : letters;
  if (styles.find('G') != std::string::npos) {
    out += "<STRONG>";
    state.OpenRuns.push_back("</strong>");
  }
  if (styles.find('I') != std::string::npos) {
    out += "<EM>";
    state.OpenRuns.push_back("</em>");
  }
  if (!text.empty()) {
    std::string body = EscapeHtmlText(text);
    for (std::size_t at; (at = body.find("\r\n")) != std::string::npos;) body.replace(at, 2, "<br>");
    out += body;
    while (state.OpenRuns.size() > depth) {
      out += state.OpenRuns.back();
      state.OpenRuns.pop_back();
    }
  }
  return out;
}
