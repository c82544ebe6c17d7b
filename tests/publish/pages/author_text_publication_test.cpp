// A project whose author texts (topic titles, keywords, a field value, the
// project's title and rights, a glossary definition, the text after an
// included page, the components that list titles and keywords) hold a script
// element, a quote that would close an attribute, an event attribute, an
// apostrophe, "&", ">", "-->" and RTF braces, published in every output. Each
// HTML output is read by an HTML parser
// (tests/publish/pages/author_text_check.py): no element or event attribute
// comes from the author's text and every link leads to a page that exists;
// the scripts parse in node; the PDF passes qpdf and its text and outline
// read back with the author's characters; the RTF and text outputs keep the
// author's characters as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/checkers.h"
#include "platform/vcl/sysutils.h"
#include "project/containers/keyword_store.h"
#include "project/store/project_file.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/publish_command.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/vr_publish_project.h"
#include "publish/links/jumps.h"
#include "publish/pages/topic_page_writer.h"
#include "publish/renderers/text_renderers.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/script_paths.h"
#include "tests/platform/external_check.h"
#include "tests/project/object/project_fixture.h"
#include "tests/publish/pages/files_under.h"
#include "tests/publish/pages/program_renderers.h"
#include "topic/markup/markup_grammar.h"

namespace fs = std::filesystem;

namespace {

// What the author typed, in every text of the project.
const std::string kHostile = "<script>alert(1)</script> \"onmouseover=alert(2) x=\" 'apos' & <b onclick=alert(3)>gras</b> {\\b x} -->";

// Title, name and text of each topic; a name may hold what the title holds,
// as the name the wizard gives a topic.
struct TTopic {
  std::string title, name, text;
};
const std::vector<TTopic> kTopics = {
    {"Accueil " + kHostile, "accueil",
     "Auteur : [#$AUTEUR].\r\nProjet : [#7].\r\nDroits : [#8].\r\n"},
    {"Suite " + kHostile, "Suite " + kHostile,
     "Une page incluse :\r\n<<REF(inclus.htm)>>\r\nApr\xE8s l'inclusion : " + kHostile +
         "\r\n<<#IF(_HTML_)>><<REF(ClassicTopFooter.spr)>><<REF(key-index.spr)>><<REF(tag-cloud.spr)>>"
         "<<REF(archives.spr)>><<#END>>\r\n"},
    {"Fin", "fin", "La derni\xE8re rubrique et son terme du glossaire."},
};

// The text around the first `what` in `text`, to show where it stands; empty
// when `what` is not there.
std::string Around(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) return {};
  const size_t from = at > 200 ? at - 200 : 0;
  return text.substr(from, 300);
}

bool Has(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

// A checker that CI must have; elsewhere its absence is a skip, said.
bool Checker(const std::string& program) {
  if (Has(program)) return true;
  NoteCheckerMissing(program + " is not installed");
  return false;
}

// The HTML parser's faults over the files (read in `encoding`); empty when
// sound. `links`: the links are checked too.
std::string ParsedFaults(const std::string& encoding, const std::vector<std::string>& files, bool links = true) {
  std::string command = "python3 " + ShellQuote(std::string(VARNEL_SOURCE_DATA_DIR) +
                                                "../tests/publish/pages/author_text_check.py") +
                        " " + encoding + (links ? "" : " --elements-only");
  for (const std::string& f : files) command += " " + ShellQuote(f);
  const TCommandResult r = RunCapture(command);
  return r.exitCode == 0 ? std::string() : r.output;
}

class AuthorTextPublication : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    renderers = std::make_unique<TProgramRenderers>();
    const std::string base = projects / "Hostile/Hostile";
    ForceFolder(projects / "Hostile");
    ASSERT_TRUE(OpenTopicStore(base));
    for (const TTopic& topic : kTopics) {
      TStringList lines;
      lines.SetText(topic.text);
      TNewTopic t;
      t.Lines = &lines;
      ASSERT_GT(AddTopic(topic.title, 1, topic.name, t), 0) << topic.name;
    }
    CloseProjectStore();
    const std::string file = AnsiPath(FsPath(base + ".tbx"));
    folder = ExtractFilePath(file);
    WriteFileAtomic(folder + "inclus.htm", "<p class=\"inclus\">Texte inclus</p>\r\n");
    // Included files are looked for beside the first project the run opened:
    // this one, whatever the tests before it opened.
    savedBase = BaseProjectFolder();
    ResetBaseProjectFolder();
    Open(file);
    section = project->GetProjectName();
    ProjectData().Title = "Titre " + kHostile;
    ProjectData().Copyright = "Droits " + kHostile;
    ProjectData().FieldValues.SetValues("AUTEUR", "Auteur " + kHostile);
    project->SaveProjectData();
    ASSERT_NE(project->TopicKeywords, nullptr);
    project->TopicKeywords->AddKeyWord(kTopics[0].title, "Mot " + kHostile, "", "");
    project->TopicKeywords->AddKeyWord(kTopics[2].title, "Autre mot", "", "");
    project->SaveTopicKeywords();
    TIniFile32* properties = project->GetTopicPropertiesIni();
    ASSERT_NE(properties, nullptr);
    properties->WriteString("DEF", "glossaire", "D\xE9" "finition " + kHostile);
    TIniFile32& ini = *GetAppIni();
    for (const char* key : {"HTML auto-test", "OpenDoc", "HHW_RUN", "H_RUN", "tidy", "HTML multiples", "Pdf_Run"})
      ini.WriteBool(section, key, false);
    ini.WriteBool(section, "H_RTF", true);
    ini.WriteBool(section, "H_HPJ", true);
  }
  void TearDown() override {
    renderers.reset();
    ProjectFixture::TearDown();
    ResetBaseProjectFolder();
    NoteBaseProjectFolder(savedBase);
  }

  std::unique_ptr<TProgramRenderers> renderers;
  std::string folder, section, savedBase;
};

TEST_F(AuthorTextPublication, NoOutputTakesTheAuthorsTextForCode) {
  TIniFile32& ini = *GetAppIni();

  // The web site, in HTML 5 and in XHTML, as pages (contents, index, topics)
  // and as one page.
  struct TWebCase {
    int docType;
    bool onePage;
  };
  for (const TWebCase& c : {TWebCase{3, false}, TWebCase{0, false}, TWebCase{3, true}}) {
    SCOPED_TRACE(std::to_string(c.docType) + (c.onePage ? " one page" : " pages"));
    ini.WriteInteger(section, "doctype", c.docType);
    ini.WriteBool(section, "HTML multiples", c.onePage);
    fs::remove_all(folder + "HTML");
    PublishProject(1, otWeb, 0);
    const std::vector<std::string> pages = FilesUnder(folder + "HTML/", {".htm", ".html"});
    ASSERT_GE(pages.size(), c.onePage ? 1u : kTopics.size());
    // The one page still links the topics' own pages, which it does not write:
    // only its elements are checked.
    EXPECT_EQ(ParsedFaults("utf-8", pages, !c.onePage), "");
    std::string all;
    for (const std::string& page : pages) all += ReadFileBytes(page);
    // The author's words are there, as text.
    EXPECT_NE(all.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(all.find("Auteur &lt;script&gt;alert(1)"), std::string::npos) << "the field value";
    EXPECT_NE(all.find("Texte inclus"), std::string::npos) << "the included page";
    for (const char* component : {"class=\"bandeau-titre\"", "class=\"key-index\"", "class=\"tag-cloud\"",
                                  "class=\"archives\""})
      EXPECT_NE(all.find(component), std::string::npos) << component;
    if (Checker("node")) {
      for (const std::string& script : FilesUnder(folder + "HTML/", {".js"})) {
        const TCommandResult r = RunCapture("node --check " + ShellQuote(script));
        EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
      }
    }
  }

  // Web help, as the driver writes it: the pages, the contents, index and
  // search pages with their bar of links.
  {
    fs::remove_all(folder + "HTML");
    ini.WriteInteger(section, "doctype", 3);
    ini.WriteBool(section, "HTML multiples", false);
    TVrPublishProject publish;
    TPageTopicWriter writer;
    TPublishRun run(publish);
    run.State.OutputHtml = run.State.PagesByName = run.State.OutputWebHelp = true;
    CompileProject(run, writer, "", 0);
    ASSERT_EQ(run.RunCompleted, 1) << run.ErrorText;
    const std::vector<std::string> pages = FilesUnder(run.HtmlFolder, {".htm"});
    ASSERT_GE(pages.size(), kTopics.size() + 3);
    EXPECT_EQ(ParsedFaults("utf-8", pages), "");
    if (Checker("node")) {
      for (const std::string& script : FilesUnder(run.HtmlFolder, {".js"})) {
        const TCommandResult r = RunCapture("node --check " + ShellQuote(script));
        EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
      }
    }
  }

  // HTML Help: the pages, the contents and the index (Windows-1252).
  PublishProject(1, 222, 0);
  const std::vector<std::string> help = FilesUnder(folder + "HTMLHELP/", {".htm", ".hhc", ".hhk"});
  ASSERT_GE(help.size(), kTopics.size() + 2);
  EXPECT_EQ(ParsedFaults("cp1252", help), "");

  // WinHelp and Word RTF: the author's characters as RTF text, the braces
  // balanced, no HTML.
  PublishProject(1, otWinHelp, 0);
  ini.WriteBool(section, "DOC_FRM", true);
  PublishProject(1, otPrinted, 0);
  std::vector<std::string> rtf = FilesUnder(folder, {".rtf"});
  ASSERT_EQ(rtf.size(), 2u);
  for (const std::string& file : rtf) {
    SCOPED_TRACE(file);
    const std::string text = ReadFileBytes(file);
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '{') {
        ++depth;
      } else if (text[i] == '}') {
        EXPECT_GE(--depth, 0) << i;
      }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_NE(text.find("alert(1)"), std::string::npos);
    EXPECT_EQ(Around(text, "&lt;"), "");
    EXPECT_EQ(Around(text, "&amp;"), "");
    EXPECT_EQ(Around(text, "{\\b x}"), "") << "the author's braces and backslash are RTF text";
  }

  // Text: the author's characters as typed.
  ini.WriteBool(section, "DOC_FRM", false);
  PublishProject(1, otPrinted, 0);
  const std::vector<std::string> txt = FilesUnder(folder + "TXT/", {".txt"});
  ASSERT_EQ(txt.size(), 1u);
  const std::string plain = ReadFileBytes(txt[0]);
  EXPECT_NE(plain.find(kHostile), std::string::npos) << plain;
  EXPECT_EQ(Around(plain, "&lt;"), "");
  EXPECT_EQ(Around(plain, "&amp;"), "");

  // PDF: qpdf reads it whole; its text and its outline hold the titles.
  PublishProject(1, otPdf, 0);
  const std::vector<std::string> pdf = FilesUnder(folder, {".pdf"});
  ASSERT_EQ(pdf.size(), 1u);
  if (Checker("qpdf")) {
    const TCommandResult check = RunCapture("qpdf --check " + ShellQuote(pdf[0]));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const TCommandResult outline = RunCapture("qpdf --json --json-key=outlines " + ShellQuote(pdf[0]));
    EXPECT_NE(outline.output.find("Suite <script>alert(1)</script> \\\"onmouseover=alert(2) x=\\\""), std::string::npos)
        << outline.output;
  }
  if (Checker("pdftotext")) {
    const TCommandResult text = RunCapture("pdftotext -layout " + ShellQuote(pdf[0]) + " -");
    EXPECT_NE(text.output.find("Suite <script>alert(1)</script>"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("&lt;"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("&amp;"), std::string::npos) << text.output;
  }
}

}  // namespace
