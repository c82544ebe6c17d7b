#pragma once
// The values of a project that the project file carries besides its lists and
// outlines: titles, compiler settings, the window definitions, style names,
// menu items and options of the produced help. Each store keeps its own.
#include <array>
#include <cstdint>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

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
