// The objects that a WinHelp topic shows as windows of a DLL: the window of
// any DLL, the extension DLL's check box, input field and text window, and
// the DLL forms of the drawn objects (glyph, figure, 3D rule). The DLL reads
// its parameters separated by blanks.
#include <vector>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"

namespace {

// The first `count` comma-separated fields, each trimmed (missing ones
// empty), and in `rest` the text after them, unchanged.
std::vector<std::string> LeadingFields(const std::string& text, std::size_t count, std::string& rest) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  bool more = true;
  while (fields.size() < count) {
    if (!more) {
      fields.emplace_back();
      continue;
    }
    const std::size_t comma = text.find(',', pos);
    fields.push_back(Trim(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
    more = comma != std::string::npos;
    pos = more ? comma + 1 : text.size();
  }
  rest = more ? text.substr(pos) : std::string();
  return fields;
}

int Number(const std::string& field) { return StrToIntDef(Trim(field), 0); }

// Red + 256 green + 65536 blue, as the DLL reads a colour; a part that is no
// number counts as 0.
std::string DecimalRgb(const std::string& r, const std::string& g, const std::string& b) {
  return std::to_string(static_cast<long>(Number(r)) + 256L * Number(g) + 65536L * Number(b));
}

std::string Blanks(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '@';
  return text;
}

// The glyph DLL's file name: the extension DLL has another name when built
// for the 32-bit compiler.
std::string GlyphDll(const std::string& name) {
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

std::string Window(TCompileState& state, const std::string& windowClass, const std::vector<std::string>& parameters) {
  state.PendingText.clear();
  return DllWindow(TDllWindowSide::Centre, windowClass, Join(parameters));
}

}  // namespace

std::string RenderDllCall(TCompileState& state, const std::string& arguments) {
  state.PendingText.clear();
  return "\\{ewc " + arguments + " \\}";
}

std::string RenderCheckBox(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 11, rest);
  std::vector<std::string> p{EncodeWinHelpName(f[0]), FoldAccentsSpacesToAt(f[1]), DecimalRgb(f[2], f[3], f[4]), f[5]};
  if (!f[6].empty() || !f[9].empty()) {
    p.insert(p.end(), {f[6], f[7], f[8], GlyphDll(f[9]), f[10]});
  }
  return Window(state, "CKHLP", p);
}

std::string RenderInputField(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 1, rest);
  std::vector<std::string> p{FoldAccentsSpacesToAt(f[0])};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "INHLP", p);
}

std::string RenderTextWindow(TCompileState& state, const std::string& arguments) {
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 9, rest);
  std::vector<std::string> p{Blanks(f[0]), Blanks(f[1]), f[2], f[3], f[4], f[5], FoldAccentsSpacesToAt(f[6]), f[7], f[8]};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "WRHLP", p);
}

// The drawn objects are pictures everywhere but in WinHelp with the extension
// DLL; the web forms that need no picture are written here, the pictured
// forms are not drawn yet and give nothing.
std::string RenderWingdingsSymbol(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (!s.OutputRtf || s.OutputWord || !s.UseExtensionDll) return {};
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 6, rest);
  // A size written with decimals is read as its whole part.
  const std::string size = f[0].substr(0, f[0].find_first_of(".,"));
  std::vector<std::string> p{std::to_string(Number(size)), SameText(f[1], "G") ? "700" : "400", f[2], f[3], f[4], f[5]};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "SYHLP", p);
}

std::string RenderFigure(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (!s.OutputRtf || s.OutputWord || !s.UseExtensionDll) return {};
  std::string rest;
  std::vector<std::string> p = LeadingFields(arguments, 6, rest);
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "DRHLP", p);
}

std::string RenderRule3D(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (s.OutputHtml) {
    if (s.MaxRendering) return {};
    state.PendingText.clear();
    return "<hr />";
  }
  if (!s.OutputRtf || s.OutputWord || !s.UseExtensionDll) return {};
  std::string rest;
  const std::vector<std::string> f = LeadingFields(arguments, 5, rest);
  std::vector<std::string> p{f[0], f[1], DecimalRgb(f[2], f[3], f[4])};
  if (!rest.empty()) p.push_back(rest);
  return Window(state, "LNHLP", p);
}
