/*
 * Turns the WEB code into output for the current publication kind. HTML output passes the author's
 * tag through, keeping a count of nested raw-HTML zones in the engine lists and a preformatted
 * depth in the compile state. RTF output maps preformatted blocks, heading tags and HTML lists
 * onto font runs and braces. RTF lists use two stacks in the engine lists: one holds each level's
 * kind and item counter, the other the class of each opened list, and a closing tag pops both.
 * Heading fonts are saved on the compile state's font-run stack, where a trailing "^" records that
 * an RTF run brace was opened and must be closed.
 */
#include "publish/renderers/raw_html.h"

#include <memory>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/html_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/topic_context.h"

namespace {

// The tag's name without brackets, blanks and case: "pre", "/pre", "ul"...
std::string TagName(const std::string& text) {
  // Example: "  <PRE class=x> " is lowered and trimmed to "<pre class=x>", loses its brackets to
  // become "pre class=x", and keeps the text before the first blank, "pre". A closing tag keeps
  // its slash, so "</ul>" gives "/ul".
  std::string t = LowerCase(Trim(text));
  if (!t.empty() && t.front() == '<') t.erase(0, 1);
  if (!t.empty() && t.back() == '>') t.pop_back();
  t = Trim(t);
  return t.substr(0, t.find_first_of(" \t\r\n"));
}

// The arguments are first read as "name:value" to catch the zone markers. A text without a colon
// gives the whole text as the name and an empty value.
std::string Html(TCompileState& state, const std::string& arguments) {
  TEngineLists& lists = EngineLists();
  const std::size_t colon = arguments.find(':');
  const std::string name = LowerCase(Trim(arguments.substr(0, colon)));
  const std::string value = colon == std::string::npos ? std::string() : Trim(arguments.substr(colon + 1));
  if (name == "$html") {
    // "+" opens a zone and "0" drops every zone. Any other value closes one zone, but the count
    // never goes below zero; the renderer is then told whether any zone is still open.
    if (value == "+") ++lists.RawZones;
    else if (value == "0") lists.RawZones = 0;
    else if (lists.RawZones > 0) --lists.RawZones;
    SetRawHtmlZone(lists.RawZones > 0);
    return {};
  }
  // The names body, head and load produce no output.
  if (name == "body" || name == "head" || name == "load") return {};
  // Preformatted text opens and closes whatever the letter case, with or
  // without its brackets.
  const std::string tag = TagName(arguments);
  // A tag counts as bracketed only when both "<" and ">" appear. A bare name is wrapped as
  // written, so "PRE" becomes "<PRE>".
  const bool bracketed = arguments.find('<') != std::string::npos && arguments.find('>') != std::string::npos;
  if (tag == "pre") {
    ++state.PreDepth;
    return bracketed ? arguments : "<" + arguments + ">";
  }
  if (tag == "/pre") {
    // An unmatched closing tag leaves the depth at zero instead of making it negative.
    if (state.PreDepth > 0) --state.PreDepth;
    return bracketed ? arguments : "<" + arguments + ">";
  }
  if (bracketed) return arguments;
  const std::string bare = LowerCase(Trim(arguments));
  // Only the list tags are lowered and bracketed: "UL" gives "<ul>". Any other bare text, such as
  // "b", passes through unchanged.
  if (bare == "ol" || bare == "ul" || bare == "/ol" || bare == "/ul" || bare == "li") return "<" + bare + ">";
  return arguments;
}

std::string Rtf(TCompileState& state, const std::string& arguments) {
  TEngineLists& lists = EngineLists();
  // When no tag can be parsed, the name and class are empty and only the text searches below
  // apply.
  const std::unique_ptr<TStringList> tag = ParseTagAttributes(arguments);
  const std::string name = tag ? tag->Values("tag") : std::string();
  // The tag's class, if any, is put before the font parameters: class "code" gives "code.courier
  // new,-,-,:".
  if (name == "pre") return RenderFontRun(state, (tag ? tag->Values("class") : std::string()) + ".courier new,-,-,:");
  if (arguments.find("/pre") != std::string::npos || arguments.find("/PRE") != std::string::npos)
    return InterpretMarkupCode(state, "<<FNT(END)>>");
  if (IsHeadingTag(arguments)) {
    const std::string t = Trim(arguments);
    // Both "</h2>" and a bare "/h2" count as closing tags.
    const bool closing = (t.size() > 1 && t[0] == '<' && t[1] == '/') || (!t.empty() && t[0] == '/');
    if (!closing) return PushHeadingFont(state, TagName(arguments));
    std::string out = PopHeadingFont(state);
    // The restored state, cut to 50 characters, becomes the current font state that the next
    // PushHeadingFont saves.
    if (!out.empty()) state.CurrentFontState = out.substr(0, 50);
    return out;
  }
  const std::string lower = arguments;
  // A list opens when the parsed name is ul or ol, or when "ul " or "ol " appears in the text. A
  // text that also holds a closing tag falls through to the branch below.
  if (name == "ul" || name == "ol" || lower.find("ul ") != std::string::npos || lower.find("ol ") != std::string::npos) {
    if (lower.find("/ul") != std::string::npos || lower.find("/ol") != std::string::npos) {
      // handled below
    } else {
      // Kind 1 for ul and 0 for ol. Without a parsed name, a text containing "ul " counts as ul.
      const int kind = name == "ul" || (name != "ol" && lower.find("ul ") != std::string::npos) ? 1 : 0;
      // Past kMaxRawListDepth open levels no level is pushed, and items go on counting in the
      // deepest one.
      if (static_cast<int>(lists.RawLists.size()) < kMaxRawListDepth) lists.RawLists.push_back({kind, 1});
      std::string cls = GetTagIdOrClass(arguments);
      // A list without its own id or class takes the enclosing list's class with its depth
      // appended: a second level inside "menu" gets "menu-2".
      if (cls.empty() && !lists.RawListClasses.empty() && !lists.RawListClasses.back().empty())
        cls = lists.RawListClasses.back() + "-" + IntToStr(static_cast<int>(lists.RawLists.size()));
      lists.RawListClasses.push_back(cls);
      // The brace opens an RTF group for the whole list, closed by the list's closing tag. A class
      // adds a font run inside that group.
      std::string out = "{";
      if (!cls.empty()) out += RenderFontRun(state, DefaultTopicContext().ClassesToFontParams(cls) + ":");
      return out;
    }
  }
  if (lower.find("/ul") != std::string::npos || lower.find("/ol") != std::string::npos) {
    std::string out;
    if (!lists.RawListClasses.empty()) {
      // The class's run is closed only when the list had a class and an RTF run is still open.
      if (!lists.RawListClasses.back().empty() && state.RtfRunDepth > 0) {
        out += "}";
        --state.RtfRunDepth;
      }
      lists.RawListClasses.pop_back();
    }
    if (!lists.RawLists.empty()) {
      out += "}";
      lists.RawLists.pop_back();
    }
    return out;
  }
  // Each item takes its prefix from the innermost level with that level's counter, which then
  // increases: the third item is passed 3.
  if (name == "li" && !lists.RawLists.empty()) {
    TEngineLists::TRawList& level = lists.RawLists.back();
    const std::string bullet =
        GetListItemPrefix(level.Kind == 1, static_cast<int>(lists.RawLists.size()), level.Counter++);
    // The prefix may hold codes. Plain parts are escaped for RTF and codes are interpreted; a code
    // answering "#" is replaced by its pieces from state.Fragments, joined in order.
    const std::string out = MapTextAndCodes(
        bullet, [](const std::string& text) { return EscapeRtfText(text); },
        [&state](const std::string& markup) {
          std::string result = InterpretMarkupCode(state, markup);
          if (result == "#") {
            result.clear();
            for (const std::string& piece : state.Fragments) result += piece;
          }
          return result;
        });
    // The RTF escape \'a0 separates the prefix from the item text.
    return out + "\\'a0";
  }
  return {};
}

}  // namespace

// Example: "a<<B>>c" gives plain("a") + code("<<B>>") + plain("c"). The text before a code is
// passed even when empty, and "x<<y" passes "<<y" to code.
std::string MapTextAndCodes(const std::string& text, const std::function<std::string(const std::string&)>& plain,
                            const std::function<std::string(const std::string&)>& code) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t open = text.find("<<", pos);
    if (open == std::string::npos) {
      out += plain(text.substr(pos));
      break;
    }
    out += plain(text.substr(pos, open - pos));
    const std::size_t close = text.find(">>", open);
    const std::size_t end = close == std::string::npos ? text.size() : close + 2;
    out += code(text.substr(open, end - open));
    pos = end;
  }
  return out;
}

// HTML is checked before RTF, so HTML wins if both flags are set. Text output gets an empty
// string.
std::string RenderRawHtml(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (s.OutputHtml) return Html(state, arguments);
  if (s.OutputRtf) return Rtf(state, arguments);
  return {};
}

std::string PushHeadingFont(TCompileState& state, const std::string& tag) {
  const std::string t = LowerCase(tag);
  // With a style-sheet rule, the saved state is marked with "^" so that PopHeadingFont closes the
  // run opened here.
  if (DefaultTopicContext().HasRule(t)) {
    state.FontRunStack.push_back(state.CurrentFontState + "^");
    return RenderFontRun(state, DefaultTopicContext().ClassesToFontParams(t) + ":");
  }
  state.FontRunStack.push_back(state.CurrentFontState);
  // Otherwise the heading style is written out directly. \fs takes half-points, so size 12 gives
  // \fs24, and the colour number is offset by one. Style bit 1 sets bold, bit 2 sets italic, and
  // underline and strike are switched off.
  const THeadingStyle h = GetHeadingStyle(UpperCase(t));
  return "\\f" + IntToStr(RtfFontNumber(LowerCase(h.FontName))) + "\\fs" + IntToStr(h.Size * 2) + "\\cf" +
         IntToStr(RtfColourNumber(static_cast<long>(h.Colour)) + 1) + "\\ul0\\strike0" +
         ((h.Style & 1) != 0 ? "\\b " : "\\b0") + ((h.Style & 2) != 0 ? "\\i " : "\\i0");
}

std::string PopHeadingFont(TCompileState& state) {
  // An empty stack gives nothing, so an unmatched closing heading leaves the output unchanged.
  if (state.FontRunStack.empty()) return {};
  std::string entry = state.FontRunStack.back();
  state.FontRunStack.pop_back();
  std::string out;
  // A marked entry closes one RTF run if one is open. The saved state, without its mark, follows
  // the brace so the earlier font settings are written again.
  if (!entry.empty() && entry.back() == '^') {
    entry.pop_back();
    if (state.RtfRunDepth > 0) {
      out = "}";
      --state.RtfRunDepth;
    }
  }
  return out + entry;
}
