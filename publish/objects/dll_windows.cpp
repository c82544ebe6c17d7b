// The objects that a WinHelp topic shows as windows of a DLL: the window of
// any DLL, the extension DLL's check box, input field and text window, and
// the DLL forms of the drawn objects (glyph, figure, 3D rule). The DLL reads
// its parameters separated by blanks.
#include <algorithm>
#include <vector>

#include <QImage>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/links/link_targets.h"
#include "publish/objects/drawn_pictures.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/text/string_routines.h"
#include "topic/display/object_images.h"
#include "topic/display/object_params.h"

namespace {

// The first `count` comma-separated fields, each trimmed (missing ones
// empty), and in `rest` the text after them, unchanged.
std::vector<std::string> LeadingFields(const std::string& text, std::size_t count, std::string& rest) {
  // E.g. "a, b,c,d" with count 2 gives {"a","b"} and rest "c,d"; "a" with count 3 gives
  // {"a","",""} and rest "".
  std::vector<std::string> fields;
  std::size_t pos = 0;
  bool more = true;
  while (fields.size() < count) {
    // Once the text runs out, the list is padded with empty fields, so callers can index all
    // `count` entries.
    if (!more) {
      fields.emplace_back();
      continue;
    }
    const std::size_t comma = text.find(',', pos);
    fields.push_back(Trim(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
    more = comma != std::string::npos;
    pos = more ? comma + 1 : text.size();
  }
  // The rest keeps its spaces, and later commas are not split.
  rest = more ? text.substr(pos) : std::string();
  return fields;
}

// A field that is no number reads as 0.
int Number(const std::string& field) { return StrToIntDef(Trim(field), 0); }

// Red + 256 green + 65536 blue, as the DLL reads a colour; a part that is no
// number counts as 0.
std::string DecimalRgb(const std::string& r, const std::string& g, const std::string& b) {
  // E.g. 255,0,0 gives 255 and 0,0,255 gives 16711680.
  return std::to_string(static_cast<long>(Number(r)) + 256L * Number(g) + 65536L * Number(b));
}

// Spaces become '@' because the DLL separates parameters with blanks.
std::string Blanks(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '@';
  return text;
}

// The glyph DLL's file name: the extension DLL has another name when built
// for the 32-bit compiler.
std::string GlyphDll(const std::string& name) {
  // The name is matched case-insensitively, e.g. "tebrix" becomes TEBRX32.DLL under the 32-bit
  // compiler; any other name just gains ".DLL".
  const std::string dll = SameText(name, "TEBRIX") && PublishState().Use32BitCompiler ? std::string("TEBRX32") : name;
  return dll + ".DLL";
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

// Clears pending text so it is not emitted before the centred window.
std::string Window(TCompileState& state, const std::string& windowClass, const std::vector<std::string>& parameters) {
  state.PendingText.clear();
  return DllWindow(TDllWindowSide::Centre, windowClass, Join(parameters));
}

}  // namespace

std::string RenderDllCall(TCompileState& state, const std::string& arguments) {
  state.PendingText.clear();
  // The arguments go inside the ewc braces unchanged.
  return "\\{ewc " + arguments + " \\}";
}

std::string RenderCheckBox(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 11, rest);
  std::vector<std::string> p{EncodeWinHelpName(f[0]), FoldAccentsSpacesToAt(f[1]), DecimalRgb(f[2], f[3], f[4]), f[5]};
  // The glyph parameters (fields 6 to 10) are added only when field 6 or the DLL name in field 9
  // is given.
  if (!f[6].empty() || !f[9].empty()) {
    p.insert(p.end(), {f[6], f[7], f[8], GlyphDll(f[9]), f[10]});
  }
  return Window(state, "CKHLP", p);
}

std::string RenderInputField(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 1, rest);
  // The first field is folded, and everything after the first comma follows unchanged as one
  // parameter.
  std::vector<std::string> p{FoldAccentsSpacesToAt(f[0])};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "INHLP", p);
}

std::string RenderTextWindow(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 9, rest);
  // The first two fields have their spaces turned into '@' so each stays one parameter.
  std::vector<std::string> p{Blanks(f[0]), Blanks(f[1]), f[2], f[3], f[4], f[5], FoldAccentsSpacesToAt(f[6]), f[7], f[8]};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "WRHLP", p);
}

// The drawn objects are pictures everywhere but in WinHelp with the extension
// DLL, whose windows draw them in the viewer.
namespace {

bool ExtensionWindows() {
  const TPublishState& s = PublishState();
  // True only for RTF output that is not Word and uses the extension DLL.
  return s.OutputRtf && !s.OutputWord && s.UseExtensionDll;
}

}  // namespace

std::string RenderWingdingsSymbol(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  const TObjectPainter paint = [&](const std::string& file) { return RenderWingDingsImage(file, arguments); };
  const std::string key = "WDG(" + arguments + ")";
  if (s.OutputHtml)
    return WebObjectPicture(state, key, paint, {}, ImagePlacementAttributes("bottom", 5) + " alt=\"\" title=\"\"");
  if (!s.OutputRtf) return {};
  if (!ExtensionWindows()) return RtfObjectPicture(state, key, paint, ";");
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 6, rest);
  // A size written with decimals is read as its whole part.
  const std::string size = f[0].substr(0, f[0].find_first_of(".,"));
  // "G" gives weight 700, and anything else gives 400.
  std::vector<std::string> p{std::to_string(Number(size)), SameText(f[1], "G") ? "700" : "400", f[2], f[3], f[4], f[5]};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "SYHLP", p);
}

std::string RenderFigure(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  const TObjectPainter paint = [&](const std::string& file) { return RenderFigureImage(file, arguments); };
  const std::string key = "FIG(" + arguments + ")";
  if (s.OutputHtml) {
    // Without maximum rendering, a figure gives no HTML at all.
    if (!s.MaxRendering) return {};
    return WebObjectPicture(state, key, paint, {}, ImagePlacementAttributes("bottom", 5) + " alt=\"\" title=\"\"");
  }
  if (!s.OutputRtf) return {};
  if (!ExtensionWindows()) return RtfObjectPicture(state, key, paint, ";");
  std::string rest;
  std::vector<std::string> p = LeadingFields(arguments, 6, rest);
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "DRHLP", p);
}

std::string RenderRule3D(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  const TObjectPainter paint = [&](const std::string& file) { return Render3dsImage(file, arguments); };
  const std::string key = "3DS(" + arguments + ")";
  if (s.OutputHtml) {
    if (s.MaxRendering)
      return WebObjectPicture(state, key, paint, {}, "alt=\"\" title=\"\" " + ImagePlacementAttributes("top", 0));
    // Without maximum rendering, HTML gets a plain rule instead of a picture.
    state.PendingText.clear();
    return "<hr />";
  }
  if (!s.OutputRtf) return {};
  if (!ExtensionWindows()) return RtfObjectPicture(state, key, paint, ";");
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 5, rest);
  std::vector<std::string> p{f[0], f[1], DecimalRgb(f[2], f[3], f[4])};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "LNHLP", p);
}

namespace {

// A custom button's caption and its tooltip after "^": a tooltip that names
// a sound is played, not shown.
std::string ShownButtonCaption(const std::string& written) {
  // E.g. "Save^Saves it" gives "Save - Saves it", "^Hint" gives "Hint", and "Play^ding.wav" gives
  // "Play".
  const std::size_t hat = written.find('^');
  const std::string caption = written.substr(0, hat);
  const std::string tooltip = hat == std::string::npos ? std::string() : written.substr(hat + 1);
  if (tooltip.empty() || EndsText(".WAV", tooltip)) return caption;
  return caption.empty() ? tooltip : caption + " - " + tooltip;
}

// The glyph the button shows, as the topic display paints it.
QImage CustomButtonGlyph(const TButtonParams& p) {
  std::string number = p.GlyphNumber;
  // A leading '#' is dropped, e.g. "#12" reads as 12.
  if (!number.empty() && number[0] == '#') number.erase(0, 1);
  QImage glyph = GetButtonGlyph(Number(number));
  // A glyph wider than 35 pixels loses its last column, e.g. 36 becomes 35.
  if (!glyph.isNull() && glyph.width() > 35) glyph = glyph.copy(0, 0, glyph.width() - 1, glyph.height());
  return glyph;
}

}  // namespace

std::string RenderCustomButton(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  const std::string key = "CBT(" + arguments + ")";
  const TButtonParams p = DecodeButtonParams(arguments);
  const TObjectPainter paint = [&](const std::string& file) {
    return RenderDrawnButtonImage(file, arguments, CustomButtonGlyph(p));
  };
  if (s.OutputRtf) {
    // These are the cases in which RenderButton also draws a picture instead of a DLL window.
    if (s.OutputWord || !s.UseExtensionDll || LinkProject().TopicStyle(state.Topic.Title) == 2)
      return RtfObjectPicture(state, key, paint, p.Action);
    std::string rest;
    const std::vector<std::string> f = LeadingFields(arguments, 5, rest);
    std::string caption = f[0];
    // An empty caption, or one starting with '^', gets a leading blank, e.g. "^tip" becomes "
    // ^tip".
    if (caption.empty() || caption[0] == '^') caption = " " + caption;
    std::string head, glyph;
    // The glyph part follows the last '|'; with no bar, the whole rest is the head.
    if (!SplitOnLastChar(rest, '|', head, glyph)) {
      head = rest;
      glyph.clear();
    }
    // The action follows three more numbers; only it is a macro.
    std::string numbers;
    // E.g. head "1,2,3,Macro(a,b)" gives numbers "1,2,3," and action "Macro(a,b)", since rest is
    // reused for the text after the three numbers.
    const std::vector<std::string> n = LeadingFields(head, 3, rest);
    for (const std::string& field : n) numbers += field + ",";
    std::string action = rest;
    NormalizeWinHelpMacro(action);
    std::vector<std::string> w{EncodeWinHelpName(caption), f[1], f[2], f[3], f[4], MakeKeywordToken(numbers + action)};
    if (!glyph.empty()) {
      const std::size_t comma = glyph.find(',');
      // The DLL name stops at the first '.' or ',', e.g. "TEBRIX.DLL,7" gives TEBRIX and glyph
      // index "7".
      const std::string dll = Trim(glyph.substr(0, std::min(comma, glyph.find('.'))));
      w.push_back(GlyphDll(dll));
      w.push_back(comma == std::string::npos ? std::string() : Trim(glyph.substr(comma + 1)));
    }
    return Window(state, "BNHLP", w);
  }
  if (!s.OutputHtml) return {};
  // The button leads where its macro does.
  TLinkProject& project = LinkProject();
  const std::string full = project.ConvertMacroToLink(p.Action, state.Topic.Title);
  const std::string converted = full.substr(0, full.find('>'));
  std::string target;
  if (!converted.empty() && project.TopicExists(converted)) {
    // An existing but unpublished topic leaves no target, so the button is not a link.
    if (project.IsPublished(converted)) target = converted;
  } else if (const std::string href = GetHtmlLinkTarget(p.Action); href != "#") {
    target = href;
  }
  const std::string caption = ShownButtonCaption(p.Caption);
  if (s.MaxRendering) {
    std::string text = caption;
    // Quotes are removed before escaping so the alt and title text carries none.
    std::erase(text, '"');
    text = EscapeHtmlAttribute(text);
    return WebObjectPicture(state, key, paint, target, "alt=\"" + text + "\" title=\"" + text + "\"");
  }
  if (target.empty()) return {};
  state.PendingText.clear();
  // The glyph source and number travel as the last argument, joined by '|'.
  AddTextLinkPieces(state, true, caption, GetTopicHref(target), p.GlyphSource + "|" + p.GlyphNumber);
  return "#";
}
