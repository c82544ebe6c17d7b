// Pictures with clickable zones: a client-side map in web and HTML Help
// output, the extension DLL's map window with its zone file in WinHelp, the
// plain picture in the other RTF outputs.
//
// The zones come from the author's map file, which publication only reads:
// the jump macros the outputs need are made in memory.
#include <memory>

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/links/link_targets.h"
#include "publish/objects/object_files.h"
#include "publish/objects/picture_objects.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/image_export.h"
#include "publish/renderers/pictures.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/display/object_params.h"
#include "topic/pictures/picture_loader.h"

namespace {

// A damaged map file may claim any number of zones; no editor writes more.
constexpr int kMaxZones = 10000;

// One zone of the map file. Every field is copied from the keys of its "Z<n>" section. XR, YR and
// NI are only passed on to the WinHelp zone file.
struct TZone {
  int X = 0, Y = 0, Width = 0, Height = 0, XR = 0, YR = 0, NI = 0, Type = 0;
  std::string Macro, Tip;
};

// Read is false when the file is missing or cannot be opened, and then Zones stays empty.
// Frequency falls back to 1 when the file does not give it.
struct TImageMap {
  bool Read = false;
  int Frequency = 1;
  std::string Resource;
  std::vector<TZone> Zones;
};

std::string NoQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// The zones of the map file; Read is false when it cannot be read.
TImageMap ReadImageMap(const std::string& file) {
  TImageMap map;
  // A missing file is not an error: the picture is then shown without zones.
  if (file.empty() || !FileExists(file)) return map;
  std::unique_ptr<TIniFile32> ini;
  try {
    ini = std::make_unique<TIniFile32>(file);
  } catch (const std::exception&) {
    return map;
  }
  map.Read = true;
  // A negative count reads as 0, and a count above kMaxZones is cut down to it.
  const int count = std::clamp(ini->ReadInteger("Setup", "Nombre zones", 0), 0, kMaxZones);
  map.Frequency = ini->ReadInteger("Setup", "Frq", 1);
  map.Resource = ini->ReadString("Setup", "Ressource", "");
  // Tooltips are read from a key that carries the project's language suffix; without a project the
  // suffix is empty.
  const std::string tipKey = "TIPS" + PictureObjectProject().LanguageSuffix();
  // Sections are numbered from Z1 to Z<count>; a section that is absent gives a zone of zeros and
  // empty texts.
  for (int k = 1; k <= count; ++k) {
    const std::string section = "Z" + std::to_string(k);
    TZone z;
    z.X = ini->ReadInteger(section, "X", 0);
    z.Y = ini->ReadInteger(section, "Y", 0);
    z.Width = ini->ReadInteger(section, "L", 0);
    z.Height = ini->ReadInteger(section, "H", 0);
    z.XR = ini->ReadInteger(section, "XR", 0);
    z.YR = ini->ReadInteger(section, "YR", 0);
    z.NI = ini->ReadInteger(section, "NI", 0);
    z.Type = ini->ReadInteger(section, "Type", 0);
    // A topic named alone becomes its jump macro, here and not in the file.
    z.Macro = MakeJumpMacro(Trim(ini->ReadString(section, "Macro", "")));
    z.Tip = ini->ReadString(section, tipKey, "");
    map.Zones.push_back(std::move(z));
  }
  return map;
}

// A zone whose position and size are all zero or less is left out of the HTML map; the WinHelp
// zone file still lists it.
bool HasArea(const TZone& z) { return z.X > 0 || z.Y > 0 || z.Width > 0 || z.Height > 0; }

std::string FileNameOf(const std::string& path) { return ExtractFileName(NormalizeSeparators(path)); }

std::string RenderHtmlMap(TCompileState& state, const std::string& picture, const TImageMap& map) {
  int width = 0, height = 0;
  // Publishes the picture and reads back its size; a size of 0 leaves out the width and height
  // attributes.
  PublishImage(picture, width, height);
  const std::string src = PageSrc(GetOutputImageName(picture));
  const std::string size = width > 0 && height > 0
                               ? " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\""
                               : std::string();
  const std::string name = FileNameOf(picture);
  state.Fragments.clear();
  // HTML level 1, or a map that could not be read, gives the plain picture with its file name as
  // alt and title.
  if (PublishState().HtmlLevel == 1 || !map.Read) {
    const std::string alt = EscapeHtmlAttribute(NoQuotes(name));
    AddImageLinkPieces(state, "src=\"" + EscapeHtmlAttribute(src) + "\"", "",
                       Trim(size + " alt=\"" + alt + "\" title=\"" + alt + "\""));
    return "#";
  }
  const std::string mapName = ChangeFileExt(name, "");
  std::string alt = PictureObjectProject().ImageAlt(picture);
  // Without an alt text from the project, the alt is the clickable-image message followed by the
  // map's name.
  if (alt.empty()) alt = MsgClickableImage() + " " + mapName;
  alt = EscapeHtmlAttribute(NoQuotes(alt));
  // The map's name is the picture's file name without its extension, and it serves as both the map
  // name and the map id, matching the img's usemap.
  const std::string id = EscapeHtmlAttribute(mapName);
  state.Fragments.push_back("<img src=\"" + EscapeHtmlAttribute(src) + "\"" + size + " usemap=\"#" + id + "\" alt=\"" +
                            alt + "\" title=\"" + alt + "\" border=\"0\" />");
  std::string areas = "<map name=\"" + id + "\" id=\"" + id + "\">";
  for (const TZone& z : map.Zones) {
    if (!HasArea(z)) continue;
    const std::string tip = EscapeHtmlAttribute(NoQuotes(z.Tip));
    areas += "<area shape=\"rect\" href=\"" + EscapeHtmlAttribute(GetHtmlLinkTarget(z.Macro)) + "\" alt=\"" + tip +
             "\" title=\"" + tip + "\" coords=\"" + FormatAreaCoords(z.X, z.Y, z.Width, z.Height) + "\" />";
  }
  state.Fragments.push_back(areas + "</map>\r\n");
  return "#";
}

std::string RenderWinHelpMap(const std::string& position, const std::string& picture, const std::string& mapFile,
                             const TImageMap& map) {
  if (!map.Read) return {};
  const std::string folder = ExtractFilePath(NormalizeSeparators(picture));
  // The zones' picture, as a bitmap.
  std::string resource = map.Resource.empty() ? picture : folder + FileNameOf(map.Resource);
  if (!FileExists(resource)) resource = picture;
  resource = WinHelpBitmapOf(resource);
  AddWinHelpBaggage(AnsiLowerCase(resource));
  AddBaggageBitmapName(AnsiUpperCase(FileNameOf(resource)));
  // The zone file, written beside the run's WinHelp files.
  const std::string root = RunOutputRoot();
  if (root.empty()) return {};
  // With root "C:/out/", map "pics/Plan.map" and the 32-bit compiler, the zone file is
  // "C:/out/hlp32/plan.imp".
  const std::string zoneFile =
      root + (PublishState().Use32BitCompiler ? "hlp32/" : "hlp16/") + AnsiLowerCase(ChangeFileExt(FileNameOf(mapFile), ".imp"));
  // The first line names the bitmap, and the second gives the zone count and the frequency joined
  // by "^"; each zone then takes one line of nine "^"-joined values that ends with its WinHelp
  // macro.
  std::string lines = FileNameOf(resource) + "\r\n" + std::to_string(map.Zones.size()) + "^" +
                      std::to_string(map.Frequency) + "\r\n";
  for (const TZone& z : map.Zones) {
    std::string macro = z.Macro;
    NormalizeWinHelpMacro(macro);
    lines += std::to_string(z.Type) + "^" + std::to_string(z.X) + "^" + std::to_string(z.Y) + "^" +
             std::to_string(z.Width) + "^" + std::to_string(z.Height) + "^" + std::to_string(z.NI) + "^" +
             std::to_string(z.XR) + "^" + std::to_string(z.YR) + "^" + macro + "\r\n";
  }
  // A zone file that cannot be written drops the whole map window, and nothing is added to the
  // baggage.
  try {
    ForceFolder(ExtractFilePath(zoneFile));
    WriteFileAtomic(zoneFile, lines);
  } catch (const std::exception&) {
    return {};
  }
  AddWinHelpBaggage(AnsiLowerCase(zoneFile));
  const std::string bitmap = WinHelpBitmapOf(picture);
  AddWinHelpBaggage(AnsiLowerCase(bitmap));
  AddBaggageBitmapName(AnsiUpperCase(FileNameOf(bitmap)));
  const TOPicture shown(picture);
  const int width = shown.Loaded() ? shown.Width() : 0, height = shown.Loaded() ? shown.Height() : 0;
  // The first letter of the position chooses the side (empty means C); any letter other than C, D
  // or G gives nothing.
  const char side = position.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(position[0])));
  if (side != 'C' && side != 'D' && side != 'G') return {};
  return DllWindow(DllWindowSideOf(side), "MAPHLP",
                   std::to_string(width) + " " + std::to_string(height) + " " + ChangeFileExt(FileNameOf(bitmap), ""));
}

}  // namespace

// Gives the corners, not the size: 10, 20 with size 30×40 gives "10,20,40,60".
std::string FormatAreaCoords(int x, int y, int width, int height) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + width) + "," +
         std::to_string(y + height);
}

// Returns the counter's current value and then moves it on.
std::string NextAreaNumber(int& counter) { return std::to_string(counter++); }

std::string RenderImageMap(TCompileState& state, const std::string& arguments) {
  const TPublishState& s = PublishState();
  if (!s.OutputHtml && !s.OutputRtf) return {};
  const std::vector<std::string> fields = SplitCodeFields(arguments);
  // The first field is the WinHelp window position and the second is the picture; a missing field
  // is empty.
  const std::string position = fields.empty() ? std::string() : fields[0];
  std::string picture = fields.size() > 1 ? fields[1] : std::string();
  if (picture.empty() || !CheckObjectImage(state, "MAP(" + arguments + ")", picture)) return {};
  // The map file shares the picture's name, with ".map", and is looked up through the system image
  // path.
  const std::string mapFile = GetSystemImagePath(ChangeFileExt(picture, ".map"));
  const TImageMap map = ReadImageMap(mapFile);
  state.PendingText.clear();
  // Numbered callouts drawn on the picture stand for it.
  try {
    if (const std::string callout = MakeCalloutImage(picture); !callout.empty()) picture = callout;
  } catch (const std::exception&) {
  }
  // HTML comes first; WinHelp with the DLL gets the map window, Word gets the embedded picture,
  // and plain WinHelp gets a hotspot with no macro.
  if (s.OutputHtml) return RenderHtmlMap(state, picture, map);
  if (s.UseExtensionDll && !s.OutputWord) return RenderWinHelpMap(position, picture, mapFile, map);
  if (s.OutputWord) {
    const std::string embedded = RtfPngPicture(picture);
    if (embedded.empty()) return {};
    state.Fragments = {embedded};
    return "#";
  }
  std::string bitmap = WinHelpBitmapOf(picture);
  RegisterWinHelpBitmap(bitmap);
  return MakeWinHelpImageHotspot(bitmap, "");
}

// ---------------------------------------------------------------- project

std::string TPictureObjectProject::LanguageSuffix() {
  // Without a project, there is no language suffix.
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetLanguageSuffix() : std::string();
}

std::string TPictureObjectProject::ImageAlt(const std::string& picture) {
  TkaskVrProject* project = VrProject();
  // Without a project, there is no alt text.
  return project != nullptr ? project->GetImageAlt(picture) : std::string();
}

namespace {
TPictureObjectProject* installedProject = nullptr;
}

// Until SetPictureObjectProject installs a project, and again after it is given nullptr, calls go
// to a default object that lasts for the whole process.
TPictureObjectProject& PictureObjectProject() {
  static TPictureObjectProject fallback;
  return installedProject != nullptr ? *installedProject : fallback;
}

void SetPictureObjectProject(TPictureObjectProject* project) { installedProject = project; }
