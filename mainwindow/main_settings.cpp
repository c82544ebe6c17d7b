/*
 * Turns the main window's INI settings into a TMainSettings and back, apart from the widgets.
 * ReadMainSettings starts from the struct's defaults and first seeds the two sizes that depend on
 * the window. With an INI, it then overrides each field from its key, nearly all of them in
 * "CONFIG". WriteMainSettings stores a shorter list of fields with the file's automatic saving
 * switched off, so the whole list reaches the file in one update. LibraryGridColumns picks the
 * library grid's width from the screen's.
 */
#include "mainwindow/main_settings.h"

#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

namespace {
const char* const kConfig = "CONFIG";
}

TMainSettings ReadMainSettings(TIniFile32* ini, int formWidth, int notesHeight) {
  TMainSettings s;
  // Seeded before the null check, so without an INI these sizes still follow the window: a form
  // 1000 pixels wide gives a global view of 500, which "Vue globale" replaces when present.
  s.GlobalViewWidth = formWidth / 2;
  s.NotesHeight = notesHeight;
  if (ini == nullptr) return s;
  // Each helper fixes the section to "CONFIG"; the few keys of other sections call the INI
  // directly.
  auto readBool = [&](const char* key, bool def) { return ini->ReadBool(kConfig, key, def); };
  auto readInt = [&](const std::string& key, int def) { return ini->ReadInteger(kConfig, key, def); };
  auto readText = [&](const char* key, const std::string& def) { return ini->ReadString(kConfig, key, def); };

  s.GreyedBox = readBool("grayedbox", true);
  s.ShowGreyedBox = readBool("showgrayedbox", false);
  s.HelpContext = readBool("HelpContext", true);
  s.KnownProjects = ini->ReadInteger("Projets", "Nombre de Projets", 0);
  // Text keys fall back on the struct's own initialisers, so a missing "lastspr" leaves
  // "monscript.spr".
  s.LastScript = readText("lastspr", s.LastScript);
  s.LastMenu = readText("lastmenu", s.LastMenu);
  s.LastList = readText("lastlst", s.LastList);
  s.LastTemplate = readText("lasttemp", s.LastTemplate);
  s.TabWidth = readInt("LTAB", 4);
  s.TreeFontColorIndex = readInt("CT. Navig.", 1);
  s.TreeFontName = readText("Font navig name", s.TreeFontName);
  s.TreeFontSize = readInt("Font navig size", 12);
  s.TranslatorKey = ini->ReadString("Web Options", "BING", "");
  // A key present with an empty value means "no separator", where the INI
  // engine alone would give the default.
  s.TitleSeparatorText = ini->ValueExists(kConfig, "RRTitre") ? readText("RRTitre", "") : "$";
  s.MaxModified = readInt("maxmodif", 10);
  s.AutoRestorePoints = readBool("restauration", false);
  s.RestoreMinutes = readInt("time restauration", 0);
  s.MaxRestorePoints = readInt("maxrestauration", 50);
  s.DialogFontName = readText("Font dlg name", s.DialogFontName);
  s.DialogFontSize = readInt("Font dlg size", 8);
  s.WorkFolderPath = readText("Chemin Tebrix", "");
  s.Tooltips = readBool("INFOBULLE", true);
  s.AutoObjectMenu = readBool("Menu objets automatique", true);
  s.GridX = readInt("Grille X", 20);
  s.GridY = readInt("Grille Y", 20);
  s.GridColor = readInt("Grille C", 0xE2E2E2);
  s.Syntax = readBool("SYNTAX", true);
  s.AutoBackup = readBool("Auto backup", true);
  s.PasteRtf = readBool("Coller Rtf", false);
  s.Correction = readBool("CORRECTION", true);
  s.GlobalViewWidth = readInt("Vue globale", s.GlobalViewWidth);
  s.GlobalViewTag = readInt("Vue globaletag", 0);
  s.NotesHeight = readInt("HNotes", s.NotesHeight);
  s.SpecialView = readInt("Vue particulière"_a, 0);
  s.RibbonHover = readBool("RIBBON-HOVER", true);
  return s;
}

void WriteMainSettings(TIniFile32* ini, const TMainSettings& s) {
  if (ini == nullptr) return;
  // One rewrite of the file for the whole list, however large the file.
  const bool autoSave = ini->AutoSave;
  // Automatic saving stays off for every write below; the flag is put back on both paths, after
  // the list and in the handler.
  ini->AutoSave = false;
  try {
    ini->WriteBool(kConfig, "Auto clic", s.AutoClick);
    ini->WriteBool(kConfig, "SYNTAX", s.Syntax);
    ini->WriteBool(kConfig, "Auto backup", s.AutoBackup);
    ini->WriteBool(kConfig, "Coller Rtf", s.PasteRtf);
    ini->WriteBool(kConfig, "Masquer barres", s.HideBars);
    ini->WriteString(kConfig, "lastspr", s.LastScript);
    ini->WriteString(kConfig, "lastmenu", s.LastMenu);
    ini->WriteString(kConfig, "lastlst", s.LastList);
    ini->WriteString(kConfig, "lasttemp", s.LastTemplate);
    ini->WriteBool(kConfig, "HelpContext", s.HelpContext);
    ini->WriteInteger(kConfig, "Vue particulière"_a, s.SpecialView);
    ini->WriteInteger(kConfig, "Vue globale", s.GlobalViewWidth);
    ini->WriteInteger(kConfig, "Vue globaletag", s.GlobalViewTag);
    ini->WriteInteger(kConfig, "HDEFSPLIT", s.DefinitionsSplit);
    ini->WriteInteger(kConfig, "HNotes", s.NotesHeight);
  } catch (...) {
    // Restored before the rethrow, so a failed write leaves the INI saving as it did before the
    // call.
    ini->AutoSave = autoSave;
    throw;
  }
  ini->AutoSave = autoSave;
  // The single rewrite happens only when saving was automatic; otherwise the file is not written
  // here.
  if (autoSave) ini->UpdateFile();
}

// 801 is the first width with seven columns: 800 gives 5, 1024 gives 7.
int LibraryGridColumns(int screenWidth) { return screenWidth < 801 ? 5 : 7; }
