#pragma once
// The output build step: the second half of a publication for every output
// but PDF. Around the publish driver it writes the WinHelp contents file
// before the run and, after it, by output: the WinHelp project file and the
// WinHelp compiler (when the author configured one: none exists on Linux)
// with the notes added to its error file; the style sheets and pictures of
// the web and HTML Help folders; the HTML Help context-number files and
// chmcmd in the console window; the web result or the printed document
// opened for the author.
#include <string>

#include "publish/engine/compile_loop.h"
#include "publish/engine/publish_run.h"

// What the publish command decides besides the publication state.
struct THelpBuildRequest {
  // In: the publish command sets it before each call; steps that need a
  // completed run look at it. Out: whether the run completed.
  int RunCompleted = 1;
  bool WebChosen = false;
  bool TestAfter = false;
  bool OpenDocument = false;
  bool MakeContentsFile = false;
  bool UpdateHelpContext = false;
  bool RunHelpViewer = false;  // the WinHelp compiler opens the help it made
  bool ViewChm = false;        // the ".chm" is opened after a good compile
  bool NoCompile = false;      // HTML Help: no context files, no compiler
  bool HtmlHelpFixedZone = false;
  // The WinHelp compiler; empty: CONFIG "Compilateur 32 bits" (or "16 bits").
  std::string CompilerPath;
  // The RTF or text file; empty for WinHelp: the WinHelp folder's
  // "<publication>.RTF".
  std::string OutputFile;
  // The web output's picture extension (".jpg", "?" for by size, ...).
  std::string ImageExtension;
};

// The publication of the installed project in the state PublishState holds,
// written by the installed topic writer.
void BuildOutput(THelpBuildRequest& request, int topicIndex);
// The same for a run the caller made.
void BuildOutput(TPublishRun& run, TTopicWriter& writer, THelpBuildRequest& request, int topicIndex);

// The WinHelp compiler's error file with the notes put at its top: the
// extension DLLs used, then whether the help file was made. Nothing when
// the error file does not exist.
void AnnotateWinHelpErrorFile(const std::string& errorFile, bool use32BitCompiler, bool useExtensionDll,
                              bool secondDllUsed);
