/*
 * Holds the installed main window in a function-local static pointer. It hands out either that
 * window or a function-local default instance whose virtual methods give the windowless answers.
 */
#include "services/windows/main_window_commands.h"

namespace {
TMainWindowCommands*& InstalledMainWindow() {
  static TMainWindowCommands* installed = nullptr;
  return installed;
}
}  // namespace

TMainWindowCommands& MainWindowCommands() {
  static TMainWindowCommands windowless;
  TMainWindowCommands* installed = InstalledMainWindow();
  return installed != nullptr ? *installed : windowless;
}

void SetMainWindowCommands(TMainWindowCommands* commands) { InstalledMainWindow() = commands; }
