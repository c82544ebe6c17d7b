/*
 * Writes the WinHelp project (.hpj) text for a publication. WinHelpProjectText appends the
 * sections in a fixed order: [CONFIG], [OPTIONS], [WINDOWS], one [CONFIG:name] per secondary
 * window, [FILES], [BITMAPS], [BAGGAGE] and, when per-topic properties exist, [MAP], each line
 * ending in CRLF. The settings come from the installed THelpProject's HelpSettings and from the
 * TWinHelpRun. WriteHpjConfig is the only writer that changes the run, setting SecondDllUsed.
 * WriteHpjFile creates the folder and writes the whole text with WriteFileAtomic.
 */
#include "publish/help/winhelp_project.h"

#include <algorithm>

#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "project/store/topic_store.h"
#include "publish/help/context_number_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/winhelp_macros.h"

namespace {

const char* const kCrLf = "\r\n";
// WinHelp macros quote a string with a grave accent and an apostrophe.
const char kOpen = '`';
const char kClose = '\'';
// The standard overlapped window: the main window keeps WinHelp's own look.
constexpr std::uint32_t kStandardWindowStyle = 13565952;
// The size of the routine table in CallsSecondDll.
constexpr int kSecondDllRoutinesCount = 4;

// Quoted("a.dll") gives `a.dll'; the text goes between the marks as it is.
std::string Quoted(const std::string& text) { return kOpen + text + kClose; }

// Builds a line such as RR(`mmsystem.dll',`sndPlaySound',`Si').
std::string Register(const std::string& dll, const std::string& routine, const std::string& signature) {
  return "RR(" + Quoted(dll) + "," + Quoted(routine) + "," + Quoted(signature) + ")";
}

void Add(std::string& out, const std::string& line) { out += line + kCrLf; }

// Keeps at most size bytes; a shorter text is returned whole.
std::string Cut(const std::string& text, std::size_t size) { return text.substr(0, std::min(size, text.size())); }

// Only file names are compared, ignoring case and folders, so "imgs/B.bmp" and "b.BMP" match.
bool SameName(const std::string& a, const std::string& b) {
  return AnsiSameText(ExtractFileName(NormalizeSeparators(a)), ExtractFileName(NormalizeSeparators(b)));
}
bool Listed(const std::vector<std::string>& list, const std::string& file) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return SameName(entry, file); });
}

// The routines of the second extension DLL that a macro may call.
bool CallsSecondDll(const std::string& macro) {
  // The macro is trimmed, upper-cased and cut at its first '(': " script ( x ) " gives "SCRIPT",
  // which is in the table.
  static const char* const kRoutines[kSecondDllRoutinesCount] = {"EXTRACTFILE", "RUNFORM", "RUNMODALFORM", "SCRIPT"};
  std::string name = UpperCase(Trim(macro));
  name = Trim(name.substr(0, name.find('(')));
  return std::find(std::begin(kRoutines), std::end(kRoutines), name) != std::end(kRoutines);
}

// The start-up macros, up to the first empty one.
std::vector<std::string> StartupMacros(const std::string& text) {
  // Splits on ';' only. "A();;B()" yields just "A()" because the empty piece stops the scan, and a
  // trailing ';' ends it cleanly. Pieces are not trimmed, so " B()" keeps its space.
  std::vector<std::string> macros;
  std::string rest = text;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    std::string macro = rest.substr(0, semi);
    if (macro.empty()) break;
    macros.push_back(std::move(macro));
    if (semi == std::string::npos) break;
    rest.erase(0, semi + 1);
  }
  return macros;
}

// ColorToRGB resolves the colour to a plain RGB value, written low byte first: 0x00FF8000 gives
// "(0,128,255)". A three-byte value is at most 13 characters, so the cut to 15 never shortens it.
std::string Rgb(TColor colour) {
  const TColor c = ColorToRGB(colour);
  return Cut("(" + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
                 std::to_string((c >> 16) & 0xFF) + ")",
             15);
}

// Always at least one window (the main one) and at most kWindowSlots, whatever count is stored.
int WindowCount(const TProjectData& d) { return std::clamp(d.WindowCount, 1, kWindowSlots); }

}  // namespace

std::string ExtensionDllName(bool use32BitCompiler) { return use32BitCompiler ? "TEBRX32.DLL" : "TEBRIX.DLL"; }

// A VistaCompatible project stops after the optional browse buttons, so none of the registrations,
// macros or window code follow. run.SecondDllUsed is only ever set here, never cleared, so a flag
// the caller already set still registers the second DLL.
void WriteHpjConfig(THelpProject& project, TWinHelpRun& run, std::string& out) {
  const TProjectData& d = project.HelpSettings();
  const std::string dll = ExtensionDllName(run.Use32BitCompiler);
  Add(out, "[CONFIG]");
  if (d.SequentialBrowsing == 1) Add(out, "BrowseButtons()");
  // A help file meant for recent Windows calls no DLL and no window routine.
  if (project.VistaCompatible()) return;
  // The start-up macros below may call the second DLL: its routines must be
  // registered before any macro uses them.
  for (const std::string& macro : StartupMacros(d.StartupMacros))
    if (CallsSecondDll(macro)) run.SecondDllUsed = true;
  // sndPlaySound is registered in every project that is not Vista-compatible, ahead of all macros.
  Add(out, Register("mmsystem.dll", "sndPlaySound", "Si"));
  if (run.SecondDllUsed) {
    Add(out, Register("vrn32ext.dll", "ExtractFile", "SSS"));
    Add(out, Register("vrn32ext.dll", "RunForm", "SSS"));
    Add(out, Register("vrn32ext.dll", "RunModalForm", "SSS"));
    Add(out, Register("vrn32ext.dll", "Script", "SS"));
  }
  // The extended routines are registered only when NewMacros is 1 and the run uses the extension
  // DLL. An entry with a null Dll uses the name from ExtensionDllName, while mciSendString comes
  // from mmsystem.dll.
  if (d.NewMacros == 1 && run.UseExtensionDll) {
    struct TRoutine {
      const char* Dll;  // nullptr: the publication's DLL
      const char* Name;
      const char* Signature;
    };
    static const TRoutine kRoutines[] = {
        {nullptr, "ShowPopupXY", "SSii"},   {nullptr, "SendMacro", "SS"},
        {nullptr, "YesNo", "uSSS"},         {nullptr, "FxMoving", "uiS"},
        {nullptr, "FxMove", "uiiii"},       {nullptr, "FxSize", "uiiii"},
        {nullptr, "BFxMove", "uii"},        {nullptr, "BFxSize", "uii"},
        {nullptr, "CreateBackScreen", "iiiiSU"}, {nullptr, "ChangeBackScreen", "iiii"},
        {nullptr, "HelpHintProp", "UUiii"}, {"mmsystem.dll", "mciSendString", "SSuu"},
        {nullptr, "DMacro", "SSS"},         {nullptr, "Lock", "SSSS"},
        {nullptr, "RunVideo", "Sii"},       {nullptr, "StopVideo", ""},
        {nullptr, "PlayVideo", "Sii"},      {nullptr, "PauseVideo", ""},
        {nullptr, "FwdVideo", ""},          {nullptr, "RwdVideo", ""},
        {nullptr, "EndVideo", ""},          {nullptr, "StartVideo", ""},
        {nullptr, "FFwdVideo", ""},         {nullptr, "RFwdVideo", ""},
        {nullptr, "PlayCDAudio", ""},       {nullptr, "PauseCDAudio", ""},
        {nullptr, "StopCDAudio", ""},       {nullptr, "EjectCDAudio", ""},
        {nullptr, "TrackCDAudio", "i"},     {nullptr, "PlayCDAudioFromTo", "ii"},
        {nullptr, "SetCopyright", "S"},
    };
    for (const TRoutine& r : kRoutines) Add(out, Register(r.Dll ? r.Dll : dll, r.Name, r.Signature));
    // SetCopyright was registered just above, so its call comes last; the translated text goes
    // inside double quotes as it is.
    Add(out, "SetCopyright(\"" + project.TranslateText(d.Copyright) + "\")");
  }
  // Macros of every project, then of this one, kept by the author in the
  // work folder's "CONFIG.PRJ"; a missing file gives none.
  const std::string globals = project.WorkFolder() + "CONFIG.PRJ";
  if (FileExists(globals)) {
    TIniFile32 ini(globals);
    // Section "Macros globales" is read before the project's own section, and each entry read
    // becomes one line.
    for (const std::string& section : {std::string("Macros globales"), project.ProjectName()}) {
      TStringList values;
      ini.ReadValues(section, values);
      for (int i = 0; i < values.Count(); ++i) Add(out, values[i]);
    }
  }
  // The start-up macros follow the INI macros; ResolveMacroTarget runs on each one first, and the
  // text with its topic references converted is what gets written.
  for (const std::string& macro : StartupMacros(d.StartupMacros)) {
    ResolveMacroTarget(macro);
    Add(out, ConvertMacroTopicRefs(macro));
  }
  // A Glossaire button that jumps into <project>.HLP is added unless the run has no index page.
  if (!run.NoIndexPage) {
    Add(out, "CB(" + Quoted("id_Glossaire") + "," + Quoted("Glossaire") + ",\"JI(" +
                 Quoted(project.ProjectName() + ".HLP") + "," + Quoted("__A_") + ")\")");
  }
  const std::string exitCaption = Trim(project.TranslateText(d.ExitCaption));
  // The exit button appears only for a caption that is non-blank after translation.
  if (!exitCaption.empty())
    Add(out, "CB(" + Quoted("id_Exit") + "," + Quoted(exitCaption) + ",\" Exit() \")");
  if (run.UseExtensionDll) {
    Add(out, Register(dll, "Load_Boutons_BiEtats", "S"));
    Add(out, "Load_Boutons_BiEtats(qchPath)");
  }
  Add(out, "RR(\"user.exe\", \"EnableMenuItem\", \"uuu\")");
  Add(out, "RR(\"user.exe\",\"GetSubMenu\",\"u=uu\")");
  Add(out, "RR(\"user.exe\",\"GetMenu\",\"u=u\")");
  Add(out, "RR(\"user.exe\",\"GetActiveWindow\",\"u=\")");
  Add(out, "RR(\"user.exe\",\"DestroyMenu\",\"u=u\")");
  Add(out, "RR(\"user.exe\",\"SetMenu\",\"uu\")");
  // The menu bar is removed only for the 16-bit compiler.
  if (d.RemoveMenuBar != 0 && !run.Use32BitCompiler) {
    Add(out, "DestroyMenu(GetMenu(GetActiveWindow()))");
    Add(out, "SetMenu(GetActiveWindow(), 0)");
  }
  // The window code runs only when the stored style differs from the standard one; the position
  // values come from slot 0, the main window.
  if (d.MainWindowStyle != kStandardWindowStyle) {
    const TRecordFenetres& w = d.Windows;
    const std::string x = std::to_string(w.X[0]), y = std::to_string(w.Y[0]);
    const std::string width = std::to_string(w.Width[0]), height = std::to_string(w.Height[0]);
    Add(out, "RR(\"user.exe\", \"SetWindowLong\", \"UiU\")");
    Add(out, "RR(\"user.exe\",\"SetWindowPos\",\"Uuiiiiu\")");
    const std::uint32_t style = d.MainWindowStyle + 0x16000000u;
    Add(out, "SetWindowLong(hwndApp,-16,0x" + IntToHex(style, 8) + ")");
    Add(out, "SetWindowPos(hwndApp,0,0,0,0,0,0x0027)");
    Add(out, "PositionWindow(0,0,0,0,2," + Quoted("main") + ")");
    // Multi-resolution placement needs the extension DLL, so without it mode is 0 and
    // PositionWindow uses the stored place. Mode 1 keeps the stored x,y, while mode 2 passes
    // -1,-1.
    const int mode = run.UseExtensionDll ? d.MainWindowSize : 0;
    if (mode == 1 || mode == 2) {
      Add(out, "RR(" + Quoted(dll) + " ,\"VRN_MultiResolution\",\"iiiiii\")");
      // The screen size is read at publishing time, so the help file carries the author's
      // resolution.
      const std::string screen = std::to_string(project.ScreenWidth()) + "," + std::to_string(project.ScreenHeight());
      const std::string place = mode == 1 ? x + "," + y : std::string("-1,-1");
      Add(out, "VRN_MultiResolution(" + screen + "," + place + "," + width + "," + height + ")");
    } else {
      Add(out, "PositionWindow(" + x + "," + y + "," + width + "," + height + ",1," + Quoted("main") + ")");
    }
  }
  // The menu entries the author switched off, greyed by position.
  static const int kMenu[9][2] = {{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {2, 0}, {3, 0}, {3, 1}, {3, 3}};
  // kMenu and MenuItems share the index: MenuItems[3] == 0 greys submenu 1, item 0, and any
  // nonzero value leaves the entry alone.
  for (int i = 0; i < 9; ++i) {
    if (d.MenuItems[static_cast<std::size_t>(i)] != 0) continue;
    Add(out, "EnableMenuItem(GetSubMenu(GetMenu(GetActiveWindow()), " + std::to_string(kMenu[i][0]) + "), " +
                 std::to_string(kMenu[i][1]) + ", 1027) ");
  }
}

// A topicIndex below 2 (the project entry 1, or 0) gets a CONTENTS line. Without a contents page
// it names the topic of outline entry 2; otherwise it names the translated contents title, and
// either way the name is turned into an anchor.
void WriteHpjOptions(THelpProject& project, const TWinHelpRun& run, int topicIndex, std::string& out) {
  const TProjectData& d = project.HelpSettings();
  Add(out, "[OPTIONS]");
  Add(out, "ERRORLOG=" + project.PublicationName() + ".ERR");
  if (topicIndex < 2) {
    const std::string contents =
        run.NoContentsPage ? project.TopicName(project.OutlineTitle(2)) : project.ContentsTitle();
    Add(out, "CONTENTS=" + MakeAnchorName(contents));
  }
  if (d.DetailedReport == 1) Add(out, "REPORT=ON");
  if (!d.IconFile.empty()) Add(out, "ICON=" + d.IconFile);
  if (!d.Citation.empty()) Add(out, "CITATION=" + project.SubstituteFields("[#9]"));
  if (!d.Title.empty()) Add(out, "TITLE=" + project.SubstituteFields("[#7]"));
  if (!d.Copyright.empty()) Add(out, "COPYRIGHT=" + project.SubstituteFields("[#8]"));
  Add(out, "ROOT=" + ExcludeTrailingPathDelimiter(run.OutputRoot));
  if (d.OptimiseForCd == 1) Add(out, "OPTCDROM=YES");
  // A Compression value outside 0 to 2 writes no COMPRESS line.
  if (d.Compression == 0) Add(out, "COMPRESS=OFF");
  else if (d.Compression == 1) Add(out, "COMPRESS=MEDIUM");
  else if (d.Compression == 2) Add(out, "COMPRESS=HIGH");
  Add(out, "WARNING=1");
}

void WriteHpjWindows(THelpProject& project, const TWinHelpRun& run, std::string& out) {
  const TProjectData& d = project.HelpSettings();
  const TRecordFenetres& w = d.Windows;
  Add(out, "[WINDOWS]");
  const int count = WindowCount(d);
  for (int i = 0; i < count; ++i) {
    const auto s = static_cast<std::size_t>(i);
    // Slot 0 is always named main; other names are cut to 50 characters, as are the translated
    // captions.
    const std::string name = i == 0 ? std::string("main") : Cut(w.Names[s], 50);
    const std::string caption = Cut(project.TranslateText(w.Captions[s]), 50);
    int flags = w.OnTop[s];
    // For the 32-bit compiler, a secondary window whose height follows the text adds 2 to its
    // flags. The flag text gets an "f" prefix for that compiler and is cut to two characters, so
    // OnTop 1 plus 2 gives "f3".
    if (LowerCase(name) != "main" && run.Use32BitCompiler && w.HeightFromText[s] != 0) flags += 2;
    const std::string flagText = Cut((run.Use32BitCompiler ? "f" : "") + std::to_string(flags), 2);
    int x = w.X[s], y = w.Y[s], width = w.Width[s], height = w.Height[s];
    // A maximised window is written at 0,0 with a size of 1023 by 1023.
    if (w.Maximised[s] != 0) x = 0, y = 0, width = 1023, height = 1023;
    // The state is 1 when maximised, plus the button bits for a secondary window; the main window
    // adds its buttons plus 4 only for the 32-bit compiler.
    long long state = w.Maximised[s] != 0 ? 1 : 0;
    if (i > 0) state += w.Buttons[s];
    else if (run.Use32BitCompiler) state += static_cast<long long>(w.Buttons[s]) + 4;
    // The main window keeps WinHelp's own place unless the author gave one.
    if (i == 0 && x <= 0 && y <= 0 && width <= 0 && height <= 0) continue;
    // Name, caption and quotes are cut together to 105 characters before the position, state,
    // colours and flags are added.
    const std::string head = Cut(name + "=\"" + caption + "\",", 105);
    Add(out, head + "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                 std::to_string(height) + ")," + std::to_string(state) + "," + Rgb(w.ScrollingZoneColour[s]) + "," +
                 Rgb(w.FixedZoneColour[s]) + "," + flagText);
  }
}

// Only for the 32-bit compiler: each secondary window gets its own section with its macros as one
// line. Names are used uncut here, while [WINDOWS] cuts them to 50.
void WriteHpjWindowConfigs(THelpProject& project, const TWinHelpRun& run, std::string& out) {
  if (!run.Use32BitCompiler) return;
  const TProjectData& d = project.HelpSettings();
  const int count = WindowCount(d);
  for (int i = 1; i < count; ++i) {
    const auto s = static_cast<std::size_t>(i);
    Add(out, "[CONFIG:" + d.Windows.Names[s] + "]");
    Add(out, d.Windows.Macros[s]);
  }
}

void WriteHpjFiles(const TWinHelpRun& run, std::string& out) {
  Add(out, "[FILES]");
  // The run's single RTF is the only topic file listed.
  Add(out, run.RtfFile);
}

void WriteHpjBitmaps(THelpProject& project, const TWinHelpRun& run, std::string& out) {
  (void)project;
  Add(out, "[BITMAPS]");
  // The 32-bit compiler takes the pictures the RTF names; the 16-bit one is
  // given them all.
  TStringList used;
  // Pictures are reduced to their file names before they serve as the filter.
  for (const std::string& picture : run.Bitmaps) used.Add(ExtractFileName(NormalizeSeparators(picture)));
  TStringList lines;
  WritePictureList(lines, run.Use32BitCompiler ? &used : nullptr);
  for (int i = 0; i < lines.Count(); ++i) Add(out, lines[i]);
}

// An empty ExtraFiles list writes no [BAGGAGE] header. A .BMP or .WMF file is kept only when the
// run lists it in BaggagePictures, and any other file only when its name contains ".JP".
void WriteHpjBaggage(THelpProject& project, const TWinHelpRun& run, std::string& out) {
  const TStringList& files = StoreLists().ExtraFiles;
  if (files.Count() == 0) return;
  Add(out, "[BAGGAGE]");
  for (int n = 0; n < files.Count(); ++n) {
    const std::string& entry = files[n];
    const std::string upper = AnsiUpperCase(ExtractFileName(NormalizeSeparators(entry)));
    const bool picture = upper.find(".BMP") != std::string::npos || upper.find(".WMF") != std::string::npos;
    if (picture ? !Listed(run.BaggagePictures, entry) : upper.find(".JP") == std::string::npos) continue;
    std::string path;
    // An entry with a folder is used with its separators normalised and repeated '/' collapsed. A
    // bare name is looked for in the output root's IMAGES.VRN, then in the work folder's, and
    // stays bare when neither folder has it.
    if (entry.find('/') != std::string::npos || entry.find('\\') != std::string::npos) {
      path = CollapseRepeatedChar(NormalizeSeparators(entry), '/');
    } else {
      path = entry;
      for (const std::string& candidate :
           {IncludeTrailingPathDelimiter(run.OutputRoot) + "IMAGES.VRN/" + entry,
            project.WorkFolder() + "IMAGES.VRN/" + entry}) {
        if (FileExists(candidate)) {
          path = candidate;
          break;
        }
      }
      // Only bare-name entries ending in .bmp are reduced to 256 colours; entries with a folder
      // are left as they are.
      if (EndsText(".bmp", path)) ReduceBitmapTo256Colors(path);
    }
    // A picture that cannot be found is left out.
    if (FileExists(path)) Add(out, AnsiUpperCase(path));
  }
}

// path is passed on only for the [MAP] section built by WriteHpjMap, which appears only when the
// per-topic properties INI is open.
std::string WinHelpProjectText(THelpProject& project, TWinHelpRun& run, const std::string& path, int topicIndex) {
  std::string out;
  WriteHpjConfig(project, run, out);
  WriteHpjOptions(project, run, topicIndex, out);
  WriteHpjWindows(project, run, out);
  WriteHpjWindowConfigs(project, run, out);
  WriteHpjFiles(run, out);
  WriteHpjBitmaps(project, run, out);
  WriteHpjBaggage(project, run, out);
  if (project.HasTopicProperties()) {
    Add(out, "[MAP]");
    Add(out, WriteHpjMap(project, path, topicIndex));
  }
  return out;
}

void WriteHpjFile(THelpProject& project, TWinHelpRun& run, const std::string& path, int topicIndex) {
  // The target folder is created first, and the whole text is built before WriteFileAtomic is
  // called.
  ForceFolder(ExtractFilePath(path));
  WriteFileAtomic(path, WinHelpProjectText(project, run, path, topicIndex));
}
