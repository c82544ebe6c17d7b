#include "publish/engine/contents_page.h"

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/index_pages.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/winhelp_index.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/script_paths.h"

namespace {

const char* const kCrLf = "\r\n";

// The start page's name in lower case, or "index" when the state names none. Both the frameset
// page and the contents frame take their file names from it.
std::string StartName(const TPublishRun& run) {
  return LowerCase(run.State.StartPage.empty() ? std::string("index") : run.State.StartPage);
}

// The fixed text serves as both the key and the default of the project key, and the result then
// goes through the project's translation.
std::string ContentsTitle(TPublishRun& run) {
  const std::string fallback = "Table des Mati\xE8res";
  return run.Project.TranslateText(run.Project.ProjectKey(fallback, fallback));
}

}  // namespace

// The target is added only when frames are on, so list links open in the frame named "VueRubrique"
// that WriteContentsPage declares.
std::string ContentsListParameters(const TPublishRun& run) {
  return std::string("expandable=false,name=webhelp-toc,cssclass=webhelp-toc-list,maxlevel=8,") +
         (run.State.FrameSet ? "target=VueRubrique," : "") + "all=true";
}

void WriteContentsPage(TPublishRun& run, TTopicWriter& writer, std::string& out, std::string& path) {
  const TPublishState& s = run.State;
  TPublishProject& p = run.Project;
  const std::string title = ContentsTitle(run);
  // The font run escapes its own text.
  const std::string formatted = InterpretMarkupCode("<<FNT(" + p.ProjectStyleName(0) + ":" + title + ")>>");
  // An empty path is what WriteContentsList reads as "single page: close nothing, write nothing",
  // so it is cleared before the branch.
  path.clear();
  if (!run.SinglePage) {
    const std::string start = StartName(run);
    // With start "index", the page goes to index.htm. In a frameset, index.htm becomes the
    // frameset and the contents move to index2.htm.
    path = run.HtmlFolder + start + ".htm";
    if (s.FrameSet) {
      // The topic frame opens on outline position 2 when the outline holds it. With a count of 1
      // it falls back on "<start>2.htm", which is the contents page itself.
      const std::string first = p.OutlineCount() >= 2 ? p.TopicPage(2) : start + "2.htm";
      const std::string frames = writer.PageOpening(run) + "<head></head>" + kCrLf +
                                 "<frameset cols=\"35%,*\" frameborder=\"1\" framespacing=\"1\" border=\"1\">" + kCrLf +
                                 "<frame src=\"" + EscapeHtmlAttribute(start) + "2.htm\" name=\"VueSommaire\">" + kCrLf +
                                 "<frame src=\"" + EscapeHtmlAttribute(first) + "\" name=\"VueRubrique\">" + kCrLf +
                                 "</frameset></html>" + kCrLf;
      // The frameset page is complete here and is written at once. From this point `path` names
      // the contents frame, which WriteContentsList writes later.
      WriteOutputFile(path, AnsiToUtf8(frames));
      run.AddChangedPage(path);
      path = run.HtmlFolder + start + "2.htm";
    }
    out = writer.PageOpening(run) + "<head>" + kCrLf +
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />" + kCrLf;
    // WebHelp gets its styles from the project after the title instead of the linked sheets.
    if (!s.OutputWebHelp) out += StyleSheetLinks(run);
    out += "<title>" + EscapeHtmlAttribute(p.DisplayTitle(title)) + "</title>" + kCrLf;
    if (s.OutputWebHelp) out += p.WebHelpStyles();
    out += std::string("</head>") + kCrLf +
           (s.HtmlLevel == 1 || s.OutputWebHelp ? "<body>" : "<body class=\"toc-body\">") + kCrLf;
  } else {
    // The contents link of the single page leads here; the page's opening
    // may hold the anchor already, and an id cannot repeat.
    const std::string anchor = "<a id=\"SUMMARY\"></a>";
    if (out.find(anchor) == std::string::npos) out += anchor + kCrLf;
  }
  if (!s.OutputWebHelp) out += std::string("<div id=\"toc-header\">") + kCrLf;
  // With frames, the index link is left out of the contents page.
  if (!s.FrameSet) out += WriteIndexLink(run);
  out += WriteContentsIndexBreak(run);
  // The same OutputWebHelp test as the div opened above decides whether it is closed, which keeps
  // the tags balanced.
  if (!s.OutputWebHelp) {
    out += "<h1>" + EscapeHtmlAttribute(ShownProjectTitle(run)) + "</h1>" + kCrLf + formatted + kCrLf + "</div>" + kCrLf;
  }
}

void WriteContentsList(TPublishRun& run, std::string& out, const std::string& path) {
  const TPublishState& s = run.State;
  if (s.OutputWebHelp) out += WebHelpTopLinks(run, 0) + kCrLf;
  std::string script, ignored;
  // When no script file is found, `script` stays empty and the list adds nothing but a line break.
  FindScriptFile("listoftopic.spr", script, ignored);
  std::string list = script.empty() ? std::string() : IncludeScriptOrSource(script, ContentsListParameters(run));
  // A failed script leaves what it wrote; its failure mark stays out of the page.
  for (size_t at = list.find(kScriptErrorMarker); at != std::string::npos; at = list.find(kScriptErrorMarker))
    list.erase(at, sizeof kScriptErrorMarker - 1);
  out += list + kCrLf;
  const std::string copyright = run.Project.Copyright();
  if (!copyright.empty()) out += "<div id=\"webhelp-copyright\">" + EscapeHtmlAttribute(copyright) + "</div>" + kCrLf;
  // On the single page `out` goes back to the caller unfinished, without closing tags and without
  // a file.
  if (path.empty()) return;
  out += std::string("</body>") + kCrLf + "</html>" + kCrLf;
  WriteOutputFile(path, AnsiToUtf8(out));
  run.AddChangedPage(path);
}

// The four footnotes carry the WinHelp context id (#), title ($), keyword (K) and browse sequence
// (+ "00000"). The second font call, with empty text, only opens the font the entry lines are
// written in. Each call raises BrowseCounter by one.
std::string WinHelpContentsTopic(TPublishRun& run) {
  TPublishProject& p = run.Project;
  const std::string title = ContentsTitle(run);
  const std::string escaped = EscapeRtfText(title);
  const std::string formatted = InterpretedCode(run, "<<FNT(" + p.ProjectStyleName(0) + ":" + title + ")>>");
  const std::string font = InterpretedCode(run, "<<FNT(" + p.ProjectStyleName(1) + ":) >>");
  ++run.BrowseCounter;
  return "#{\\footnote # " + MakeAnchorName(title) + " }" + kCrLf + "${\\footnote $ " + escaped + " }" + kCrLf +
         "K{\\footnote K " + escaped + " }" + kCrLf + "+{\\footnote + 00000 }" + kCrLf + "\\keepn\\line" + kCrLf + "{" +
         formatted + "}\\line\\par\\pard\\keep " + font + kCrLf;
}

bool WriteWinHelpContentsEntry(TPublishRun& run, int position) {
  TPublishProject& p = run.Project;
  // Abort flag and error text are reset on each call, so a run only sees the outcome of the latest
  // entry.
  run.RunAborted = false;
  run.ErrorText.clear();
  // Entries run from position 2 to OutlineCount; with fewer than two items there is nothing to
  // list, and that counts as success.
  if (p.OutlineCount() < 2) return true;  // an empty outline lists nothing
  if (position < 2 || position > p.OutlineCount()) {
    run.RunAborted = true;
    run.ErrorText = p.TranslateText("Rubrique Inconnue");
    return false;
  }
  const int style = p.TopicStyle(position);
  // Style 2 entries and those kept out of the contents give no line, yet still succeed.
  if (!p.InContents(position) || style == 2) return true;
  const int level = p.OutlineLevel(position);
  std::string bullet, indent;
  std::string line;
  // Levels 1 and 2 get style 2's bullet, no indent and a paragraph break first. Deeper levels
  // indent four spaces per level beyond 2; level 4, for example, gets 8 spaces.
  if (level <= 2) {
    bullet = InterpretedBullet(run, p.ProjectStyleName(2));
    line = std::string("\\par") + kCrLf;
  } else {
    // An entry counts as a parent when the next entry is deeper; the position test keeps the last
    // entry from reading past the outline.
    const bool parent = position < p.OutlineCount() && p.OutlineLevel(position + 1) > level;
    bullet = InterpretedBullet(run, p.ProjectStyleName(parent ? 3 : 4));
    indent.assign(static_cast<size_t>(4 * (level - 2)), ' ');
  }
  const std::string title = p.OutlineTitle(position);
  const std::string shown = EscapeRtfText(p.DisplayTitle(title));
  // Style 3 shows the title as plain text. Other styles make a jump: double-underlined text, then
  // the hidden context id, plus " > window" when the topic names a window.
  if (style == 3) {
    line += indent + bullet + " {" + shown + "}\\par" + kCrLf;
  } else {
    const std::string window = p.TopicWindowName(title);
    line += indent + bullet + " {\\uldb " + shown + "}{\\v %" + MakeAnchorName(p.TopicName(title)) +
            (window.empty() ? std::string() : " > " + window) + "}\\par" + kCrLf;
  }
  run.RtfBody += line;
  return true;
}
