#pragma once
// The PDF publication: the whole project, or the current topic as a preview,
// as one PDF file. The driver fills the bookmark tree, sets up one writer and
// one topic model, renders every topic (then the generated topics and the
// glossary, index and contents pages) and saves the file. The progress window
// is an interface that the ui layer implements (TdlgCompilePdf); the project
// is read through TPdfSource, whose default answers from the open project.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class TLog;
class TPdf;
class TPdfOutlineTree;

// The settings the publish command fills from the output-type dialog.
struct TpdfParam {
  std::string FileName;  // full path of the PDF
  std::string Author, Title, Subject;
  // "script.spr:Title" or empty for none.
  std::string ContentsPage, IndexPage, GlossaryPage;
  std::string PageFrame;   // page-frame script with its parameters, empty for none
  int SizeThreshold = 10;  // kilobytes
  int SmallImageQuality = 75, LargeImageQuality = 100;
  int PageWidth = 595, PageHeight = 842;
  int TopMargin = 56, BottomMargin = 56, LeftMargin = 56, RightMargin = 56;
  int HeaderOffset = 36, FooterOffset = 28;
  bool PlainPages = false;
  bool Compress = true;
  bool FooterNameAndNumber = false;
  int ImageFitMode = 0;  // 0 reduce, 1 crop top-left, 2 crop around the centre
  int PreviewTopic = 0;  // above 0: only the current topic
  int ImageZoom = 100;   // percent; pictures are scaled by it when below 100
  bool GreyImages = false;
};

// One line of the topic tree, in tree order.
struct TPdfTopicEntry {
  std::string Title;
  int Level = 1;        // 1 for the project's own line
  int Style = 0;        // 2: a popup topic
  bool InContents = true;
  bool Compiled = true;
  bool Published = true;  // the project publishes it for this output
};

// What the publication reads of the project.
class TPdfSource {
 public:
  virtual ~TPdfSource() = default;
  // The topic tree; entry 0 is the project's own line, the topics follow.
  virtual std::vector<TPdfTopicEntry> Topics();
  // The topic shown in the editor (the preview's topic).
  virtual std::string CurrentTopic();
  // A topic's markup; false when it cannot be read.
  virtual bool ReadTopic(const std::string& title, std::string& markup);
  // A global page's markup ("GLOBALENTETE", "GLOBALBASDEPAGE"); empty when none.
  virtual std::string GlobalPage(const std::string& name);
  // The topic about to be rendered: its footnotes become the ones that note
  // references number and the notes component lists, and scripts asking for
  // the current topic are answered with it. An empty title ends that.
  virtual void BeginTopic(const std::string& title);
  // The notes component that follows a topic's page-bottom mark; empty when
  // the project does not list the notes at the end of its topics.
  virtual std::string NotesComponent();
  // The topics that scripts generated during the run, by name, in order.
  virtual std::vector<std::string> GeneratedTopics();
  // A picture named by a topic, as a full path (the name when not found).
  virtual std::string ResolvePicture(const std::string& name);
  // A script named in the settings: its path and parameters.
  virtual void FindScript(const std::string& scriptCall, std::string& path, std::string& parameters);
  // A popup topic's text (its first line); empty when the topic is no popup.
  virtual std::string PopupText(const std::string& title);
  // The topic carries a keyword of kind "G" (its own glossary entry).
  virtual bool HasGlossaryKeyword(const std::string& title);
  // The compile log kept by the project, or nullptr.
  virtual TLog* Log();
  // "Programme-v.r" for the producer line.
  virtual std::string ProgramVersion();
  // The colours of the topic's window: its non-scrolling zone and its body;
  // clNone without a project.
  virtual void TopicWindowColours(const std::string& title, TColor& fixedZone, TColor& body);
  // The number of the topic's screen background; 0 for none (and without a project).
  virtual int TopicScreen(const std::string& title);
  // A property of a topic ("_PDF_BACKGROUND_"); empty when unset.
  virtual std::string TopicProperty(const std::string& title, const std::string& name);
  // The topic's own style sheet for the screen; empty when it has none.
  virtual std::string TopicStyleSheet(const std::string& title);
  // The run's style sheet made again from the project's sheets, then the
  // given text (a topic's own sheet, or nothing) merged into it.
  virtual void LoadStyleSheets(const std::string& topicCss);
  // The date of the document's information; empty: the clock's.
  virtual std::string CreationDate() { return {}; }
  // Around the run: the output folder prepared; the publication's end.
  virtual void BeginPublication() {}
  virtual void EndPublication() {}

 private:
  bool topicSet_ = false;
  std::string editedTopic_;  // the project's current topic before the run
};

// The progress window of a PDF publication (TdlgCompilePdf in the ui layer).
class TPdfProgress {
 public:
  virtual ~TPdfProgress() = default;
  virtual void Start(int maximum) { (void)maximum; }
  // A topic begins: the label shows its name, the bar moves on by one.
  virtual void ShowTopic(const std::string& name) { (void)name; }
  // A picture being written: the detail label shows its file, the bar total and index.
  virtual void ShowImageProgress(const std::string& file, int total, int index) {
    (void)file, (void)total, (void)index;
  }
  // "Liaison du fichier Pdf..."
  virtual void ShowLinking() {}
  // Pending events handled, so that a click on Cancel is seen.
  virtual void ProcessMessages() {}
  virtual bool Cancelled() const { return false; }
  // A failure's reason, in French.
  virtual void ShowError(const std::string& text) { (void)text; }
  virtual void Finish() {}
};

// What a publication ended with.
struct TPdfOutcome {
  bool Ok = false;
  bool Cancelled = false;
  std::string Error;  // French, for the author; empty on success and on cancel
  int Pages = 0;
};

// Publishes. The target is written whole at the end, or not at all: on a
// cancel or a failure it stays as it was and no temporary file is left.
// `outline` receives the bookmark tree (the main window's PDF outline);
// nullptr uses one of its own.
TPdfOutcome PublishPdfRun(const TpdfParam& param, TPdfSource& source, TPdfProgress* progress,
                          TPdfOutlineTree* outline = nullptr);
// The same with the program's project and progress window: true when the
// publication was neither cancelled nor failed.
bool PublishPdf(const TpdfParam& param);

// Makes the program's progress window for a publication (installed by the ui
// layer); the default makes none, and the publication shows no progress.
class TPdfProgressFactory {
 public:
  virtual ~TPdfProgressFactory() = default;
  virtual std::unique_ptr<TPdfProgress> MakeProgress() { return nullptr; }
};
TPdfProgressFactory& PdfProgressFactory();
// Installs the factory (nullptr puts the default back); not owned.
void SetPdfProgressFactory(TPdfProgressFactory* factory);

// The preview's file name: "-apercu" before ".pdf".
std::string PdfPreviewFileName(const std::string& fileName);
