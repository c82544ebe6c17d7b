/*
 * Turns the parameter texts of FIG, WDG, INP and DLL objects into value structs, and turns those
 * structs back into object codes. It also keeps the DLL form's three history lists in an INI file,
 * reads and writes INI keys without regard to case, and checks alias names. Parsing is lenient: a
 * missing or non-numeric field reads as 0, and each value is then clamped or defaulted into its
 * range. The builders clamp most numbers again, so a struct edited by hand still gives an in-range
 * code.
 */
#include "objects/dialogs/small_object_values.h"

#include <algorithm>

#include "mainwindow/palette/palette.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

// The comma-separated fields of a parameter text; a field that is missing
// reads as an empty text, so as 0.
struct TSmallFields {
  // The fields are kept untrimmed; Int trims before converting, while Text returns the raw field.
  std::vector<std::string> items;
  explicit TSmallFields(const std::string& text) : items(SplitText(text, ',')) {}
  std::string Text(std::size_t i) const { return i < items.size() ? items[i] : std::string(); }
  int Int(std::size_t i) const { return StrToIntDef(TrimText(Text(i)), 0); }
  // Each channel is clamped on its own: fields "300,-5" with the third missing give RGB(255,0,0).
  TColor Rgb(std::size_t first) const {
    const auto byte = [](int v) { return std::clamp(v, 0, 255); };
    return RGB(byte(Int(first)), byte(Int(first + 1)), byte(Int(first + 2)));
  }
};

std::string Num(int v) { return std::to_string(v); }

std::string RgbText(TColor c) {
  return Num(GetRValue(c)) + "," + Num(GetGValue(c)) + "," + Num(GetBValue(c));
}

}  // namespace

// ---------------------------------------------------------------- FIG
TFigureValues FigureValuesFromParams(const std::string* params) {
  TFigureValues v;
  if (params == nullptr) return v;
  const TSmallFields f(*params);
  const int shape = f.Int(0);
  // Any shape outside 0..6, including a non-numeric field, falls back to 1.
  v.Shape = shape >= 0 && shape <= 6 ? shape : 1;
  // In the current form the width is stored plus 1024. For example "2,10,20,30,5,1034,40" gives
  // shape 2, figure RGB(10,20,30), background 5, width 10 and height 40.
  int width = f.Int(5);
  if (width > 1024) {
    width -= 1024;
    v.Figure = f.Rgb(1);
    v.Background = f.Int(4);
  } else {
    // The older form kept the figure's palette index in field 5 and the
    // background as a colour.
    v.Figure = PaletteIndexToColor(f.Int(4)) & 0xFFFFFF;
    // In the older form the colour in fields 1..3 becomes a standard-colour position. It keeps 0
    // when that colour is not among positions 1..16.
    const int position = ColorToPaletteIndex(f.Rgb(1));
    v.Background = position >= 1 && position <= 16 ? position : 0;
  }
  // This catches an out-of-range background from the current form, where field 4 is taken as it
  // is.
  if (v.Background < 0 || v.Background > 16) v.Background = 0;
  v.Width = std::clamp(width, 1, 1024);
  v.Height = std::clamp(f.Int(6), 1, 1024);
  return v;
}

std::string BuildFigureCode(const TFigureValues& v) {
  // Adding 1024 to the width marks the current form, so reading the code back takes the branch
  // above it, never the older one.
  return "<<FIG(" + Num(v.Shape) + "," + RgbText(v.Figure) + "," + Num(v.Background) + "," +
         Num(std::clamp(v.Width, 1, 1024) + 1024) + "," + Num(std::clamp(v.Height, 1, 1024)) + ")>>";
}

// ---------------------------------------------------------------- WDG
int ClampSymbolSize(int size) { return std::clamp(size, 8, 70); }

TSymbolValues SymbolValuesFromParams(const std::string* params) {
  TSymbolValues v;
  if (params == nullptr) return v;
  const TSmallFields f(*params);
  // A size below 8, or missing, becomes 8.
  v.Size = ClampSymbolSize(f.Int(0));
  // Only "G" (after trimming) means bold; the builder writes "-" otherwise.
  v.Bold = TrimText(f.Text(1)) == "G";
  v.Colour = std::clamp(f.Int(2), 1, 16);
  v.Background = f.Rgb(3);
  // The character field ends at its first blank: "74 x" is character 74. A
  // comma inside what follows belongs to the same field.
  std::string last;
  // Fields 6 onward are rejoined with commas, because a comma after the character code belongs to
  // that field.
  for (std::size_t i = 6; i < f.items.size(); ++i) last += (i > 6 ? "," : "") + f.items[i];
  last = TrimText(last);
  const std::size_t blank = last.find_first_of(" \t");
  // With no blank, substr takes the whole text; an empty text converts to 0.
  const int code = StrToIntDef(last.substr(0, blank), 0);
  // Any code outside 32..255 reads as "none chosen".
  v.Character = code >= 32 && code <= 255 ? code : 0;
  return v;
}

std::string BuildSymbolCode(const TSymbolValues& v) {
  return "<<WDG(" + Num(ClampSymbolSize(v.Size)) + "," + (v.Bold ? "G" : "-") + "," +
         Num(std::clamp(v.Colour, 1, 16)) + "," + RgbText(v.Background) + "," + Num(v.Character) + ")>>";
}

// ---------------------------------------------------------------- INP
TInputValues InputValuesFromParams(const std::string* params) {
  TInputValues v;
  if (params == nullptr) return v;
  // Without a comma, substr(0, npos) takes the whole text as the name, and the width becomes 100.
  const std::size_t comma = params->find(',');
  v.Name = MakeAnchorName(TrimText(params->substr(0, comma)));
  const int width = comma == std::string::npos ? 0 : StrToIntDef(TrimText(params->substr(comma + 1)), 0);
  // Zero, a negative number or a missing width gives 100; any other value is clamped, so "Nom,5"
  // gives 8.
  v.Width = width > 0 ? std::clamp(width, 8, 1024) : 100;
  return v;
}

std::string BuildInputCode(const TInputValues& v) {
  return "<<INP(" + (v.Name.empty() ? std::string("Saisie") : v.Name) + "," + Num(std::clamp(v.Width, 8, 1024)) +
         ")>>";
}

// ---------------------------------------------------------------- DLL
TDllValues DllValuesFromParams(const std::string* params) {
  TDllValues v;
  if (params == nullptr) return v;
  const std::size_t first = params->find(',');
  const std::string dll = TrimText(params->substr(0, first));
  // The name keeps its case but loses everything from its first ".": "mydll.dll" becomes
  // "mydll.DLL".
  if (!dll.empty()) v.Dll = dll.substr(0, dll.find('.')) + ".DLL";
  if (first == std::string::npos) return v;
  const std::size_t second = params->find(',', first + 1);
  // The window is the text between the first and second commas, untrimmed. The command is
  // everything after the second comma, commas included.
  v.Window = params->substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) v.Command = params->substr(second + 1);
  return v;
}

std::string DllCodeName(const std::string& dllText) {
  // Either separator: a path typed as on Windows names the same file.
  std::string name = TrimText(dllText);
  const std::size_t slash = name.find_last_of("/\\");
  // "C:\\x\\My.dll" and "/x/My.dll" both keep "My.dll", which then gives "MY".
  if (slash != std::string::npos) name = name.substr(slash + 1);
  return UpperCase(name.substr(0, name.find('.')));
}

std::string BuildDllCode(const TDllValues& v) {
  // The DLL is always written upper-cased with ".DLL" appended, whatever extension was typed.
  return "<<DLL(" + DllCodeName(v.Dll) + ".DLL," + v.Window + "," + v.Command + ")>>";
}

std::string DllHistoryFileName() { return IncludeTrailingPathDelimiter(WorkFolder()) + "varnel.idl"; }

void AddDllHistoryItem(std::vector<std::string>& list, const std::string& item) {
  // Empty entries and exact (case-sensitive) repeats are dropped; the first occurrence keeps its
  // place.
  if (item.empty() || std::find(list.begin(), list.end(), item) != list.end()) return;
  list.push_back(item);
}

namespace {
constexpr const char* kDllSections[3] = {"Dll", "Win", "Cmd"};
}

// Only the values are used, in section order; the key names can be anything.
TDllHistory ReadDllHistory(const std::string& fileName) {
  TDllHistory h;
  if (!FileExists(fileName)) return h;
  TIniFile32 ini(fileName);
  std::vector<std::string>* lists[3] = {&h.Dll, &h.Win, &h.Cmd};
  for (int s = 0; s < 3; ++s) {
    TStringList keys;
    ini.ReadSection(kDllSections[s], keys);
    // Repeats inside one section are skipped through AddDllHistoryItem.
    for (int i = 0; i < keys.Count(); ++i) AddDllHistoryItem(*lists[s], ini.ReadString(kDllSections[s], keys[i], ""));
  }
  return h;
}

void WriteDllHistory(const std::string& fileName, const TDllHistory& h) {
  // The file holds the three lists only: it is made anew from them, in one
  // replacement of the whole file.
  TIniFile32 ini(fileName);
  // With AutoSave off and Lines cleared, the file's old content goes, and nothing is saved until
  // UpdateFile.
  ini.AutoSave = false;
  ini.Lines.Clear();
  const std::vector<std::string>* lists[3] = {&h.Dll, &h.Win, &h.Cmd};
  for (int s = 0; s < 3; ++s) {
    for (std::size_t i = 0; i < lists[s]->size(); ++i)
      ini.PutString(kDllSections[s], kDllSections[s] + Num(static_cast<int>(i)), (*lists[s])[i]);
  }
  ini.UpdateFile();
}

// ---------------------------------------------------------------- INI
namespace {
// The key as the file writes it, found without regard to case; `key` itself
// when the section has none.
std::string StoredKey(TIniFile32& ini, const std::string& section, const std::string& key) {
  TStringList keys;
  ini.ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i)
    if (SameText(TrimText(keys[i]), key)) return keys[i];
  return key;
}
}  // namespace

std::string ReadProfileText(TIniFile32& ini, const std::string& section, const std::string& key) {
  if (key.empty()) return {};
  return ini.ReadString(section, StoredKey(ini, section, key), "");
}

void WriteProfileText(TIniFile32& ini, const std::string& section, const std::string& key, const std::string& value) {
  if (key.empty()) return;
  // Every write goes through a single UpdateFile, and the caller's AutoSave setting is restored
  // before that save.
  const bool autoSave = ini.AutoSave;
  ini.AutoSave = false;
  ini.WriteString(section, StoredKey(ini, section, key), value);
  ini.AutoSave = autoSave;
  ini.UpdateFile();
}

// ---------------------------------------------------------------- aliases
std::string AliasLineName(const std::string& line) { return line.substr(0, line.find('|')); }

std::string CheckAliasName(const TStringList& aliases, int index, const std::string& name) {
  const std::string trimmed = TrimText(name);
  // The checks run in order and the first failing one gives the message.
  if (trimmed.empty()) return "Le nom de l'alias est vide."_a;
  // The forbidden marks are searched in the untrimmed name; surrounding blanks hold none of them.
  if (name.find_first_of("|(") != std::string::npos || name.find("<<") != std::string::npos ||
      name.find(">>") != std::string::npos)
    return "Le nom d'un alias ne peut contenir ni \"|\", ni \"(\", ni \"<<\", ni \">>\".";
  for (int i = 0; i < aliases.Count(); ++i)
    if (i != index && TrimText(AliasLineName(aliases[i])) == trimmed)
      return "Un autre alias porte déjà ce nom : "_a + trimmed;
  return {};
}

int AliasObjectKind(const std::string& code) {
  static constexpr struct {
    const char* marker;
    int kind;
  } kMarkers[] = {{"FNT(", 4},   {"DBT(", 121}, {"FIG(", 101}, {"SCR(", 102}, {"WDG(", 103}, {"BTN(", 105},
                  {"CBT(", 107}, {"CHK(", 106}, {"INP(", 108}, {"BMP(", 109}, {"256(", 111}, {"BSP(", 110}};
  // Table order wins over position in the text: a code holding both "WDG(" and "FIG(" gives FIG's
  // 101.
  for (const auto& m : kMarkers)
    if (code.find(m.marker) != std::string::npos) return m.kind;
  return 0;
}
