#pragma once
// The main form's controls that the shared window routines reach. The main
// form connects itself here when it is created; until then every routine
// answers as when the program runs without a main form.
class QWidget;
class QTabWidget;
class QsciScintilla;

// The main form's controls that shared routines use.
struct TMainFormControls {
  QWidget* Form = nullptr;         // the main form, owner of the dialogs the routines open
  QsciScintilla* Page = nullptr;   // the topic source editor
  QTabWidget* Flatpage = nullptr;  // the page control of the topic views; tab 0 is the source page
  QTabWidget* TabEdition = nullptr;  // "Visuelle" (0) and "Source" (1)
  QWidget* Visuel = nullptr;         // the panel the visual editor lives in
};
// The main form fills this when it is created and empties it when it goes.
TMainFormControls& MainFormControls();
