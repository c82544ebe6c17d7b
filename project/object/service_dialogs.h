#pragma once
// What the project object's small services ask of the main window and of
// dialogs that later work provides: choosing a project, the bullet style,
// the font of a new style-sheet class, an include file, a glossary term, the
// keywords of a topic, a CSS variable; the main window's command dispatcher,
// its abbreviations and its glossary definitions. Until the user interface
// installs its own (SetServiceDialogs), every dialog answers as when the
// author cancelled and the main window holds nothing.
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// The numbered-bullet style as the bullet style dialog shows and returns it.
struct TBulletStyleChoice {
  std::string Colour, GradientColour, FontColour, BorderColour;  // colour texts
  int CornerWidth = 6;
  int GradientIndex = 0;  // 0: "(sans)"; else the gradient kind + 1
};

// The choices of the font dialog; a colour is chosen when its flag is set.
struct TFontChoice {
  std::string Name;  // the translated word "défaut": none
  std::string Size;  // points, or "défaut"
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool HasColour = false, HasBackground = false;
  TColor Colour = clBlack, Background = clWhite;
};

class TServiceDialogs {
 public:
  virtual ~TServiceDialogs() = default;
  // The open-project dialog, single selection over the names, the first
  // selected; true with the chosen name (empty when none) on confirmation.
  virtual bool ChooseProject(const TStringList& names, std::string& chosen) { return false; }
  // The bullet style dialog on the style given; true when confirmed.
  virtual bool EditBulletStyle(TBulletStyleChoice& style) { return false; }
  // The font dialog; true when confirmed.
  virtual bool ChooseFont(TFontChoice& font) { return false; }
  // "Inclure une référence sur un fichier texte": the file field starts with
  // `fileName`, the preview with its text; true with a file name when confirmed.
  virtual bool ChooseIncludeFile(std::string& fileName, const std::string& preview) { return false; }
  // The glossary-term dialog; true when confirmed.
  virtual bool EditGlossaryTerm(std::string& term, std::string& definition) { return false; }
  // The keyword dialog of the topic under that caption; true when confirmed
  // (the main window's keyword views are then refreshed).
  virtual bool EditTopicKeywords(const std::string& caption) { return false; }
  // The CSS variable chooser.
  virtual void PickCssVariable() {}
  // Runs a numbered command of the main window's dispatcher with a text.
  virtual void RunCommand(int number, const std::string& text) {}
  // The text of the selected line of the topic tree; false when none is selected.
  virtual bool SelectedTreeLine(std::string& text) { return false; }
  // The abbreviations loaded at start: pairs of lines, abbreviations separated
  // by ";", then the text they stand for. nullptr: none.
  virtual const TStringList* Abbreviations() { return nullptr; }
  // The main window's glossary definitions.
  virtual bool HasDefinition(const std::string& term) { return false; }
  virtual void AddDefinition(const std::string& term, const std::string& definition) {}
};

// The installed dialogs, else the ones that answer "cancelled".
TServiceDialogs& ServiceDialogs();
// Installs the dialogs (nullptr puts the default back); not owned.
void SetServiceDialogs(TServiceDialogs* dialogs);
