/*
 * Renders the link codes of a topic: jumps (JMP), macro links (MCR) and, through registration,
 * file references (REF). RenderJump and RenderMacroLink split their argument into caption, target
 * and "^" options, look the target topic up in the link project, and then write one of three
 * forms: RTF hidden-text hotspots for WinHelp, the bare caption for Word, or HTML link pieces for
 * web and HTML Help. The editor forms instead write HTML whose "vr" attribute carries an encoded
 * description of the code, and they are used while a preview is active. Results pass through the
 * compile state: a return of "#" means the real output is in state.Fragments, and
 * state.PendingText holds the caption text while a link is being built. RegisterLinkRenderers must
 * run before these codes can be rendered.
 */
#include "publish/links/jumps.h"

#include <cctype>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/file_references.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/topic_scanner.h"
#include "publish/links/link_targets.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "publish/renderers/raw_html.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/topic_data.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/display/object_params.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

// Output modes: WinHelp is RTF output without the Word flag, and Word is RTF output with it.
bool Html() { return PublishState().OutputHtml; }
bool WinHelp() { return PublishState().OutputRtf && !PublishState().OutputWord; }
bool Word() { return PublishState().OutputRtf && PublishState().OutputWord; }

std::string Fields(const std::string& text) { return DefaultTopicContext().SubstituteFields(text); }

// A code's result as text: "#" stands for the first piece it left.
std::string CodeResult(TCompileState& state, const std::string& code) {
  // When the interpreter returns "#", the text is in the compile state's fragments, so the first
  // fragment is taken, or an empty string if none was left.
  std::string out = InterpretMarkupCode(state, code);
  if (out == "#") out = state.Fragments.empty() ? std::string() : state.Fragments.front();
  return out;
}

// Reports only in renderer debug mode; otherwise the message is dropped.
void Debug(TCompileState& state, const std::string& text) {
  if (RendererDebugMode(state)) DefaultTopicContext().AddTopicError(text);
}

// The caption alone, as the text output and unlinked captions give it.
std::string CaptionOnly(TCompileState& state, const std::string& caption) {
  // Replaces every fragment with the caption and returns "#", so callers read the caption through
  // the same convention as the link pieces; an empty caption gives no text at all.
  state.Fragments.assign(1, caption);
  return "#";
}

std::string ReplaceAllOf(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again; for example, ReplaceAllOf("a#58#b", "#58#", ":") gives "a:b".
  for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
  return text;
}

// The caption text without its "^" options.
std::string BeforeCaret(const std::string& caption) { return caption.substr(0, caption.find('^')); }

}  // namespace

std::string RenderJump(TCompileState& state, const std::string& arguments) {
  TLinkProject& project = LinkProject();
  // Caption and target: a code caption ends at its ">>".
  std::string caption, target;
  // When the arguments open with "<<", the search for the comma starts after the first ">>", so
  // commas inside the caption's code do not split it. Otherwise the last comma splits, so "Read
  // this, Intro" gives the caption "Read this" and the target " Intro". With no comma, everything
  // is caption and the target stays empty.
  const std::size_t codeEnd = StartsText("<<", TrimLeft(arguments)) ? arguments.find(">>") : std::string::npos;
  const std::size_t comma = codeEnd != std::string::npos ? arguments.find(',', codeEnd + 2) : arguments.rfind(',');
  if (comma == std::string::npos) {
    caption = arguments;
  } else {
    caption = arguments.substr(0, comma);
    target = arguments.substr(comma + 1);
  }
  std::string frame;
  // The frame follows the last "@": "Intro@main" targets "Intro" in frame "main".
  if (const std::size_t at = target.rfind('@'); at != std::string::npos) {
    frame = Trim(target.substr(at + 1));
    target = target.substr(0, at);
  }
  const std::string frameAttribute = frame.empty() ? std::string() : " target=\"" + EscapeHtmlAttribute(frame) + "\"";

  target = TrimLeft(target);
  // Prefixes are read in this order: "%" (no underline) and then ":" (a bookmark in this topic).
  // So "%:Anchor" sets both flags, while ":%Anchor" keeps the "%" in the target.
  const bool noUnderline = !target.empty() && target[0] == '%';
  if (noUnderline) target.erase(0, 1);
  const bool local = !target.empty() && target[0] == ':';
  if (local) target.erase(0, 1);
  target = Trim(target);

  // The caption's options ("^" class or colours) stay with it for the link pieces.
  std::string options;
  const std::size_t codeClose = caption.rfind(">>");
  // Options start at the first "^" after the caption's last ">>", so a "^" inside a code stays in
  // the caption.
  if (const std::size_t caret = caption.find('^', codeClose == std::string::npos ? 0 : codeClose + 2);
      caret != std::string::npos) {
    options = caption.substr(caret);
    caption = caption.substr(0, caret);
    // After "^" a jump names a class (or gives colours), never a frame.
    const char first = options.size() > 1 ? options[1] : '\0';
    // Unless the option is empty or already starts with the '\xA8' marker, a digit or "$", the
    // marker is inserted, so "Go^big" keeps "^\xA8big" as its options.
    if (first != '\xA8' && (first < '0' || first > '9') && first != '$' && first != '\0') options.insert(1, "\xA8");
  }
  bool markup = false;
  bool rtfFont = false;
  if (caption.find("<<") != std::string::npos) {
    // The link-colour flag is raised only while the code is interpreted, and only when options
    // directly follow a code (">>^").
    if (Html()) {
      LinkColourRequested = arguments.find(">>^") != std::string::npos;
      caption = CodeResult(state, caption);
      LinkColourRequested = false;
      markup = true;
    } else if (PublishState().OutputRtf && caption.find("FNT(") != std::string::npos) {
      rtfFont = true;
    } else {
      caption = CodeResult(state, caption);
      markup = PublishState().OutputRtf;
    }
  }
  state.PendingText = caption;
  if (rtfFont) {
    // The FNT code's own text: after its ":", without its ")>>".
    const std::size_t colon = caption.find(':');
    std::string text = colon == std::string::npos ? std::string() : caption.substr(colon + 1);
    // For "<<FNT(x:Hello)>>" the pending text becomes "Hello": it is taken after the first colon,
    // with the closing ")>>" dropped.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, ")>>") == 0) text.resize(text.size() - 3);
    state.PendingText = text;
  }
  ApplyLinkDefinitions(caption, state.Topic.Title);

  // A bookmark link looks up the current topic, not the bookmark name.
  const std::string topic = local ? state.Topic.Title : target;
  const bool exists = project.TopicExists(topic);
  const int style = exists ? project.TopicStyle(topic) : 0;
  const bool published = exists && project.IsPublished(topic);
  // A missing topic is reported in debug mode, and further down it falls back to an unlinked
  // caption.
  if (!exists) Debug(state, arguments + " => " + target + " introuvable");

  if (rtfFont) {
    // For a style-2 topic the FNT caption is reduced to its bare text; any other style keeps the
    // rendered font code.
    if (style == 2) caption = state.PendingText;
    else {
      caption = CodeResult(state, caption);
      markup = true;
    }
  }
  // Text output gives an empty caption.
  if (!PublishState().OutputRtf && !Html()) return CaptionOnly(state, {});
  const std::string plain = Fields(caption);
  const std::string escaped = markup ? caption : Html() ? EscapeHtmlText(plain) : EscapeRtfText(plain);
  // A topic that is unpublished or missing yields its caption without a link, and PendingText is
  // left set.
  if (!published) return CaptionOnly(state, escaped);
  state.PendingText.clear();

  if (WinHelp()) {
    // Style 2 gives a single-underlined hotspot, which is a popup in WinHelp RTF; other styles
    // give a double-underlined jump. A "%" before the context hides the underline.
    std::string out = std::string(style == 2 ? "{\\ul " : "{\\uldb ") + escaped + "}{\\v " + (noUnderline ? "%" : "") +
                      MakeAnchorName(target);
    const int window = project.TopicWindow(topic);
    if (window > 0 && style != 2 && !local) out += " > " + project.Window(window).Name;
    return out + "}";
  }
  if (Word()) return escaped;

  // Web and HTML Help: the link pieces. A bookmark of the topic itself stays
  // on its page; everything else is named by the one page-name routine.
  LinkState().TargetTopic = topic;
  LinkState().AccessKey = project.AccessKey(topic);
  std::string goal;
  if (local) {
    goal = "#" + MakeContextId(target);
  } else {
    goal = target;
  }
  const std::string linkCaption = (markup ? caption : plain) + options;
  // A bookmark gives exactly three fragments: the opening anchor with any frame attribute, the
  // caption with its access key emphasised, and the closing tag.
  if (local) {
    // Written directly: "#ANCHOR" is no topic name for the link pieces.
    state.Fragments.clear();
    const std::string key = LinkState().AccessKey;
    // The key is cleared so that it does not carry over to a later link.
    LinkState().AccessKey.clear();
    std::string shown = markup ? caption : EscapeHtmlText(plain);
    state.Fragments.push_back("<a href=\"" + EscapeHtmlAttribute(goal) + "\"" + frameAttribute + ">");
    state.Fragments.push_back(EmphasiseAccessKey(shown, key));
    state.Fragments.push_back("</a>");
    return "#";
  }
  AddTextLinkPieces(state, false, linkCaption, goal, "|", markup);
  // The frame the jump opens in.
  if (!frameAttribute.empty() && !state.Fragments.empty()) {
    std::string& opening = state.Fragments.front();
    // The frame attribute goes before the last ">" of the first fragment, and only when that
    // fragment holds an "<a" tag.
    if (const std::size_t end = opening.rfind('>'); end != std::string::npos && opening.find("<a", 0) != std::string::npos)
      opening.insert(end, frameAttribute);
  }
  return "#";
}

namespace {

// Macro and caption of an MCR argument.
void SplitMacroCaption(const std::string& text, std::string& macro, std::string& caption) {
  // Splits MCR arguments at a colon. When a "<<" code is present, the split is at the last colon
  // before the code, or before a "%" just in front of it, so colons inside the code stay in the
  // caption. Otherwise it is the first colon when ":<" occurs, else the last colon.
  // "JI(`a.hlp',`x'):Click" gives the macro "JI(`a.hlp',`x')" and the caption "Click"; with no
  // colon at all, the whole text is the macro.
  std::size_t split = std::string::npos;
  if (const std::size_t code = text.find("<<"); code != std::string::npos) {
    std::size_t start = code;
    if (code > 0 && text[code - 1] == '%') start = code - 1;
    const std::size_t colon = text.rfind(':', start == 0 ? 0 : start - 1);
    if (colon != std::string::npos && colon < start) {
      macro = text.substr(0, colon);
      caption = text.substr(colon + 1);
      return;
    }
  }
  split = text.find(":<") != std::string::npos ? text.find(':') : text.rfind(':');
  if (split == std::string::npos) {
    macro = text;
    caption.clear();
    return;
  }
  macro = text.substr(0, split);
  caption = text.substr(split + 1);
}

}  // namespace

std::string RenderMacroLink(TCompileState& state, const std::string& arguments) {
  TLinkProject& project = LinkProject();
  const TPublishState& s = PublishState();
  std::string macro, caption;
  SplitMacroCaption(ConvertEntityMarkup(arguments), macro, caption);
  caption = TrimLeft(caption);

  bool markup = false;
  if (caption.find("<<") != std::string::npos) {
    // An HTML caption with a picture or font code is converted without its "^" options, which are
    // then appended again unchanged.
    if (Html() && (caption.find("BMP(") != std::string::npos || caption.find("FNT(") != std::string::npos)) {
      markup = true;
      const std::size_t codeClose = caption.rfind(">>");
      const std::size_t caret = caption.find('^', codeClose == std::string::npos ? 0 : codeClose + 2);
      const bool optioned = caret != std::string::npos;
      std::string converted = ConvertMarkupText(optioned ? caption.substr(0, caret) : caption);
      if (converted == "#") converted = state.Fragments.empty() ? std::string() : state.Fragments.front();
      caption = converted + (optioned ? caption.substr(caret) : std::string());
      state.PendingText.clear();
    } else {
      caption = CodeResult(state, caption);
      markup = PublishState().OutputRtf;
    }
  }
  // "#58#" survives the colon split above and becomes ":" only afterwards.
  caption = ReplaceAllOf(caption, "#58#", ":");
  state.PendingText = BeforeCaret(caption);
  ApplyLinkDefinitions(caption, state.Topic.Title);
  macro = MakeJumpMacro(Trim(macro));

  if (!PublishState().OutputRtf && !Html()) return CaptionOnly(state, {});

  if (PublishState().OutputRtf) {
    // Only a caption without markup loses its options; a markup caption is used whole.
    const std::size_t caret = caption.find('^');
    std::string text = markup ? caption : caption.substr(0, caret);
    const std::string options = caret == std::string::npos || markup ? std::string() : caption.substr(caret + 1);
    bool noUnderline = false;
    if (!markup) text = EscapeRtfText(Fields(text));
    // Options marked with '\xA8' re-render the caption through an FNT code built from them, and
    // the hotspot loses its underline.
    if (!options.empty() && options[0] == '\xA8') {
      text = CodeResult(state, "<<FNT(" + options.substr(1) + ".-,-,-,-:" + caption.substr(0, caret) + ")>>");
      noUnderline = true;
    }
    // An "EF(" macro that lacks its ")" gets one.
    if (StartsText("EF(", macro) && macro.find(')') == std::string::npos) macro += ")";
    const std::string target = ResolveMacroTarget(macro);
    // A hotspot is written unless the macro resolves to a known topic that is unpublished.
    const bool leads = target.empty() || !project.TopicExists(target) || project.IsPublished(target);
    state.PendingText.clear();
    if (Word() || !leads) return CaptionOnly(state, text);
    const std::string lower = LowerCase(macro);
    // Macros that call ExtractFile or Script mark the second DLL as used for the project file.
    if (lower.find("extractfile(") != std::string::npos || lower.find("script(") != std::string::npos)
      WinHelpLists().SecondDllUsed = true;
    // A "PI(" macro becomes a single-underlined hotspot on its resolved target. Any other macro
    // becomes a "!"-prefixed macro hotspot.
    if (StartsText("PI(", macro))
      return "{\\ul " + text + "}{\\v " + (noUnderline ? "%" : "") + ConvertMacroTopicRefs(target) + "}";
    return "{\\uldb " + text + "}{\\v " + (noUnderline ? "%" : "") + "!" + ConvertMacroTopicRefs(macro) + "}";
  }

  // Web and HTML Help.
  std::string href = GetHtmlLinkTarget(macro);
  // The converted link has the form "title>window"; text without ">" has no window.
  const std::string full = project.ConvertMacroToLink(macro, state.Topic.Title);
  const std::size_t gt = full.find('>');
  const std::string converted = full.substr(0, gt);
  // "title>window": the window the topic opens in.
  const std::string window = gt == std::string::npos ? std::string() : full.substr(gt + 1);
  const bool isTopic = !converted.empty() && project.TopicExists(converted);
  if (isTopic && !project.IsPublished(converted)) {
    state.PendingText.clear();
    return CaptionOnly(state, markup ? BeforeCaret(caption) : EscapeHtmlText(Fields(BeforeCaret(caption))));
  }
  // With popups shown, a style-2 topic links to "<title>.js"; other topics link to "window>title",
  // or to the title alone.
  if (isTopic && s.ShowPopups && project.TopicStyle(converted) == 2) href = converted + ".js";
  else if (isTopic) href = (window.empty() ? std::string() : window + ">") + converted;  // the pieces name the page
  // A macro that opens a help file in a named window ("...HLP>name'"): the
  // pieces open the link in that window.
  if (!(isTopic && !window.empty()) && href.find(".js") == std::string::npos) {
    // For a macro such as "JI(`help.HLP>side',`x')" the window name "side" runs up to the first
    // quote, backquote, ")" or ",", and it becomes the prefix "side>".
    const std::size_t hlp = UpperCase(macro).find("HLP>");
    if (hlp != std::string::npos) {
      const std::size_t from = hlp + 4;
      const std::string name = Trim(macro.substr(from, macro.find_first_of("'\"`),", from) - from));
      if (!name.empty()) href = name + ">" + href;
    }
  }
  state.PendingText.clear();
  AddTextLinkPieces(state, false, caption, href, "|", markup);
  // A picture caption takes the link's title as its alt text and title.
  std::string& title = EngineLists().PendingLinkTitle;
  // The second fragment is expected to hold the picture. Its empty alt and title take the pending
  // link title, and that title is cleared afterwards in every case.
  if (state.Fragments.size() > 1 && !title.empty())
    state.Fragments[1] = ReplaceAllOf(state.Fragments[1], "alt=\"\" title=\"\"", "alt=\"" + title + "\" title=\"" + title + "\"");
  title.clear();
  return "#";
}

// ---------------------------------------------------------------- the editor's forms

std::string RenderEditorLinkCaption(TCompileState& state, const std::string& code) {
  // Strips the "<<" and ">>" and reads the upper-cased name before the first "(". The arguments
  // run to the last ")", or to the end when none follows the "(".
  state.BlockCode = false;
  std::string body = Trim(code);
  if (StartsText("<<", body)) body.erase(0, 2);
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, ">>") == 0) body.resize(body.size() - 2);
  const std::size_t open = body.find('(');
  const std::string name = UpperCase(Trim(body.substr(0, open)));
  const std::size_t close = body.rfind(')');
  const std::string arguments = open == std::string::npos ? std::string()
                                : close == std::string::npos || close < open ? body.substr(open + 1)
                                                                              : body.substr(open + 1, close - open - 1);
  try {
    if (name == "FNT") {
      // FNT(END) closes the most recent open run, and gives nothing when no run is open.
      if (UpperCase(Trim(arguments)) == "END") {
        if (state.OpenRuns.empty()) return {};
        std::string closing = state.OpenRuns.back();
        state.OpenRuns.pop_back();
        return closing;
      }
      return RenderEditorFontSpan(state, arguments);
    }
    if (name == "BMP" || name == "256") return RenderEditorPicture(state, arguments);
    if (name == "GBL") {
      // GBL(END) clears the global block flag; any other argument sets it.
      GlobalBlockFlag = UpperCase(Trim(arguments)) != "END";
      return {};
    }
  } catch (const std::exception&) {
    // A failing code gives an empty result, plus a topic error in debug mode.
    if (RendererDebugMode(state)) DefaultTopicContext().AddTopicError("** ERREUR : " + code + " **");
  }
  return {};
}

std::string RenderEditorPicture(TCompileState& state, const std::string& arguments) {
  (void)state;
  const TPictureParams p = DecodePictureParams(arguments);
  // With no position given, "C" is used. Its first letter chooses the word, so "D.photo" gives
  // pos=Droite and class=photo; any letter other than C or D counts as Gauche.
  const std::string position = p.Position.empty() ? std::string("C") : p.Position;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(position[0])));
  const std::string word = letter == 'C' ? "Texte" : letter == 'D' ? "Droite" : "Gauche";
  const std::size_t dot = position.find('.');
  const std::string cls = dot == std::string::npos ? std::string() : position.substr(dot + 1);
  const char sep = '\x05';
  const std::string description = "img:alt=" + p.AltText + sep + "class=" + cls + sep + "pos=" + word + sep +
                                  "align=" + p.Alignment + sep + "ismap=" + p.MapFlag + sep + "macro=" + sep +
                                  "src=" + ExtractFileName(NormalizeSeparators(p.File));
  int width = 0, height = 0;
  const std::string path = DefaultTopicContext().GetWebImagePath(DefaultTopicContext().ResolvePicture(p.File), width, height);
  // A picture that yields no web path produces nothing.
  if (path.empty()) return {};
  return "<img src=\"" + EscapeHtmlAttribute(path) + "\" vr=\"" + EscapeHtmlAttribute(EncodeMarkupArgument(description)) + "\"/>";
}

std::string RenderEditorMacroLink(TCompileState& state, const std::string& arguments) {
  std::string macro, caption;
  SplitMacroCaption(arguments, macro, caption);
  caption = TrimLeft(caption);
  macro = Trim(macro);
  // "JI(qchPath,`...'" keeps only the text between the backquote and the next quote.
  if (StartsText("JI(qchPath,`", macro)) {
    const std::size_t start = macro.find('`') + 1;
    const std::size_t end = macro.find('\'', start);
    macro = macro.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  std::string cls, window, shown;
  const bool codes = caption.find("<<") != std::string::npos;
  // A plain caption "Go^side\xA8big" gives the shown text "Go", the window "side" and the class
  // "big"; with no "^", the window stays empty.
  if (!codes && caption.find('%') == std::string::npos && caption.find('\xA8') != std::string::npos) {
    const std::size_t caret = caption.find('^');
    const std::size_t mark = caption.find('\xA8');
    cls = caption.substr(mark + 1);
    if (caret != std::string::npos && caret < mark) window = caption.substr(caret + 1, mark - caret - 1);
    caption = caption.substr(0, caret == std::string::npos ? mark : caret);
  }
  if (codes) {
    // Text between codes is escaped, and each code is rendered through the editor caption forms.
    shown = MapTextAndCodes(
        caption, [](const std::string& text) { return EscapeHtmlText(text); },
        [&state](const std::string& markup) { return RenderEditorLinkCaption(state, markup); });
  } else if (caption.find('%') != std::string::npos) {
    caption = Trim(caption);
    if (!caption.empty() && caption[0] == '%') caption = Trim(caption.substr(1));
    shown = EscapeHtmlText(Fields(caption));
  } else {
    shown = EscapeHtmlText(Fields(caption.substr(0, caption.find('^'))));
  }
  const char sep = '\x05';
  // An "EF(" macro becomes a web link ("wmcr:"), taking the text between "EF(" and the next ")".
  // Every other macro becomes "mcr:".
  if (const std::size_t ef = macro.find("EF("); ef != std::string::npos) {
    const std::size_t end = macro.find(')', ef);
    const std::string link = macro.substr(ef + 3, end == std::string::npos ? std::string::npos : end - ef - 3);
    const std::string vr = EncodeMarkupArgument("link=" + link + sep + "class=" + cls + sep + "win=" + window);
    return "<a class=\"vr-www-link\" vr=\"wmcr:" + EscapeHtmlAttribute(vr) + "\">" + shown + "</a>";
  }
  const std::string vr = EncodeMarkupArgument("macro=" + macro + sep + "class=" + cls + sep + "win=" + window);
  return "<a class=\"vr-link\" vr=\"mcr:" + EscapeHtmlAttribute(vr) + "\">" + shown + "</a>";
}

void RegisterLinkRenderers() {
  RegisterCodeRenderer(mk::JMP, [](TCompileState& s, TRenderRequest& r) { return RenderJump(s, r.Arguments); });
  RegisterCodeRenderer(mk::MCR, [](TCompileState& s, TRenderRequest& r) {
    // MCR takes the editor form while a preview is active, and the published form otherwise.
    return PreviewActive() ? RenderEditorMacroLink(s, r.Arguments) : RenderMacroLink(s, r.Arguments);
  });
  RegisterCodeRenderer(mk::REF, [](TCompileState& s, TRenderRequest& r) { return RenderFileReference(s, r.Arguments); });
}
