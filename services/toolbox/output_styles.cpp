/*
 * Reads text styles and web-output fonts and colours from the application INI, with built-in
 * defaults whenever there is no INI. It also decides the output names of pictures. A page role
 * resolves through the project file's style names before the "STYLES" section is read. An image
 * name combines "Bmp Format", "Bmp Relatif", the conversion cache, the file's own extension and
 * the installed sanitizer. It then passes a process-wide table that keeps each output name to one
 * source until ClearOutputImageNames. Bullet pictures and their subfolders go under the project's
 * HTML or HTMLHELP folder.
 */
#include "services/toolbox/output_styles.h"

#include <QImageReader>
#include <unordered_map>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/toolbox_project.h"

namespace {

// The defaults of the "STYLES" section: the script editor's syntax colours,
// then the text styles.
const std::pair<const char*, const char*> kDefaultStyles[] = {
    {"_KEYWORD_", "-,-,0,G"},         {"_COMMENT_", "-,-,68,-"},      {"_IDENT_", "-,-,0,-"},
    {"_STRING_", "-,-,17,-"},         {"_NUMBER_", "-,-,146,-"},      {"Normal", "Arial,10,0,-"},
    {"Normal Gras", "Arial,10,0,G"},  {"Normal Italique", "Arial,10,0,I"}, {"Important", "Arial,10,10,G"},
    {"Titre 1", "Arial,18,0,G"},      {"Titre 2", "Arial,14,0,G"},    {"Titre 3", "Arial,12,0,G"}};

// Linear search of the table. A name it lacks, such as "Titre 4", gets four "-" fields, whose face
// and size CompleteFontSpec later fills from the current font.
std::string DefaultStyle(const std::string& name) {
  for (const auto& [key, value] : kDefaultStyles)
    if (name == key) return value;
  return "-,-,-,-";
}

// The defaults of the "Web Options" tag fonts.
std::string DefaultTagFont(const std::string& tag) {
  // The fields are face, size, colour index, bold flag and italic flag. "H5", "H6" and any other
  // tag fall back to the last line.
  if (tag == "H1") return "Arial,20,0,0,G";
  if (tag == "H2") return "Arial,16,0,0,G";
  if (tag == "H3") return "Arial,14,0,0,G";
  if (tag == "H4") return "Arial,12,0,0,0";
  return "Arial,10,0,0,0";
}

// The "STYLES" value of a name; without an application INI the defaults that
// InitDefaultStyles writes stand in for it.
std::string StyleValue(const std::string& name) {
  // The table's default goes to ReadString, so a missing key reads the same as having no INI at
  // all.
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString("STYLES", name, DefaultStyle(name)) : DefaultStyle(name);
}

// Returns def unchanged while the application INI is not yet available.
std::string WebOption(const std::string& key, const std::string& def) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString("Web Options", key, def) : def;
}

// Callers pass the tag upper-cased, because both the INI key and DefaultTagFont compare "H1"
// exactly.
std::string TagFont(const std::string& upperTag) { return WebOption(upperTag, DefaultTagFont(upperTag)); }

}  // namespace

void InitDefaultStyles(TIniFile32* ini) {
  if (ini == nullptr) return;
  bool changed = false;
  // AutoSave is off during the loop, so the writes do not each rewrite the file. The old setting
  // is restored, and UpdateFile runs once, only if a key was added and autosave had been on.
  const bool autoSave = ini->AutoSave;
  ini->AutoSave = false;
  for (const auto& [key, value] : kDefaultStyles) {
    // Existing values, edited ones included, are never overwritten.
    if (ini->ValueExists("STYLES", key)) continue;
    ini->WriteString("STYLES", key, value);
    changed = true;
  }
  ini->AutoSave = autoSave;
  if (changed && autoSave) ini->UpdateFile();
}

void InitDefaultStyles() { InitDefaultStyles(GetAppIni()); }

std::string ResolveStyleReference(std::string_view text) {
  // Example: "Titre 1:Hello" gives the name "Titre 1" and the rest "Hello". No role matches, so
  // the default gives "Arial,18,0,G:Hello". Without a colon the whole text is the name and the
  // result ends in ":".
  const std::size_t colon = text.find(':');
  const std::string name(text.substr(0, colon));
  // A name part holding "," or "." is passed through as it stands, without any look-up.
  if (name.find_first_of(",.") != std::string::npos) return std::string(text);
  const std::string rest = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
  std::string style = GetRoleStyle(name);
  if (style.empty()) style = StyleValue(name);
  return style + ":" + rest;
}

std::string CompleteFontSpec(std::string_view font, const std::string& fontName, int fontSize) {
  // Only the part before ":" counts. Missing fields are padded so that four always exist, and
  // fields past the fourth are kept as they are.
  std::vector<std::string> fields = SplitText(font.substr(0, font.find(':')), ',');
  while (fields.size() < 4) fields.emplace_back();
  // Example: "-,-,5,G" with "Times" and 11 gives "Times,11,5,G". A bare "Arial" with size 10 gives
  // "Arial,10,-," with the style field left empty.
  if (Trim(fields[0]).empty() || Trim(fields[0]) == "-") fields[0] = fontName;
  if (Trim(fields[1]).empty() || Trim(fields[1]) == "-") fields[1] = std::to_string(fontSize);
  if (Trim(fields[2]).empty()) fields[2] = "-";
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  return out;
}

std::string GetTagFontSpec(std::string_view tag) {
  std::string text(tag);
  // The tag name ends at the first space, and only "<" is removed from it, so "<h2 class="note">"
  // yields "h2".
  std::string name = text.substr(0, text.find(' '));
  std::string plain;
  for (char c : name)
    if (c != '<') plain += c;
  const std::string upper = UpperCase(plain);
  std::string cls;
  // The class value runs from after class=" to the next quote, or to the end of the text when no
  // quote follows.
  if (const std::size_t p = text.find("class=\""); p != std::string::npos) {
    const std::size_t end = text.find('"', p + 7);
    cls = text.substr(p + 7, end == std::string::npos ? std::string::npos : end - p - 7);
  }
  std::vector<std::string> v = SplitText(TagFont(upper), ',');
  while (v.size() < 5) v.emplace_back();
  // Only "1" sets a flag. For "<h2 class="note">", the default "Arial,16,0,0,G" has "0" and "G",
  // so the result is "note.Arial,16,0,-".
  const bool bold = Trim(v[3]) == "1", italic = Trim(v[4]) == "1";
  const std::string style = bold && italic ? "GI" : bold ? "G" : italic ? "I" : "-";
  return (cls.empty() ? LowerCase(plain) : cls) + "." + v[0] + "," + v[1] + "," + v[2] + "," + style;
}

// ==================================================================== styles and roles

const char* const kRoleStyleNames[kRoleStyleCount] = {"Titre Mati\xE8res", "Texte Mati\xE8res", "Titre Chapitre",
                                                      "Texte Chapitre",    "Titre Page",        "Texte Page"};

// Does nothing before the application INI exists.
void WriteStyle(const std::string& name, const std::string& value) {
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("STYLES", name, value);
}

std::string GetRoleStyle(const std::string& role) {
  // The project file's style names of the contents, chapter and page roles.
  static const int kProjectIndex[kRoleStyleCount] = {0, 1, 5, 6, 7, 8};
  // kProjectIndex[i] is the project style slot of role i, so "Titre Page", role 4, reads slot 7.
  for (int i = 0; i < kRoleStyleCount; ++i) {
    if (role != kRoleStyleNames[i]) continue;
    const std::string value = ToolboxProject().ProjectStyleName(kProjectIndex[i]);
    // A value holding a comma is used as a complete font spec. Any other value is a style name and
    // is read from "STYLES", the default table included.
    return value.find(',') != std::string::npos ? value : StyleValue(value);
  }
  return {};
}

void InsertRoleStyleNames(TStringList& list) {
  // Inserting at index 0 from the last name down leaves the six roles on top, in table order,
  // ahead of the list's existing entries.
  for (int i = kRoleStyleCount - 1; i >= 0; --i) list.Insert(0, kRoleStyleNames[i]);
}

// ==================================================================== web options

namespace {

// Bold counts 1 and italic 2, so "1","1" gives 3. If either field is anything but "0" or "1", like
// the "G" of the built-in defaults, the code is 0.
int StyleCode(const std::string& bold, const std::string& italic) {
  const bool b = Trim(bold) == "1", i = Trim(italic) == "1";
  if (Trim(bold) != "1" && Trim(bold) != "0") return 0;
  if (Trim(italic) != "1" && Trim(italic) != "0") return 0;
  return (b ? 1 : 0) + (i ? 2 : 0);
}

}  // namespace

THeadingStyle GetHeadingStyle(const std::string& tag) {
  const std::string upper = UpperCase(tag);
  std::vector<std::string> v = SplitText(TagFont(upper), ',');
  while (v.size() < 5) v.emplace_back();
  THeadingStyle style;
  style.FontName = v[0];
  // A non-numeric size or colour field reads as 0; the colour is a palette index converted by
  // ColorFromIndex.
  style.Size = StrToIntDef(Trim(v[1]), 0);
  style.Colour = ColorFromIndex(StrToIntDef(Trim(v[2]), 0));
  style.Style = StyleCode(v[3], v[4]);
  return style;
}

bool ListPrefixesOff = false;

std::string GetListItemPrefix(bool bulleted, int level, int number) {
  if (ListPrefixesOff) return {};
  if (!bulleted) return IntToStr(number) + ".";
  // The level is clamped to 1..3, so level 0 uses "Puce 1" and level 5 uses "Puce 3". A numbered
  // item 4 gives "4.".
  const int shown = level < 1 ? 1 : level > 3 ? 3 : level;
  return WebOption("Puce " + IntToStr(shown), "<<FNT(Arial,12,-,G:\x95)>>");
}

TWebPageColors GetWebPageColors() {
  // Each key holds a decimal TColor. The default is passed as its decimal text, so a missing or
  // non-numeric key falls back to def before the hex conversion.
  auto colour = [](const char* key, TColor def) {
    return ColorToHtmlHex(static_cast<TColor>(StrToIntDef(WebOption(key, IntToStr(def)), def)));
  };
  TWebPageColors colors;
  TIniFile32* ini = GetAppIni();
  // With no INI the option counts as on, so a project defining a WinHelp window still lends it the
  // main background.
  const bool likeHelp = ini == nullptr || ini->ReadBool("Web Options", "BGCOLORLIKEHLP", true);
  if (likeHelp && ToolboxProject().WinHelpWindowCount() > 0)
    colors.Background = ColorToHtmlHex(ToolboxProject().WinHelpMainBackground());
  else
    colors.Background = colour("bgcolor", 12632256);
  colors.Text = colour("text", 0);
  colors.Link = colour("link", 0xFF0000);
  colors.VisitedLink = colour("vlink", 255);
  colors.ActiveLink = colour("alink", 0x800080);
  return colors;
}

int PointSizeToHtmlFontSize(int points) {
  if (points < 9) return 1;
  if (points <= 10) return 2;
  if (points <= 12) return 3;
  if (points <= 14) return 4;
  if (points <= 18) return 5;
  if (points <= 24) return 6;
  return 7;
}

// ==================================================================== image names

namespace {

// Per-project settings live in an INI section named after the open project.
std::string ProjectSetting(const std::string& key, const std::string& def) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString(ToolboxProject().ProjectName(), key, def) : def;
}

// While this is null, the pass-through default sanitizer is used.
TImageNameSanitizer* installedSanitizer = nullptr;

// Output names given so far: output name -> the source that holds it, and
// source -> output name, so that a source always gets the same answer.
struct TImageNames {
  // Each output name given, mapped to the lower-cased source path that owns it.
  std::unordered_map<std::string, std::string> holder;
  // Keyed by source + "|" + plain output name. If a change of settings alters the plain name, the
  // same source gets a fresh decision.
  std::unordered_map<std::string, std::string> bySource;
};

TImageNames& ImageNames() {
  // One table for the whole process, shared by every publication until ClearOutputImageNames.
  static TImageNames names;
  return names;
}

std::string WithTrailingSlash(std::string folder) {
  // An empty folder stays empty, so the names built from it never start with "/".
  folder = NormalizeSeparators(folder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TImageOutputSettings GetImageOutputSettings() {
  TImageOutputSettings settings;
  // An unreadable value falls back to 2. Values outside 0-3 give "?", which GetOutputImageName
  // resolves by file size.
  switch (StrToIntDef(ProjectSetting("Bmp Format", "2"), 2)) {
    case 0: settings.Extension = ".jpg"; break;
    case 1: settings.Extension = ".gif"; break;
    case 2: settings.Extension = ".png"; break;
    case 3: settings.Extension = ".bmp"; break;
    default: settings.Extension = "?"; break;
  }
  settings.Folder = NormalizeSeparators(ProjectSetting("Bmp Relatif", ""));
  return settings;
}

TStringList& ImageExtensionCache() {
  static TStringList cache;
  return cache;
}

TImageNameSanitizer& ImageNameSanitizer() {
  static TImageNameSanitizer keepAsIs;
  // The default instance lives as long as the process, so the returned reference stays valid when
  // nothing is installed.
  return installedSanitizer != nullptr ? *installedSanitizer : keepAsIs;
}

void SetImageNameSanitizer(TImageNameSanitizer* sanitizer) {
  installedSanitizer = sanitizer;
}

std::string GetOutputImageName(const std::string& path) {
  const std::string normal = NormalizeSeparators(path);
  const std::string name = AnsiLowerCase(ExtractFileName(normal));
  const TImageOutputSettings settings = GetImageOutputSettings();
  std::string folder = settings.Folder;
  std::string ext = settings.Extension;
  // For compiled HTML Help the "Bmp Relatif" folder is ignored. The folder is "html/", or none
  // when ScriptOutputMode is set.
  if (PublishState().OutputHtmlHelp) folder = ScriptOutputMode ? std::string() : std::string("html/");
  const std::string cached = ImageExtensionCache().Values(name);
  if (!cached.empty()) ext = cached;
  if (ext == "?") {
    // With "?" the file size decides: a picture larger than the "Gif Max" limit becomes ".jpg",
    // any other ".gif".
    const std::int64_t size = FileSizeOf(ToolboxProject().ResolvePicture(path));
    ext = size > GifMaxBytes() ? ".jpg" : ".gif";
  }
  // The source's own gif, png or jpg, found anywhere in its name, beats the setting and the cache.
  // So "photo.jpeg" becomes ".jpg", while "logo.bmp" under "Bmp Format" 2 becomes ".png".
  if (name.find(".gif") != std::string::npos) ext = ".gif";
  else if (name.find(".png") != std::string::npos) ext = ".png";
  else if (name.find(".jpg") != std::string::npos || name.find(".jpeg") != std::string::npos) ext = ".jpg";
  const std::string base = ChangeFileExt(name, "");
  std::string out = ExtractFilePath(name) + ImageNameSanitizer().SanitizedName(base) + ext;
  // ".shg" anywhere in the result turns the extension into ".bmp".
  if (out.find(".shg") != std::string::npos) out = ChangeFileExt(out, ".bmp");
  out = AnsiLowerCase(WithTrailingSlash(folder) + out);

  // Two sources folding to one output name would overwrite each other.
  TImageNames& names = ImageNames();
  const std::string source = AnsiLowerCase(normal);
  // A repeated request for the same source and name returns the earlier answer without a second
  // log note.
  if (const auto it = names.bySource.find(source + "|" + out); it != names.bySource.end()) return it->second;
  std::string given = out;
  // Example: if "a/logo.bmp" holds "img/logo.png", then "b/logo.bmp" tries "img/logo_2.png", then
  // "_3", and so on, until a name is free or already its own.
  for (int k = 2;; ++k) {
    const auto [it, fresh] = names.holder.emplace(given, source);
    if (fresh || it->second == source) break;
    const std::string stem = ChangeFileExt(out, "");
    given = stem + "_" + IntToStr(k) + ExtractFileExt(out);
  }
  // Only a renamed picture is logged, naming the first holder of the plain name.
  if (given != out)
    ToolboxProject().LogNote("Les images \xAB " + names.holder[out] + " \xBB et \xAB " + path +
                             " \xBB donnent le m\xEAme nom \xAB " + out + " \xBB : la seconde devient \xAB " + given +
                             " \xBB.");
  names.bySource[source + "|" + out] = given;
  return given;
}

// Forgets every decision, so the next picture asking for a plain name keeps it again.
void ClearOutputImageNames() { ImageNames() = TImageNames(); }

std::string GetImageSrcAttributes(const std::string& path) {
  QImageReader reader(QString::fromStdString(AnsiToUtf8(ToolboxProject().ResolvePicture(path))));
  // A missing or unreadable picture gives an invalid size, written as width and height 0.
  const QSize size = reader.size();
  return "src=\"" + GetOutputImageName(path) + "\" width=\"" + IntToStr(size.isValid() ? size.width() : 0) +
         "\" height=\"" + IntToStr(size.isValid() ? size.height() : 0) + "\"";
}

std::string GetBulletImageName(int number) {
  // Same folder rule as GetOutputImageName, but without the ScriptOutputMode check. Example:
  // number 3 under HTML Help gives "html/vrn3.gif".
  const std::string folder = PublishState().OutputHtmlHelp ? std::string("html/") : GetImageOutputSettings().Folder;
  return AnsiLowerCase(WithTrailingSlash(folder) + "vrn" + IntToStr(number) + ".gif");
}

void CopyBulletImage(const std::string& sourceFolder, int number) {
  // The output root is the project folder's HTMLHELP/ or HTML/. The target's own subfolders are
  // created under it before the copy, so the destination path exists.
  const std::string output = ToolboxProject().ProjectFolder() + (PublishState().OutputHtmlHelp ? "HTMLHELP/" : "HTML/");
  const std::string target = GetBulletImageName(number);
  ForceFolder(output);
  CreateSubfolders(output, ExtractFilePath(target));
  CopyFileKeepDate(WithTrailingSlash(sourceFolder) + "vrn" + IntToStr(number) + ".gif", output + target);
}

void CreateSubfolders(const std::string& base, const std::string& relative) {
  // Example: base "out" and "a//b/" create "out/a/" and then "out/a/b/". Empty components are
  // skipped, and an empty path creates nothing.
  std::string folder = WithTrailingSlash(base);
  const std::string rel = NormalizeSeparators(relative);
  std::size_t start = 0;
  while (start < rel.size()) {
    std::size_t slash = rel.find('/', start);
    if (slash == std::string::npos) slash = rel.size();
    if (slash > start) {
      folder += rel.substr(start, slash - start) + "/";
      CreateFolder(folder);
    }
    start = slash + 1;
  }
}

std::string GetPicturePathByName(const std::string& fileName) {
  TToolboxProject& project = ToolboxProject();
  // Entries are compared by file name alone, ignoring case and folders, so the first entry with
  // that name wins.
  const std::string wanted = AnsiLowerCase(ExtractFileName(NormalizeSeparators(fileName)));
  const std::vector<std::string> entries = project.PictureNames();
  for (std::size_t n = 0; n < entries.size(); ++n) {
    if (AnsiLowerCase(ExtractFileName(NormalizeSeparators(entries[n]))) != wanted) continue;
    std::string path = project.PicturePathAt(static_cast<int>(n));
    // The ".SHG" search ignores case, but the replacement is always ".BMP".
    if (const std::size_t p = UpperCase(path).find(".SHG"); p != std::string::npos) path.replace(p, 4, ".BMP");
    // "ERR" comes back both when no entry matches and when the matched entry's file is missing.
    return FileExists(path) ? path : std::string("ERR");
  }
  return "ERR";
}
