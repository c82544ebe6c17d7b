/*
 * Builds the web help search pages from two component scripts run with fixed parameters. Each
 * script's output has its failure mark removed and is wrapped in a full HTML page with a
 * translated title, the web help styles, the top links and the page's script tags. Each page is
 * written as UTF-8 into the HTML folder and recorded as changed. The search form is run once and
 * its output is used on both pages.
 */
#include "publish/engine/search_pages.h"

#include "publish/engine/compile_state.h"
#include "publish/engine/index_pages.h"
#include "publish/engine/script_pool.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/script_paths.h"

namespace {

const char* const kCrLf = "\r\n";

// The output of a component script, its failure mark left out of the page.
std::string ComponentOutput(const std::string& name, const std::string& parameters) {
  // A name that FindScriptFile cannot resolve leaves `script` empty, and then no script runs and
  // the page gets no text from it.
  std::string script, ignored;
  FindScriptFile(name, script, ignored);
  std::string text = script.empty() ? std::string() : IncludeScriptOrSource(script, parameters);
  // The search starts again from the beginning after each erase, so every copy of the mark is
  // removed; sizeof less one leaves out the terminating null.
  for (size_t at = text.find(kScriptErrorMarker); at != std::string::npos; at = text.find(kScriptErrorMarker))
    text.erase(at, sizeof kScriptErrorMarker - 1);
  return text;
}

// `scripts` goes at the end of the head and `body` after the top links; the head declares UTF-8,
// which matches the conversion in WritePage.
std::string SearchPage(TPublishRun& run, TTopicWriter& writer, const std::string& scripts, const std::string& body) {
  TPublishProject& p = run.Project;
  return writer.PageOpening(run) + "<head>" + kCrLf + "<title>" +
         EscapeHtmlAttribute(p.DisplayTitle(p.TranslateText("Rechercher"))) + "</title>" + kCrLf +
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />" + kCrLf + p.WebHelpStyles() +
         scripts + "</head>" + kCrLf + "<body class=\"toc-body\">" + kCrLf + WebHelpTopLinks(run, 2) + kCrLf + body +
         kCrLf + "</body>" + kCrLf + "</html>" + kCrLf;
}

// `name` is joined directly to the HTML folder, so it is a bare file name.
void WritePage(TPublishRun& run, const std::string& name, const std::string& text) {
  const std::string path = run.HtmlFolder + name;
  WriteOutputFile(path, AnsiToUtf8(text));
  run.AddChangedPage(path);
}

}  // namespace

void WriteWebHelpSearchPages(TPublishRun& run, TTopicWriter& writer) {
  // Both flags must be set; either one off writes nothing and leaves the compile view untouched.
  if (!run.State.OutputWebHelp || !run.State.OutputHtml) return;
  CompileView().ShowTopic(run.Project.TranslateText("Indexation des rubriques"));
  const std::string form =
      ComponentOutput("webhelp-search.spr",
                      "css=webhelp-search,cssButton=searchButton,cssDate=searchdate,cssEdit=searchdate,InputSize=10,"
                      "Legende=Chercher dans le site,TopicResult=webhelp-result.htm");
  const std::string tipue = std::string("<script type=\"text/javascript\" src=\"tipue.js\"></script>") + kCrLf;
  WritePage(run, "webhelp-search.htm", SearchPage(run, writer, tipue, form));
  const std::string results = ComponentOutput("search_result.spr", "cssResults=resume");
  // The result page loads the search data before tipue.js and shows the same form above the list
  // of results.
  WritePage(run, "webhelp-result.htm",
            SearchPage(run, writer, std::string("<script type=\"text/javascript\" src=\"tip_data.js\"></script>") +
                                        kCrLf + tipue,
                       form + kCrLf + results));
}
