#pragma once
// The run-wide state of a publication that the shared services read: which
// output is being written, the options of the run, and the flags that the
// topic scanner sets while it works. They are plain values, so they live
// in the base, below every reader: the publication writes them; the text
// conversions, the topic model and the project object read them.
//
// The publish command fills PublishState before each output and language; the
// publish driver copies it into its run, completes it (language, page root)
// and puts the run's values here for the length of the run, so that the
// scanner and the renderers read them; the values before the run come back
// at its end. Outside a run they keep what the caller set (the defaults: no
// output chosen, no run).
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
  bool NoContentsPage = false;
  bool NoIndexPage = false;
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
};

// The one publication state of the program.
extern TPublishState PublishState;

// True from the start of a publication run to its end (set by the publish
// driver).
extern bool PublicationRunning;

// True while the text being published lies inside a raw-HTML block of the topic
// ("<<WEB($html:+)>>" ... "<<WEB($html:-)>>"): HTML special characters then pass
// unchanged. It is the raw-HTML zone of the active compile state of the
// publication (publish/engine/compile_state.h, SetRawHtmlZone).
extern bool InRawHtml;

// While set, pages are written as script strings and compiled HTML Help
// pictures lie beside the page. Nothing in the program sets it yet.
extern bool ScriptOutputMode;
