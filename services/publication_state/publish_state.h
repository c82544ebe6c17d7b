#pragma once
// The run-wide state of a publication that the shared services read: which
// output is being written, the options of the run, and the flags that the
// topic scanner sets while it works. They are plain values, so they live
// in the base, below every reader: the publication writes them; the text
// conversions, the topic model and the project object read them.
//
// The publish command fills the settings (PublishState() outside any run)
// before each output and language. A publication run, or a preview, owns a
// state of its own and puts it in effect for its length (TPublicationScope):
// PublishState() then answers with the run's own values and
// PublicationRunning() tells whether a run is under way. Nothing is copied
// in or back; when the scope ends, what was in effect before is again.
#include <string>

struct TPublishState {
  bool OutputHtml = false;      // web or HTML Help output
  bool OutputHtmlHelp = false;  // compiled HTML Help (with OutputHtml)
  bool OutputWebHelp = false;   // web help: a web site with contents, index and search pages
  bool OutputRtf = false;       // RTF output, WinHelp or Word
  bool OutputWord = false;      // Word RTF (with OutputRtf); otherwise RTF means WinHelp
  bool OutputText = false;      // plain text output
  bool OutputPdf = false;       // PDF output
  int HtmlLevel = 0;            // 0 Netscape HTML, 1 HTML 2, 3 HTML 3
  std::string PageRoot;         // prefix of numbered page names, at most 4 characters
  bool PagesByName = false;     // one page per topic, named after the topic
  bool NoContentsPage = false;  // no contents page or contents pass in this run
  bool NoIndexPage = false;     // no index (glossary) pages in this run
  // The project's "Ne pas créer la Table des matières": its site has no
  // contents page and its first topic is the start page. A topic published
  // alone forces NoContentsPage, but its page keeps the name the site gives
  // it, which this says.
  bool NoContentsOption = false;
  bool FrameSet = false;
  std::string StartPage;
  std::string LinkedProjects;   // ';'-separated names of linked projects
  bool WebContents = false;
  bool WebIndex = false;
  bool ShowPopups = false;
  bool MaxRendering = false;
  bool AnimatedGifs = false;
  bool JavaScript = false;
  bool FixedZone = false;
  bool XmlProlog = false;
  bool TidyCheck = false;       // pages are cleaned and validated by HTML Tidy
  bool UseExtensionDll = false;
  bool Use32BitCompiler = false;
  bool HhContents = false;
  bool HhIndex = false;
  bool HhFullText = false;
  std::string RunLanguage;      // two lower-case letters of the language being published
  bool NumberHeadings = false;  // Word RTF headings carry their chapter number ("3.2")
};

// The publication state in effect: that of the run or preview under way, else
// the publish command's settings.
TPublishState& PublishState();

// True from the start of a publication run to its end.
bool PublicationRunning();

// Puts `state` in effect for the life of this object: `running` for a
// publication run, not for a preview or for work that must see no run.
// Scopes nest; each end puts back what was in effect before it.
class TPublicationScope {
 public:
  TPublicationScope(TPublishState& state, bool running);
  ~TPublicationScope();
  TPublicationScope(const TPublicationScope&) = delete;
  TPublicationScope& operator=(const TPublicationScope&) = delete;

 private:
  TPublishState* previousState_;
  bool previousRunning_;
};

// True while the text being published lies inside a raw-HTML block of the topic
// ("<<WEB($html:+)>>" ... "<<WEB($html:-)>>"): HTML special characters then pass
// unchanged. It is the raw-HTML zone of the active compile state of the
// publication (publish/engine/compile_state.h, SetRawHtmlZone).
extern bool InRawHtml;

// While set, pages are written as script strings and compiled HTML Help
// pictures lie beside the page. Nothing in the program sets it yet.
extern bool ScriptOutputMode;
