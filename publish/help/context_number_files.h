#pragma once
// The context-number files: each topic's number under its name, so that the
// author's own programs can open the help at a topic. A Pascal unit
// ("HelpID.pas"), a Visual Basic module ("HelpID.bas") and a C header of
// "#define" lines (the WinHelp map file ".HMP", or "HelpId.hmp" for HTML
// Help). Text in Windows-1252 with CR LF line ends; every topic of the
// outline is listed, popups and unpublished topics included.
#include <string>

#include "publish/help/help_project.h"

struct TContextNumberTexts {
  std::string Pascal, Basic, Header;
};
TContextNumberTexts ContextNumberTexts(THelpProject& project);

// The map writer of the WinHelp project: for the whole outline (topicIndex 0
// or 1) it writes "HelpID.pas", "HelpID.bas" and the project file's ".HMP" in
// the project file's folder and answers "#include <NAME.HMP>"; for one topic
// (an index above 1) it writes nothing and answers "#define <anchor> 1".
// Raises the file layer's error when a file cannot be written.
std::string WriteHpjMap(THelpProject& project, const std::string& hpjPath, int topicIndex);

// The three files of an HTML Help publication in the output root's
// "HTMLHELP/" folder: "HelpID.pas", "HelpID.bas" and "HelpId.hmp".
void WriteHelpIdFiles(THelpProject& project);
// The same three files in `folder`.
void WriteHelpIdFiles(THelpProject& project, const std::string& folder);
