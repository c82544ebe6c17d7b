// The main block of the program: one instance per session, then the main
// window until its event loop ends.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/composition_root.h"
#include "mainwindow/program_entry.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"

int main(int argc, char** argv) {
  // A second start ends at once, whatever its arguments, before any window
  // or engine is made.
  TSingleInstance guard(RuntimeFolder(), SingleInstanceName(RunningProgramFile()));
  if (!guard.Acquired()) return 0;
  SetRunningInstance(&guard);

  PrepareApplication();
  QApplication app(argc, argv);
  try {
    InitTranslation();
  } catch (const std::exception& e) {
    // An unreadable language file leaves the program in French.
    QMessageBox::warning(nullptr, QStringLiteral("Varnel"), AnsiToQString(e.what()));
  }
  int result = 0;
  WireLayers();
  try {
    result = RunMainWindow(app);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Varnel"), AnsiToQString(e.what()));
    result = 1;
  }
  UnwireLayers();
  DoneTranslation();
  SetRunningInstance(nullptr);
  return result;
}
