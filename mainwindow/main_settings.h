#pragma once
// The user's settings that the main window reads from the application INI
// when it starts (section "CONFIG" unless another is named) and writes back
// when it closes. Reading and writing are separate from the widgets, so the
// rules run and are tested without a window.
#include <cstdint>
#include <string>

#include "platform/vcl/graphics.h"

class TIniFile32;

struct TMainSettings {
  bool GreyedBox = true;        // "grayedbox"
  bool ShowGreyedBox = false;   // "showgrayedbox"
  bool HelpContext = true;      // "HelpContext"
  int KnownProjects = 0;        // "Nombre de Projets" of "Projets"
  std::string LastScript = "monscript.spr";  // "lastspr"
  std::string LastMenu = "menu.mnu";         // "lastmenu"
  std::string LastList = "liste.lst";        // "lastlst"
  std::string LastTemplate = "template.tvr"; // "lasttemp"
  int TabWidth = 4;             // "LTAB": tab width of the source editor
  int TreeFontColorIndex = 1;   // "CT. Navig.": palette position of the tree's font colour
  std::string TreeFontName = "Tahoma";  // "Font navig name"
  int TreeFontSize = 12;                // "Font navig size"
  std::string TranslatorKey;    // "BING" of "Web Options": the user's key for the translation service
  std::string TitleSeparatorText = "$";  // "RRTitre": its first character separates titles
  int MaxModified = 10;         // "maxmodif"
  bool AutoRestorePoints = false;  // "restauration"
  int RestoreMinutes = 0;       // "time restauration": minutes between timed restore points
  int MaxRestorePoints = 50;    // "maxrestauration"
  std::string DialogFontName = "Arial";  // "Font dlg name"
  int DialogFontSize = 8;                // "Font dlg size"
  std::string WorkFolderPath;   // "Chemin Tebrix"
  bool Tooltips = true;         // "INFOBULLE"
  bool AutoObjectMenu = true;   // "Menu objets automatique"
  int GridX = 20;               // "Grille X"
  int GridY = 20;               // "Grille Y"
  TColor GridColor = 0xE2E2E2;  // "Grille C"
  bool Syntax = true;           // "SYNTAX"
  bool AutoBackup = true;       // "Auto backup"
  bool PasteRtf = false;        // "Coller Rtf"
  bool Correction = true;       // "CORRECTION"
  int GlobalViewWidth = 0;      // "Vue globale"
  int GlobalViewTag = 0;        // "Vue globaletag"
  int NotesHeight = 0;          // "HNotes"
  int SpecialView = 0;          // "Vue particulière": 1 starts on the "A" tab
  bool RibbonHover = true;      // "RIBBON-HOVER"

  // Flags of the run that the close writes back but that start off every time.
  bool AutoClick = false;       // "Auto clic"
  bool HideBars = false;        // "Masquer barres"
  int DefinitionsSplit = 0;     // "HDEFSPLIT": splitter position of the glossary list

  // The grey overlay behind dialogs is on only when both keys are set.
  bool GreyedOverlay() const { return GreyedBox && ShowGreyedBox; }
  // The separator character of titles in the tree; 0 when "RRTitre" is empty.
  char TitleSeparator() const { return TitleSeparatorText.empty() ? '\0' : TitleSeparatorText[0]; }
};

// Reads every setting of the start in the order of the main window's start,
// each missing key giving its default; without an INI every value is its
// default. The global view's width defaults to half the form's width and the
// footnote panel's height to its current height.
TMainSettings ReadMainSettings(TIniFile32* ini, int formWidth, int notesHeight);

// Writes what the main window keeps of its settings when it closes, in one
// rewrite of the file: "Auto clic", "SYNTAX", "Auto backup", "Coller Rtf",
// "Masquer barres", "lastspr", "lastmenu", "lastlst", "lasttemp",
// "HelpContext", "Vue particulière", "Vue globale", "Vue globaletag",
// "HDEFSPLIT", "HNotes". Nothing without an INI.
void WriteMainSettings(TIniFile32* ini, const TMainSettings& settings);

// Columns of the object library grid: 5 on screens narrower than 801 pixels, else 7.
int LibraryGridColumns(int screenWidth);
