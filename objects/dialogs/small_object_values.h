#pragma once
// What the figure, Wingdings character, input zone and DLL display forms
// edit, and the alias manager's rules, without a widget: values read from an
// old parameter text, the code written back, the history and INI files they
// keep. The forms load and return these values; tests drive them directly.
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// ---------------------------------------------------------------- FIG
// Shape codes 0..6; 1 ("&Rectangle") is the default and stands for a code
// outside the table.
struct TFigureValues {
  int Shape = 1;
  TColor Figure = RGB(255, 0, 0);
  int Background = 1;  // position 1..16 of the standard colours, 0 none chosen
  int Width = 10;      // 1..1024
  int Height = 10;     // 1..1024
  bool operator==(const TFigureValues&) const = default;
};
// The values of a parameter text (null: a new figure). Missing fields read 0.
// A width field of 1024 or less is the older form, whose figure colour is the
// palette index of field 5 and background the colour of fields 2 to 4.
TFigureValues FigureValuesFromParams(const std::string* params);
// "<<FIG(shape,r,g,b,background,width+1024,height)>>": always the current form.
std::string BuildFigureCode(const TFigureValues& values);

// ---------------------------------------------------------------- WDG
struct TSymbolValues {
  int Size = 8;        // 8..70
  bool Bold = false;
  int Colour = 1;      // position 1..16 of the standard colours
  TColor Background = RGB(255, 255, 255);
  int Character = 0;   // 32..255, 0 when none was chosen
  bool operator==(const TSymbolValues&) const = default;
};
TSymbolValues SymbolValuesFromParams(const std::string* params);
std::string BuildSymbolCode(const TSymbolValues& values);
// "Taille:" keeps 8..70: above 70 is set back to 70.
int ClampSymbolSize(int size);

// ---------------------------------------------------------------- INP
struct TInputValues {
  std::string Name;
  int Width = 100;  // 8..1024
  bool operator==(const TInputValues&) const = default;
};
TInputValues InputValuesFromParams(const std::string* params);
// "<<INP(" name, "Saisie" when empty, "," width ")>>".
std::string BuildInputCode(const TInputValues& values);
inline constexpr const char* kInputZonesSection = "Zones Editions";

// ---------------------------------------------------------------- DLL
struct TDllValues {
  std::string Dll;      // as shown: "MYDLL.DLL" or a typed path
  std::string Window;
  std::string Command;
  bool operator==(const TDllValues&) const = default;
};
TDllValues DllValuesFromParams(const std::string* params);
// The file-name part of the DLL text, cut at its first ".", upper-cased.
std::string DllCodeName(const std::string& dllText);
std::string BuildDllCode(const TDllValues& values);
// The lists the DLL form offers: sections "Dll", "Win" and "Cmd" of the
// history file, item i under the section name followed by i.
struct TDllHistory {
  std::vector<std::string> Dll, Win, Cmd;
};
// The history file: "varnel.idl" in the work folder.
std::string DllHistoryFileName();
// Empty lists when the file is missing; empty values and repeats skipped.
TDllHistory ReadDllHistory(const std::string& fileName);
// Rewrites the whole file; raises EFCreateError when it cannot be written.
void WriteDllHistory(const std::string& fileName, const TDllHistory& history);
// Adds the entry to `list` when absent.
void AddDllHistoryItem(std::vector<std::string>& list, const std::string& item);

// ---------------------------------------------------------------- INI
class TIniFile32;
// Stand-in: the Windows-profile mode of TIniFile32 is not built; these find
// the key without regard to case (as the Windows profile routines do) and
// write through the INI's own save, which replaces the file whole. An empty
// key reads '' and writes nothing.
std::string ReadProfileText(TIniFile32& ini, const std::string& section, const std::string& key);
void WriteProfileText(TIniFile32& ini, const std::string& section, const std::string& key, const std::string& value);

// ---------------------------------------------------------------- aliases
// The name of an alias line: its text before the first "|".
std::string AliasLineName(const std::string& line);
// '' when `name` may name alias `index` of `aliases`, else the French reason:
// empty, holding "|", "(", "<<" or ">>", or the name of another alias.
std::string CheckAliasName(const TStringList& aliases, int index, const std::string& name);
// The object kind whose dialog edits `code`, by the first marker found in
// the order FNT, DBT, FIG, SCR, WDG, BTN, CBT, CHK, INP, BMP, 256, BSP; 0 for
// none. 4 is the text enrichment.
int AliasObjectKind(const std::string& code);
