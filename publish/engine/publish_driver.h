#pragma once
// The publish driver: one output in one language of the open project. It
// prepares and cleans the output folders, opens the run files, runs the topic
// loop and writes what exists once per run (RTF tables, the HTML Help project
// and its context-number header, the changed-pages list). Whatever happens,
// the end of run is done; an error then goes on to the caller.
#include <string>
#include <vector>

#include "publish/engine/compile_loop.h"
#include "publish/engine/publish_run.h"

// The project the driver publishes and the writer of topic pages; a test
// installs its own. nullptr puts the defaults back (no project: nothing is
// published; the writer writes each topic's title).
TPublishProject* InstalledPublishProject();
void SetPublishProject(TPublishProject* project);
TTopicWriter& TopicWriter();
void SetTopicWriter(TTopicWriter* writer);

// The plainest writer: each topic page holds the topic's title only (in the
// single page, a heading per topic). The program installs the page writers
// (publish/pages); this one stays the default when none is installed and
// serves the driver's own tests. The contents and index files are the real
// ones. Web pages are UTF-8; HTML Help pages Windows-1252.
class TTitleTopicWriter : public TTopicWriter {
 public:
  bool CompileTopicPage(TPublishRun& run, int position) override;
  // The ".hhc" from the outline.
  void WriteHtmlHelpContents(TPublishRun& run) override;
  // The keyword index: "glossary.htm", the ".hhk", or the single page's end;
  // the web help search pages; the WinHelp glossary and index topics.
  void WriteEndOfRun(TPublishRun& run) override;
  // The web contents page, its list from the contents script.
  void WriteContentsPage(TPublishRun& run) override;
  void WriteContentsList(TPublishRun& run) override;
  // The WinHelp contents lines, and the end of the contents topic.
  bool WriteContentsEntry(TPublishRun& run, int position) override;
  void EndContents(TPublishRun& run) override;

 private:
  std::string contents_, contentsPath_;  // the contents page while it is written
};

// `file`: the RTF or text file (unused for web and HTML Help). `start` 2 or
// more compiles that outline entry alone; 0 or 1 the whole outline. The
// outcome is run.RunCompleted; errors go to the compile log.
void CompileProject(const std::string& file, int start);
void CompileProject(TPublishRun& run, TTopicWriter& writer, const std::string& file, int start);

// True while a run is under way: a second publication is refused then.
bool PublicationBusy();

// The output folders of a run, one spelling each.
struct TOutputFolders {
  std::string Hlp16, Hlp32, Html, Images, HtmlHelp, HtmlHelpHtml, Txt, Rtf;
};
TOutputFolders OutputFolders(const std::string& root, const std::string& imageFolder);

// The names of a ';'-separated list of linked projects, trimmed, empty ones dropped.
std::vector<std::string> LinkedProjectNames(const std::string& list);

// The HTML Help project text and the context-number header of a run.
std::string HtmlHelpProjectText(TPublishRun& run);
std::string HtmlHelpHeaderText(TPublishRun& run);

// The changed-pages list file of the project: read by the project
// information report, section "Modified".
std::string ChangedPagesFile(const std::string& projectFile, const std::string& profile);
