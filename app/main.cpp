// The main block of the program: one instance per session, then the main
// window until its event loop ends.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/composition_root.h"
#include "mainwindow/program_entry.h"
#include "platform/vcl/memory_policy.h"
#include "script/library/script_library.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  // The arguments as given: the application object takes its own options out
  // of argv, and a restart passes every one on.
  const std::vector<std::string> arguments(argv, argv + argc);
  int result = 0;
  {
    // A second start ends at once, whatever its arguments, before any window
    // or engine is made.
    TSingleInstance guard(RuntimeFolder(), SingleInstanceName(RunningProgramFile()));
    if (!guard.Acquired()) return 0;
    SetRunningInstance(&guard);

    QApplication app(argc, argv);
    try {
      InitTranslation();
    } catch (const std::exception& e) {
      // An unreadable language file leaves the program in French.
      QMessageBox::warning(nullptr, QStringLiteral("Varnel"), AnsiToQString(e.what()));
    }
    // Every built-in exists before the first script is compiled.
    InitScriptLibrary();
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
  }
  // A first start installed the data: with everything of this run written,
  // the window system let go and the guard released, the program runs again
  // in this same process.
  if (RestartPending()) {
    const std::string error = RestartInPlace(arguments);
    std::fprintf(stderr, "varnel : impossible de relancer le programme : %s\n", error.c_str());
    return 1;
  }
  return result;
}
