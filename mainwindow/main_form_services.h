#pragma once
// What the shared services reach of the main window before the main form and
// the project object exist. The main form and the project object connect
// themselves here when they are created; until then every routine answers as
// when the program runs without a main form and without a project object.
#include <functional>

class QWidget;
class QTabWidget;
class QsciScintilla;
class TIniFile32;

// The application INI held by the project object; nullptr while there is no
// project object.
TIniFile32* GetAppIni();
// The project object gives the way to reach its application INI when it is
// made, and an empty function when it goes.
void SetAppIniProvider(std::function<TIniFile32*()> provider);

// The main form's controls that shared routines use.
struct TMainFormControls {
  QWidget* Form = nullptr;         // the main form, owner of the dialogs the routines open
  QsciScintilla* Page = nullptr;   // the topic source editor
  QTabWidget* Flatpage = nullptr;  // the page control of the topic views; tab 0 is the source page
};
// The main form fills this when it is created and empties it when it goes.
TMainFormControls& MainFormControls();
