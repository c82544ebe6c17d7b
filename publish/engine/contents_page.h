#pragma once
// The contents page of a web publication (and, in a frameset, the frameset
// page around it), filled in one step from the component script
// "listoftopic.spr". On the single page the contents are the top of the page.
#include <string>

#include "publish/engine/compile_loop.h"
#include "publish/engine/publish_run.h"

// The page's head and header block into `out`; `path` is the file the page
// goes to ("" on the single page, whose text `out` then is). The frameset
// page is written here.
void WriteContentsPage(TPublishRun& run, TTopicWriter& writer, std::string& out, std::string& path);
// The parameters of the contents list script.
std::string ContentsListParameters(const TPublishRun& run);
// The list, the copyright and the page's end; a separate page is written.
void WriteContentsList(TPublishRun& run, std::string& out, const std::string& path);

// The WinHelp contents topic: its footnotes, the formatted contents title and
// the opening of the entries' font.
std::string WinHelpContentsTopic(TPublishRun& run);
// One WinHelp contents line for the outline entry at `position`, appended to
// the run's RTF; a topic out of the contents or a popup gives none. False for
// an entry the outline does not hold: the run's error is then "Rubrique
// Inconnue" and the run is aborted.
bool WriteWinHelpContentsEntry(TPublishRun& run, int position);
