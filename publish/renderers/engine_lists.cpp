/*
 * Keeps the lists that renderers share across a build and builds WinHelp code fragments from them.
 * The lists are RTF font and colour tables, object picture parameter texts, WinHelp baggage and
 * bitmap names, and pages written in the run. While a TRendererRunBinding exists, the font, colour
 * and written-page lists are those of its publish run; otherwise the process-wide EngineLists
 * singleton is used. An object picture's file number is its position in the parameter registry, so
 * the same parameter text gives the same file until the lists are reset.
 */
#include "publish/renderers/engine_lists.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/publish_run.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/markup/topic_context.h"

namespace {

// Linear search with exact, case-sensitive comparison; first-insertion order is kept.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The index of the parameter text in the object picture registry; a new
// text is appended.
int ObjectPictureIndex(const std::string& parameters, bool& existed) {
  // The first new text gets 0; asking again with the same text returns 0 with existed set. Numbers
  // restart after CreateEngineLists or ResetEngineLists.
  auto& list = EngineLists().ObjectPictures;
  const auto it = std::find(list.begin(), list.end(), parameters);
  existed = it != list.end();
  if (existed) return static_cast<int>(it - list.begin());
  list.push_back(parameters);
  return static_cast<int>(list.size() - 1);
}

// Null when no binding is alive; nested bindings chain through their saved previous value.
TPublishRun* boundRun = nullptr;

// The anchor name of a topic of the outline; empty for anything else.
std::string AnchorOfTopic(const std::string& title) {
  // An empty result makes MakeWinHelpImageHotspot fall back to the macro text.
  if (title.empty() || !DefaultTopicContext().TopicExists(title)) return {};
  return MakeAnchorName(title);
}

}  // namespace

// Compares without regard to case but stores the face lower-cased. From an empty table, "Arial"
// and then "ARIAL" both return 0.
int RtfFontNumber(const std::string& face) {
  std::vector<std::string>& fonts = boundRun != nullptr ? boundRun->Fonts : EngineLists().RtfFonts;
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (SameText(fonts[i], face)) return static_cast<int>(i);
  fonts.push_back(AnsiLowerCase(face));
  return static_cast<int>(fonts.size() - 1);
}

int RtfColourNumber(long colour) {
  std::vector<std::string>& colours = boundRun != nullptr ? boundRun->Colours : EngineLists().RtfColours;
  // The first call seeds "0" at index 0, so colour 0 returns 0 and the first other colour gets 1.
  if (colours.empty()) colours.push_back("0");
  const std::string value = std::to_string(colour);
  const auto it = std::find(colours.begin(), colours.end(), value);
  if (it != colours.end()) return static_cast<int>(it - colours.begin());
  colours.push_back(value);
  return static_cast<int>(colours.size() - 1);
}

void RecordWrittenFile(const std::string& path) {
  // A preview takes precedence over a bound run; with neither, the path is not recorded.
  if (PreviewActive()) {
    auto& pages = PreviewChangedPages();
    if (std::find(pages.begin(), pages.end(), path) == pages.end()) pages.push_back(path);
  } else if (boundRun != nullptr) {
    boundRun->AddChangedPage(path);
  }
}

// Restoring the saved pointer in the destructor means bindings must end in reverse order of
// creation.
TRendererRunBinding::TRendererRunBinding(TPublishRun& run) : previous_(boundRun) { boundRun = &run; }
TRendererRunBinding::~TRendererRunBinding() { boundRun = previous_; }

TEngineLists& EngineLists() {
  static TEngineLists lists;
  return lists;
}

TWinHelpLists& WinHelpLists() {
  static TWinHelpLists lists;
  return lists;
}

// Stores lower-cased paths. Inserting at lower_bound keeps the list sorted and without duplicates,
// provided entries are only added here.
void AddWinHelpBaggage(const std::string& path) {
  auto& list = WinHelpLists().Baggage;
  const std::string lower = AnsiLowerCase(path);
  const auto at = std::lower_bound(list.begin(), list.end(), lower);
  if (at == list.end() || *at != lower) list.insert(at, lower);
}

void AddWinHelpBitmap(const std::string& upperName) { AddOnce(WinHelpLists().Bitmaps, upperName); }
void AddBaggageBitmapName(const std::string& upperName) { AddOnce(WinHelpLists().BaggageBitmapNames, upperName); }

void ClearWinHelpBuildLists() {
  WinHelpLists().Bitmaps.clear();
  WinHelpLists().BaggageBitmapNames.clear();
  WinHelpLists().SecondDllUsed = false;
}

void CreateEngineLists() { EngineLists() = TEngineLists(); }

// A null state resets only the engine lists.
void ResetEngineLists(TCompileState* state) {
  // The HTML Help project's file list belongs to the run: the driver empties
  // it before the once-per-run scripts add to it.
  EngineLists() = TEngineLists();
  if (state == nullptr) return;
  state->Fragments.clear();
  state->OpenRuns.clear();
  state->FontRunStack.clear();
  state->CurrentFontState.clear();
  state->PendingText.clear();
  state->WinHelpBitmaps.clear();
}

std::string DllWindowPrefix(TDllWindowSide side) {
  const char* open = side == TDllWindowSide::Left ? "\\{ewl " : side == TDllWindowSide::Right ? "\\{ewr " : "\\{ewc ";
  return std::string(open) + (PublishState().Use32BitCompiler ? "TEBRX32.DLL," : "TEBRIX.DLL,");
}

// 'd' or 'D' gives Right, 'g' or 'G' gives Left, and any other character gives Centre.
TDllWindowSide DllWindowSideOf(char position) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(position)));
  return c == 'D' ? TDllWindowSide::Right : c == 'G' ? TDllWindowSide::Left : TDllWindowSide::Centre;
}

std::string DllWindow(TDllWindowSide side, const std::string& windowClass, const std::string& parameters) {
  return DllWindowPrefix(side) + windowClass + "," + parameters + " \\}";
}

// Each field is trimmed. "a, b,,c" gives "a", "b", "", "c"; an empty text gives one empty field,
// and a trailing comma gives an empty last field.
std::vector<std::string> SplitCodeFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    out.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// An empty root stays empty instead of becoming a lone delimiter.
std::string RunOutputRoot() {
  const std::string root = PublicationRoot();
  return root.empty() ? root : IncludeTrailingPathDelimiter(root);
}

// The compile state's flag wins; otherwise the project's flag applies, and the result is false
// when there is no project.
bool RendererDebugMode(const TCompileState& state) {
  if (state.DebugMode) return true;
  const TkaskVrProject* project = VrProject();
  return project != nullptr && project->DebugMode;
}

// An extension of "?" means ".gif". The folder is "html/" for HTML Help, otherwise the configured
// one, and a slash is added when missing. For index 3, folder "Img" and ".gif", the result is root
// + "HTML/img/obj3.gif". existed reflects only the registry, even when the preview loop moves n
// past files already on disk.
std::string GetObjectImageName(const std::string& parameters, bool& existed) {
  int n = ObjectPictureIndex(parameters, existed);
  const TImageOutputSettings settings = GetImageOutputSettings();
  const bool htmlHelp = PublishState().OutputHtmlHelp;
  std::string folder = htmlHelp ? std::string("html/") : settings.Folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string ext = settings.Extension == "?" ? std::string(".gif") : settings.Extension;
  const std::string root = RunOutputRoot() + (htmlHelp ? "HTMLHELP/" : "HTML/");
  // A preview must not show an older picture of another object that the
  // browser still holds under the same number.
  if (PreviewActive())
    while (FileExists(root + AnsiLowerCase(folder) + "obj" + IntToStr(n) + ext)) ++n;
  // The folder and file part are lower-cased as one piece; the root keeps its case.
  const std::string path = root + AnsiLowerCase(folder + "obj" + IntToStr(n) + ext);
  RecordWrittenFile(path);
  return path;
}

// Gives the same number as GetObjectImageName for the same text, but skips no existing files and
// records nothing. "rtf/" is added only when RTF and Word output are both on.
std::string GetObjectBitmapPath(const std::string& parameters) {
  bool existed = false;
  const int n = ObjectPictureIndex(parameters, existed);
  return RunOutputRoot() + (PublishState().OutputRtf && PublishState().OutputWord ? "rtf/" : "") + "obj" +
         IntToStr(n) + ".bmp";
}

// On success, picture becomes the expanded full path. On failure it is left unchanged, and an
// error is reported only in debug mode.
bool CheckObjectImage(const TCompileState& state, const std::string& code, std::string& picture) {
  const std::string resolved = DefaultTopicContext().ResolvePicture(picture);
  if (!resolved.empty() && FileExists(resolved)) {
    picture = ExpandFileName(resolved);
    return true;
  }
  if (RendererDebugMode(state)) DefaultTopicContext().AddTopicError(code + " => " + picture + " " + MsgNotFound());
  return false;
}

// A target "Topic > win" gives the topic's anchor, " > " and "win". Without '>' and with an
// unknown topic, the context becomes "!" plus the macro. An empty macro or ";" then yields a bare
// picture with no hotspot.
std::string MakeWinHelpImageHotspot(const std::string& picture, const std::string& macro) {
  const std::string name = ExtractFileName(NormalizeSeparators(picture));
  const std::string target = ResolveMacroTarget(macro);
  std::string context;
  if (const std::size_t gt = target.find('>'); gt == std::string::npos) {
    context = AnchorOfTopic(target);
  } else {
    context = AnchorOfTopic(Trim(target.substr(0, gt))) + " > " + Trim(target.substr(gt + 1));
  }
  if (context.empty()) context = "!" + macro;
  if (context != "!" && context != "!;") return "{\\uldb \\{bmc " + name + " \\}}{\\v " + context + "}";
  return "\\{bmc " + name + " \\}";
}

void NormalizeWinHelpMacro(std::string& macro) {
  if (macro.empty()) return;
  macro = ConvertMacroTopicRefs(macro);
  const std::string lower = AnsiLowerCase(macro);
  // The flag stays set until ClearWinHelpBuildLists.
  if (lower.find("extractfile(") != std::string::npos || lower.find("script(") != std::string::npos)
    WinHelpLists().SecondDllUsed = true;
  // Drops one leading ';' only when more characters follow it.
  if (macro.size() > 1 && macro[0] == ';') macro.erase(0, 1);
  const std::string upper = UpperCase(macro);
  // Only JI( and PI( macros have their later argument rewritten.
  if (upper.find("JI(") == std::string::npos && upper.find("PI(") == std::string::npos) return;
  const std::size_t comma = macro.find(',');
  if (comma == std::string::npos) return;
  const std::size_t close = macro.find(')', comma);
  const std::size_t end = close == std::string::npos ? macro.size() : close;
  // Starts two characters after the first comma and stops at the first ')' after it, or at the
  // end. Letters, digits, '.' and '_' are kept; for example, "ma page" becomes "ma_page".
  for (std::size_t i = comma + 2; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(macro[i]);
    // The c < 128 test keeps only ASCII letters and digits whatever the locale; higher bytes go to
    // the switch.
    if (std::isalnum(c) && c < 128) continue;
    if (c == '.' || c == '_') continue;
    switch (c) {
      // Listed high bytes map to plain lower-case letters; any other byte becomes '_'.
      case 0xE0: macro[i] = 'a'; break;
      case 0xE7: macro[i] = 'c'; break;
      case 0xE8: case 0xE9: macro[i] = 'e'; break;
      case 0xF9: macro[i] = 'u'; break;
      case '\'':
        // The quote that closes the argument stays.
        if (i + 1 < macro.size() && macro[i + 1] == ')') break;
        macro[i] = '_';
        break;
      default: macro[i] = '_'; break;
    }
  }
}
