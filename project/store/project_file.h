#pragma once
// The project file (".TBX"): everything of a project that is not a topic
// text. A plain text file of CR LF lines in 22 sections: the topic outline
// with the record number of each topic, the link, picture and extra-file
// lists, the title and compiler settings, the eleven window definitions, the
// style and bullet names, the tab sets, bullets, accompanying files,
// backgrounds, the menu items and options of the produced help, the
// definitions, conditions, exit caption and main-window settings, the
// title-to-name map, the field values and the global pages.
//
// Between reading and writing the values live here (the project data), in
// the store's lists (StoreLists) and in the main window's outlines and
// title map (StoreView).
//
// Counts are 32-bit and checked against the lines that follow: a count that
// runs past the end of the file is a read error, never a reason to allocate.
// The file is written whole through a temporary file renamed over the old one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "project/store/store_result.h"

inline constexpr int kWindowSlots = 11;

// The window definitions: slot i describes window i; slot 0 is "main".
struct TRecordFenetres {
  std::array<std::string, kWindowSlots> Names;
  std::array<std::string, kWindowSlots> Captions;
  std::array<std::string, kWindowSlots> Macros;  // run when the window opens (not for "main")
  std::array<std::uint8_t, kWindowSlots> Maximised{};
  std::array<std::uint8_t, kWindowSlots> OnTop{};
  std::array<std::int16_t, kWindowSlots> X{}, Y{}, Width{}, Height{};
  std::array<TColor, kWindowSlots> FixedZoneColour{};
  std::array<TColor, kWindowSlots> ScrollingZoneColour{};
  std::array<std::uint8_t, kWindowSlots> HeightFromText{};
  std::array<std::uint32_t, kWindowSlots> Buttons{};
};

// Bits of a window's button set that the project file itself reads and writes.
inline constexpr std::uint32_t kButtonContents = 0x400;
inline constexpr std::uint32_t kButtonSearch = 0x8000;
inline constexpr std::uint32_t kButtonBack = 0x4000;
inline constexpr std::uint32_t kButtonPrint = 0x2000;

struct TProjectData {
  std::string Title;      // at most 80 characters
  std::string Copyright;  // at most 80 characters
  std::string Citation;   // at most 80 characters
  std::string StartupMacros;
  std::string IconFile;   // '' for the default icon
  std::string CompilerPath;
  int Compression = 0;
  int OptimiseForCd = 0;       // "Optimisation pour CDROM"
  int SequentialBrowsing = 0;  // "Accés séquentiel ( boutons << et >> )"
  int NewMacros = 1;           // "Utiliser nouvelles macros"
  int DetailedReport = 0;      // "Détailler la compilation"
  int WindowCount = 1;         // 1 to 11
  TRecordFenetres Windows;
  // Contents title and text styles, bullets of a closed chapter, an open
  // chapter and a page, topic title and text styles, title and text styles,
  // bullet, second bullet.
  std::array<std::string, 11> StyleNames;
  // "Fichier|Ouvrir", "Fichier|Imprimer la rubrique", "Fichier|Configurer
  // l'impression", "Edition|Copier", "Edition|Annoter", "Signet|Définir",
  // "Aide|Utiliser l'aide", "Aide|Toujours visible", "Aide|A propos de l'aide".
  std::array<int, 9> MenuItems{};
  // The glossary (the index pages) and the table of contents are made: 1, as
  // every new project has them; 0 is the author's "Ne pas créer le
  // Glossaire" and "Ne pas créer la Table des matières". The table of
  // contents' value is also the project's "Auto sommaire" (1 when its
  // contents page is generated), which other projects' links read.
  int MakeGlossary = 1;
  int MakeContents = 1;
  std::string Conditions;
  std::string ExitCaption;  // at most 60 characters
  // "Sommaire", "Rechercher", "Précédent", "Imprimer" of window "main".
  std::array<int, 4> MainButtons{};
  int RemoveMenuBar = 0;  // "Effacer la barre de menu"
  std::uint32_t MainWindowStyle = 0xCF0000;
  int MainWindowSize = 0;  // 0 keep, 1 fit the screen, 2 fit and centre
  // Seven lines (text, integer, text, integer, text, text, text) carried unchanged.
  std::array<std::string, 7> Section19;
  TStringList FieldValues;  // "key=value"
  std::string FormatNumber;  // second line of the file, as read
  bool CurrentFormat = true;  // false for an old file (window count 0)
};

// The project data of the open project.
TProjectData& ProjectData();

// Resets the project data to a new project's defaults and empties the store's
// link, picture and extra-file lists, the lists of sections 6, 7, 8, 9 and 12
// (the bullets get the five default ones), the title-to-name map, the field
// values and the global pages.
void SetProjectDefaults(const std::string& title, const std::string& copyright, const std::string& iconFile);

// Reads the project file into the project data, the store's lists and the
// outlines, and opens the project's ".cfg" INI; true when the file was read
// as a project file. A missing file fails with the message the caller shows
// the author; other failures to open it raise.
TStoreResult ReadProjectFile(const std::string& fileName);
// Whether the file is whole, checked before a project opens, without reading
// it into the project: the header; every counted list and every section up to
// the last, each complete; the outline lines in a shape the writer makes (the
// root first, no line deeper than the one before by more than one level); a
// number on each record-number line; a line end at the end of the file; no
// NUL byte. `records` receives the record numbers the file names for its
// topics and global pages. A file of the old format (window count 0) ends its
// structure with the window count.
bool CheckProjectFile(const std::string& fileName, std::vector<int>& records);
// Whether the file begins with a project file's first line (this format's or
// the old one's), read without taking more of the file than that line: a
// file of another kind renamed ".TBX" is told apart from a damaged project.
bool HasProjectFileHeader(const std::string& fileName);
// Writes the whole file (and the ".RUB" and ".RIX" outline dumps); raises
// EInOutError when it cannot be written, leaving the old file.
void WriteProjectFile(const std::string& fileName);

// The window slot of that name (exact comparison), 0 when none matches.
int GetWindowIndex(const std::string& name);
// Each index-outline item's number (0 when not a number) into the record
// number of the topic item at the same position, from item 2.
void ApplyRecordNumbers();
// Each topic item's record number as the text of the index-outline item at the
// same position, from item 2; an index outline of another shape is rebuilt
// in the topic outline's shape first.
void StoreRecordNumbers();
// The state bits of every topic item, from the store.
void RefreshTopicNodeFlags();

// Another project's file, read in part. Each answers with the same message
// as ReadProjectFile when the file does not exist, for the caller to show.
// The record-number lines of section 2; true when the file is a project file.
TStoreResult ReadProjectRecordList(TStringList& list, const std::string& fileName);
// The outline lines of section 2 (tabs kept), through the text cache; true
// when the list is not empty or the file was read.
TStoreResult ReadProjectTopicList(TStringList& list, const std::string& fileName);
// "title=name" for every topic of the outline, the names from section 20
// (a title without one is its own name), through the text cache.
TStoreResult ReadProjectTopicNames(TStringList& list, const std::string& fileName);

// The project file as the topic store checks, reads and writes it, and the
// window definitions the store takes from the project data. Each member calls
// the routine of this folder; tests install stand-ins (SetProjectFileAccess).
class TProjectFileAccess {
 public:
  virtual ~TProjectFileAccess() = default;
  virtual TStoreResult ReadProjectFile(const std::string& fileName) { return ::ReadProjectFile(fileName); }
  virtual void WriteProjectFile(const std::string& fileName) { ::WriteProjectFile(fileName); }
  virtual bool CheckProjectFile(const std::string& fileName, std::vector<int>& records) {
    return ::CheckProjectFile(fileName, records);
  }
  // The names of the project's windows, in slot order.
  virtual std::vector<std::string> WindowNames();
  // The colours of the fixed and scrolling zones of window slot `index` (0 to
  // 10; any other index is slot 0).
  virtual void WindowColours(int index, TColor& fixedZone, TColor& scrollingZone);
};
// The installed access, else the one that calls the routines above.
TProjectFileAccess& ProjectFileAccess();
// Installs an access (nullptr puts the default back); not owned.
void SetProjectFileAccess(TProjectFileAccess* access);
