#pragma once
// The WinHelp contents file (".CNT") that the WinHelp compiler reads beside
// the project: the help file's name and title, one or two lines per topic
// of the contents, and three lines per linked project. Text in Windows-1252
// with CR LF line ends.
#include <functional>
#include <string>

#include "publish/help/help_project.h"

// The text of the contents file for the RTF file `rtfPath`. `linkedProjects`
// is the run's ';'-separated list of linked projects. `step` is called once
// per topic entry of the outline (the progress window's advance).
std::string WinHelpContentsText(THelpProject& project, const std::string& rtfPath, const std::string& linkedProjects,
                                const std::function<void()>& step = {});
// Writes that text to the RTF path with ".CNT" and answers the path; raises
// the file layer's error when it cannot be written.
std::string WriteContentsFile(THelpProject& project, const std::string& rtfPath, const std::string& linkedProjects,
                              const std::function<void()>& step = {});
