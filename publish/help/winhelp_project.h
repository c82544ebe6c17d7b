#pragma once
// The WinHelp project file (".hpj") that a WinHelp compiler reads to build a
// ".hlp" from the RTF of a run: the macros run at start-up ([CONFIG]), the
// compiler's options, the windows, the RTF, the pictures, the files carried
// in the help file and the map of context numbers. Text in Windows-1252 with
// CR LF line ends.
//
// Windows' short 8.3 paths have no counterpart here: a 16-bit project names
// every path as it is. The pictures come from the store's picture list, the
// carried files from its extra-file list.
#include <string>
#include <vector>

#include "publish/help/help_project.h"

// What the run gives the project file besides the project's settings.
struct TWinHelpRun {
  std::string RtfFile;
  std::string OutputRoot;  // ending with '/'
  bool Use32BitCompiler = true;
  bool UseExtensionDll = false;
  // A topic or a start-up macro calls a routine of "vrn32ext.dll"; the
  // start-up macros set it while the project file is written.
  bool SecondDllUsed = false;
  bool NoContentsPage = false;
  bool NoIndexPage = false;
  // Pictures the RTF names by file ([BITMAPS]) and pictures embedded in the
  // help file ([BAGGAGE]), as the renderers listed them.
  std::vector<std::string> Bitmaps;
  std::vector<std::string> BaggagePictures;
};

// "TEBRX32.DLL" for the 32-bit compiler, "TEBRIX.DLL" for the 16-bit one.
std::string ExtensionDllName(bool use32BitCompiler);

// The section writers, each appending its section to `out`.
void WriteHpjConfig(THelpProject& project, TWinHelpRun& run, std::string& out);
void WriteHpjOptions(THelpProject& project, const TWinHelpRun& run, int topicIndex, std::string& out);
void WriteHpjWindows(THelpProject& project, const TWinHelpRun& run, std::string& out);
void WriteHpjWindowConfigs(THelpProject& project, const TWinHelpRun& run, std::string& out);
void WriteHpjFiles(const TWinHelpRun& run, std::string& out);
void WriteHpjBitmaps(THelpProject& project, const TWinHelpRun& run, std::string& out);
void WriteHpjBaggage(THelpProject& project, const TWinHelpRun& run, std::string& out);

// The whole file's text. For the whole outline (topicIndex 0 or 1) its map
// includes the context-number files, which are written beside `path`; for
// one topic (an index above 1) the map defines that topic alone.
std::string WinHelpProjectText(THelpProject& project, TWinHelpRun& run, const std::string& path, int topicIndex);
// Writes the project file; raises the file layer's error when a file cannot
// be written.
void WriteHpjFile(THelpProject& project, TWinHelpRun& run, const std::string& path, int topicIndex);
