#pragma once
// The WinHelp topics written at the end of the RTF: one popup topic per
// glossary term, and the keyword index as letter pages ("_" for the keywords
// that start with no letter, then A to Z), each page continued on a new one
// ("B1", "B2", ...) after 201 lines.
#include <string>

#include "publish/engine/publish_run.h"

// The popup topics of the run's glossary (WinHelp RTF only; nothing for Word).
std::string WinHelpDefinitionTopics(TPublishRun& run);
// The head of one index page: `letterNumber` 1 is the page of the keywords
// that start with no letter.
std::string WinHelpIndexPageHead(TPublishRun& run, const std::string& pageName, int letterNumber);
// The whole index.
std::string WinHelpIndex(TPublishRun& run);
// Both (the index unless the output has no index page), appended to the
// run's RTF for a WinHelp output.
void WriteWinHelpEndTopics(TPublishRun& run);

// The markup of a code as interpreted for the run, the fragments joined when
// the renderer left them in the fragment list.
std::string InterpretedCode(TPublishRun& run, const std::string& code);
// A bullet setting as the RTF shows it: its codes interpreted, or plain text
// escaped.
std::string InterpretedBullet(TPublishRun& run, const std::string& bullet);
