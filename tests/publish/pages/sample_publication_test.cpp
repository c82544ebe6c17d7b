// The sample project published as the author publishes it (the publish
// command, the settings of the project's INI section, no dialog), each output
// read once by an independent checker over all its files: the vnu validator
// on the HTML 5 pages, tidy and xmllint on the XHTML pages, node on the
// scripts, chmcmd and chmlib on the HTML Help project, LibreOffice on the
// WinHelp and Word RTF. A checker that is not installed is skipped with a
// message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/checkers.h"
#include "platform/vcl/sysutils.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/publish_command.h"
#include "publish/help/help_build_view.h"
#include "publish/links/jumps.h"
#include "publish/renderers/text_renderers.h"
#include "publish/tidy/tidy_html.h"
#include "project/object/compile_log.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "samples/sample_project.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/output_styles.h"
#include "tests/platform/external_check.h"
#include "tests/project/object/project_fixture.h"
#include "tests/publish/pages/files_under.h"
#include "tests/publish/pages/program_renderers.h"
#include "tests/publish/pdf/pdf_test_support.h"
#include "topic/markup/markup_grammar.h"

namespace fs = std::filesystem;

namespace {

bool HasCommand(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

std::string QuotedFiles(const std::vector<std::string>& files) {
  std::string t;
  for (const std::string& f : files) t += " " + ShellQuote(f);
  return t;
}

class SamplePublication : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    renderers = std::make_unique<TProgramRenderers>();
    Open(MakeSampleProject(projects / kSampleProjectName));
    folder = project->ProjectFolder;
    section = project->GetProjectName();
    // Nothing is opened after the run; the author's defaults otherwise.
    ini().WriteBool(section, "HTML auto-test", false);
    ini().WriteBool(section, "OpenDoc", false);
    ini().WriteBool(section, "HHW_RUN", false);
    ini().WriteBool(section, "H_RUN", false);
  }
  void TearDown() override {
    renderers.reset();
    ProjectFixture::TearDown();
  }
  TIniFile32& ini() { return *GetAppIni(); }

  // The web site in the document type `docType`; its pages (contents and
  // index pages included).
  std::vector<std::string> PublishWeb(int docType) {
    ini().WriteInteger(section, "doctype", docType);
    PublishProject(1, otWeb, 0);
    return FilesUnder(folder + "HTML/", {".htm", ".html"});
  }

  std::unique_ptr<TProgramRenderers> renderers;
  std::string folder, section;
};

// The titles of the sample's topics, as the outputs show them (UTF-8).
std::vector<std::string> SampleTitlesUtf8() {
  std::vector<std::string> titles;
  for (const auto& [title, text] : SampleTopicTexts()) titles.push_back(AnsiToUtf8(title));
  return titles;
}

TEST_F(SamplePublication, Html5PagesPassTheValidatorAndTheirScriptsParse) {
  // The whole site as one page, the pages as the writers make them, each
  // kept aside, then the pages as Tidy cleans them (the author's default)
  // with the option file that ships beside the program: the work folder has
  // none.
  ini().WriteBool(section, "tidy", false);
  ini().WriteBool(section, "HTML multiples", true);
  PublishWeb(3);
  const std::string single = work.Path() + "une-page.htm";
  fs::copy_file(folder + "HTML/index.htm", single);
  const std::string whole = ReadBytes(single);
  for (const std::string& title : SampleTitlesUtf8()) EXPECT_NE(whole.find(title), std::string::npos) << title;
  ini().WriteBool(section, "HTML multiples", false);
  const std::vector<std::string> written = PublishWeb(3);
  ASSERT_GE(written.size(), SampleTopicTexts().size()) << "a page per topic";
  // The contents page keeps the start page's name; the first topic, written
  // after it, has a page of its own instead of overwriting it.
  const std::string firstTitle = SampleTitlesUtf8().front();
  EXPECT_NE(ReadBytes(folder + "HTML/index.htm").find("<title>Table des Mati\xC3\xA8res</title>"), std::string::npos);
  EXPECT_NE(ReadBytes(folder + "HTML/index2.htm").find("<title>" + firstTitle + "</title>"), std::string::npos)
      << firstTitle;
  const std::string aside = work.Path() + "ecrites/";
  fs::copy(folder + "HTML", aside, fs::copy_options::recursive);
  const std::string options = "tidy-standard-settings.txt";
  // The first start copies the option file into the work folder; without
  // that copy, Tidy takes the one beside the program.
  DeleteFile(work.Path() + options);
  ASSERT_FALSE(FileExists(work.Path() + options));
  EXPECT_EQ(TidyOptionFile(), project->ProgramFolder() + options);
  ini().WriteBool(section, "tidy", true);
  const std::vector<std::string> cleaned = PublishWeb(3);
  ASSERT_EQ(cleaned.size(), written.size());
  // Checked: the log holds no Tidy line (neither a skipped check nor an error).
  ASSERT_NE(project->Log, nullptr);
  for (const TLogTopic& topic : project->Log->Sections)
    for (const TLogEntry& entry : topic.Entries)
      EXPECT_EQ(entry.Text.find("Tidy"), std::string::npos) << topic.Name << ": " << entry.Text;
  std::vector<std::string> pages = FilesUnder(aside, {".htm", ".html"});
  EXPECT_NE(ReadBytes(pages.front()), ReadBytes(cleaned.front())) << "Tidy rewrote the page";
  pages.insert(pages.end(), cleaned.begin(), cleaned.end());
  pages.push_back(single);
  for (const std::string& page : pages) {
    const std::string text = ReadBytes(page);
    EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u) << page;
    EXPECT_NE(LowerCase(text).find("charset=utf-8"), std::string::npos) << page;
  }
  if (HasCommand("node")) {
    for (const std::string& script : FilesUnder(folder + "HTML/", {".js"})) {
      const TCommandResult r = RunCapture("node --check " + ShellQuote(script));
      EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
    }
  } else {
    NoteCheckerMissing("node is not installed: the scripts are not checked");
  }
  if (const auto r = RunVnu(pages)) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
  }
}

// The sample's first site is styled as a new project's is: every page links
// the system's default style sheet, published beside it. The run ends by
// telling the author what it wrote and where, in the status line.
TEST_F(SamplePublication, TheSiteIsStyledAndTheRunSaysWhereItWrote) {
  struct TStatusLine : THelpBuildView {
    void SetStatusText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
  } status;
  TInstalled<THelpBuildView> installed{HelpBuildView, SetHelpBuildView, &status};
  const std::vector<std::string> pages = PublishWeb(3);
  ASSERT_GE(pages.size(), SampleTopicTexts().size());
  const std::string sheet = ReadBytes(folder + "HTML/Exemple.css");
  EXPECT_NE(sheet.find("h1.autotitre"), std::string::npos) << "the default sheet's rules";
  for (const std::string& page : pages) {
    const std::string text = ReadBytes(page);
    EXPECT_NE(text.find("rel=\"stylesheet\""), std::string::npos) << page;
    EXPECT_NE(text.find("href=\"Exemple.css\""), std::string::npos) << page;
  }
  ASSERT_FALSE(status.texts.empty());
  EXPECT_EQ(status.texts.back(), MsgPublicationWritten() + folder + "HTML/");
}

TEST_F(SamplePublication, XhtmlPagesAreWellFormedAndTidy) {
  // Transitional, Strict and Frameset, each published over the last, as the
  // writers make them.
  ini().WriteBool(section, "tidy", false);
  for (int docType : {0, 1, 2}) {
    SCOPED_TRACE(docType);
    const std::vector<std::string> pages = PublishWeb(docType);
    ASSERT_GE(pages.size(), SampleTopicTexts().size());
    if (HasCommand("xmllint")) {
      const TCommandResult r = RunCapture("xmllint --noout --nonet" + QuotedFiles(pages));
      EXPECT_EQ(r.exitCode, 0) << r.output;
    } else {
      NoteCheckerMissing("xmllint is not installed");
    }
    if (!HasCommand("tidy")) {
      NoteCheckerMissing("tidy is not installed");
      continue;
    }
    for (const std::string& page : pages) {
      const TCommandResult r = RunCapture("tidy -e -q -utf8 " + ShellQuote(page));
      EXPECT_LE(r.exitCode, 1) << page << "\n" << r.output;
    }
  }
}

TEST_F(SamplePublication, HtmlHelpProjectCompiles) {
  PublishProject(1, 222, 0);
  const std::string help = folder + "HTMLHELP/";
  const std::vector<std::string> projects = FilesUnder(help, {".hhp"});
  ASSERT_EQ(projects.size(), 1u);
  const std::string hhp = ExtractFileName(projects[0]);
  const std::vector<std::string> pages = FilesUnder(help, {".htm"});
  ASSERT_GE(pages.size(), SampleTopicTexts().size());
  for (const std::string& page : pages) EXPECT_NE(ReadBytes(page).find("charset=windows-1252"), std::string::npos);
  if (!HasCommand("chmcmd")) {
    NoteCheckerMissing("chmcmd (fp-utils) is not installed: the project is not compiled");
    return;
  }
  const TCommandResult r = RunCapture("cd " + ShellQuote(help) + " && chmcmd " + ShellQuote(hhp));
  EXPECT_EQ(r.output.find("Error:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("does not exist"), std::string::npos) << r.output;
  const std::string chm = ChangeFileExt(projects[0], ".chm");
  ASSERT_GT(FileSizeOf(chm), 0) << r.output;
  // Read back by chmlib: every page and the picture are in the help file.
  if (!HasCommand("enum_chmLib")) {
    NoteCheckerMissing("enum_chmLib (libchm-bin) is not installed: the help file is not read back");
    return;
  }
  const TCommandResult listing = RunCapture("enum_chmLib " + ShellQuote(chm));
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  for (const std::string& file : FilesUnder(help + "html/", {".htm", ".png"}))
    EXPECT_NE(listing.output.find("/html/" + ExtractFileName(file) + "\n"), std::string::npos) << file << "\n"
                                                                                             << listing.output;
}

TEST_F(SamplePublication, WinHelpAndWordRtfReadBackInLibreOffice) {
  // WinHelp: the project's RTF, kept for the reader (no compiler here).
  ini().WriteBool(section, "H_RTF", true);
  ini().WriteBool(section, "H_HPJ", true);
  PublishProject(1, otWinHelp, 0);
  const std::vector<std::string> winhelp = FilesUnder(folder, {".rtf"});
  ASSERT_EQ(winhelp.size(), 1u) << "the WinHelp RTF";
  // Word: numbered headings, in a folder of its own.
  ini().WriteBool(section, "DOC_FRM", true);
  PublishProject(1, otPrinted, 0);
  const std::string word = folder + "RTF/" + project->GetPublicationName() + ".rtf";
  ASSERT_TRUE(FileExists(word));
  ASSERT_NE(winhelp[0], word);
  if (!HasCommand("soffice")) {
    NoteCheckerMissing("LibreOffice (soffice) is not installed: the RTF is not read back");
    return;
  }
  const std::string out = work.Path() + "rtf-text/";
  fs::copy_file(winhelp[0], work.Path() + "aide.rtf");
  fs::copy_file(word, work.Path() + "word.rtf");
  const TCommandResult r =
      RunCapture("cd " + ShellQuote(work.Path()) + " && soffice --headless --norestore -env:UserInstallation=file://" +
                 work.Path() + "profil --convert-to txt:Text --outdir " + ShellQuote(out) + " aide.rtf word.rtf");
  const std::string aide = ReadBytes(out + "aide.txt"), doc = ReadBytes(out + "word.txt");
  ASSERT_FALSE(aide.empty()) << r.output;
  ASSERT_FALSE(doc.empty()) << r.output;
  for (const std::string& title : SampleTitlesUtf8()) {
    EXPECT_NE(aide.find(title), std::string::npos) << title << "\n" << aide;
    EXPECT_NE(doc.find(title), std::string::npos) << title << "\n" << doc;
  }
  // Topic texts: a sentence of the first topic and a table cell of another.
  for (const std::string* text : {&aide, &doc}) {
    EXPECT_NE(text->find("rang\xC3\xA9" "e dans l'arborescence"), std::string::npos) << *text;
    EXPECT_NE(text->find("lien vers une autre rubrique"), std::string::npos) << *text;
  }
  // Word's headings carry their outline number.
  EXPECT_NE(doc.find("1\tBienvenue"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\tPremiers pas"), std::string::npos) << doc;
  // And they look as the RTF asks: the reader gives the first-level heading
  // its heading style, 18 pt and bold, instead of the body's size and weight.
  const TCommandResult h =
      RunCapture("cd " + ShellQuote(work.Path()) + " && soffice --headless --norestore -env:UserInstallation=file://" +
                 work.Path() + "profil --convert-to html --outdir " + ShellQuote(out) + " word.rtf");
  const std::string page = ReadBytes(out + "word.html");
  ASSERT_FALSE(page.empty()) << h.output;
  const std::size_t heading = page.find("<h1");
  ASSERT_NE(heading, std::string::npos) << page;
  const std::size_t title = page.find("1\tBienvenue", heading);
  EXPECT_LT(title, page.find("</h1>", heading)) << page.substr(heading, 200);
  const std::size_t rule = page.find("h1.western {");
  ASSERT_NE(rule, std::string::npos) << page.substr(0, 2000);
  const std::string declarations = page.substr(rule, page.find('}', rule) - rule);
  EXPECT_NE(declarations.find("font-size: 18pt"), std::string::npos) << declarations;
  EXPECT_NE(declarations.find("font-weight: bold"), std::string::npos) << declarations;
}

// A title that holds ">" is linked like any other: the contents entry and a
// jump from another topic both lead to its page, which the run wrote.
class GreaterThanTitle : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    renderers = std::make_unique<TProgramRenderers>();
    const std::string file = MakeSampleProject(projects / kSampleProjectName);
    ASSERT_TRUE(OpenTopicStore(ChangeFileExt(file, "")));
    const std::pair<const char*, const char*> added[] = {
        {"Avant > apr\xE8s", "Le texte de la rubrique au chevron."},
        {"Renvoi", "Un lien : <<JMP(voir la suite,Avant > apr\xE8s)>> et une macro : "
                   "<<MCR(JI(qchPath,`Avant > apr\xE8s'):la macro)>>."},
    };
    for (const auto& [title, text] : added) {
      TStringList lines;
      lines.SetText(text);
      TNewTopic topic;
      topic.Lines = &lines;
      ASSERT_GT(AddTopic(title, 1, MakeAnchorName(title), topic), 0) << title;
    }
    CloseProjectStore();
    Open(file);
    folder = project->ProjectFolder;
    const std::string section = project->GetProjectName();
    for (const char* key : {"HTML auto-test", "OpenDoc", "tidy", "HTML multiples"})
      GetAppIni()->WriteBool(section, key, false);
  }
  void TearDown() override {
    renderers.reset();
    ProjectFixture::TearDown();
  }

  // The href of the last link that opens before `marker` in `page`.
  static std::string HrefBefore(const std::string& page, const std::string& marker) {
    const std::size_t at = page.find(marker);
    if (at == std::string::npos) return "(no " + marker + ")";
    const std::size_t href = page.rfind("href=\"", at);
    if (href == std::string::npos) return "(no link)";
    return page.substr(href + 6, page.find('"', href + 6) - href - 6);
  }

  std::unique_ptr<TProgramRenderers> renderers;
  std::string folder;
};

TEST_F(GreaterThanTitle, LinksLikeAnyOtherTitle) {
  PublishProject(1, otWeb, 0);
  const std::string html = folder + "HTML/";
  const std::string contents = ReadBytes(html + "index.htm");
  ASSERT_FALSE(contents.empty());
  EXPECT_EQ(contents.find("href=\"\""), std::string::npos) << contents;
  const std::string entry = HrefBefore(contents, "apr\xC3\xA8s");
  EXPECT_TRUE(FileExists(html + entry)) << entry << "\n" << contents;
  EXPECT_NE(ReadBytes(html + entry).find("Le texte de la rubrique au chevron."), std::string::npos) << entry;
  // The jump: the page of "Renvoi", as the contents name it.
  const std::string renvoi = ReadBytes(html + HrefBefore(contents, ">Renvoi<"));
  ASSERT_NE(renvoi.find("Un lien"), std::string::npos) << renvoi;
  for (const char* caption : {">voir la suite</a>", ">la macro</a>"}) {
    ASSERT_NE(renvoi.find(caption), std::string::npos) << caption << "\n" << renvoi;
    EXPECT_EQ(HrefBefore(renvoi, caption), entry) << caption << "\n" << renvoi;
  }
}


// ---- A project as the new-project wizard makes an online help

// An independent reader: its absence skips a check, but fails the run under CI.
bool CheckerPresent(const std::string& program) {
  if (HasCommand(program)) return true;
  NoteCheckerMissing(program + " is not installed");
  return false;
}

// The classic header (the page's title in a band), the shared contents the
// wizard adds, three topics and a fourth left open in the editor. The
// records keep the order the topics were made in: "Configurer", made third,
// sits under "Accueil", so its outline line and the next one's are not their
// record numbers. Each body names its topic by field codes (number, name,
// title, a variable defined per topic and inherited) and ends with a mark.
class WizardPublication : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    renderers = std::make_unique<TProgramRenderers>();
    const std::string file = MakeProject("ASSISTANT", {});
    ASSERT_TRUE(OpenTopicStore(ChangeFileExt(file, "")));
    const std::vector<std::pair<std::string, int>> made = {
        {"Accueil", 1}, {"Installer", 1}, {"Configurer", 2}, {"Ouverte", 1}};
    for (const auto& [title, parent] : made) {
      TStringList lines;
      lines.SetText("[#1], [#3], [#12], [#$@produit] : fin de " + title + ".");
      TNewTopic t;
      t.Lines = &lines;
      ASSERT_GT(AddTopic(title, parent, LowerCase(title), t), 0) << title;
    }
    CloseProjectStore();
    Open(file);
    folder = project->ProjectFolder;
    section = project->GetProjectName();
    UseHeader("<<REF(ClassicTopFooter.spr)>>", "");
    GlobalPages().SetPage("header", "[#12]");
    GlobalPages().SetPage("footer", "[#8]");
    ProjectData().FieldValues.Add("accueil@produit=Varnel");
    ProjectData().FieldValues.Add("installer@produit=Outil");
    ProjectData().FieldValues.Add("ouverte@produit=Propre");
    project->ShowTopicAt(project->Tree().GetTextItem("Ouverte"));
    ASSERT_TRUE(GotoTopicIndex(GetTopicRecord("Ouverte")));
    for (const char* key : {"HTML auto-test", "OpenDoc", "HHW_RUN", "H_RUN", "Pdf_Run"})
      ini().WriteBool(section, key, false);
  }
  void TearDown() override {
    renderers.reset();
    ProjectFixture::TearDown();
  }
  TIniFile32& ini() { return *GetAppIni(); }
  // The global header and footer, as the wizard stores them.
  static void UseHeader(const std::string& header, const std::string& footer) {
    GlobalPages().SetPage("GLOBALENTETE", header);
    GlobalPages().SetPage("GLOBALBASDEPAGE", footer);
    SetGlobalHeaderFooter(header, footer);
  }

  std::unique_ptr<TProgramRenderers> renderers;
  std::string folder, section;
};

// The topics in outline order, each with what its fields give on its page.
struct TWizardTopic {
  std::string title, fields;
};
const std::vector<TWizardTopic>& WizardTopics() {
  static const std::vector<TWizardTopic> topics = {{"Accueil", "1, accueil, Accueil, Varnel"},
                                                   {"Configurer", "2, configurer, Configurer, Varnel"},
                                                   {"Installer", "3, installer, Installer, Outil"},
                                                   {"Ouverte", "4, ouverte, Ouverte, Propre"}};
  return topics;
}

// `parts` are the pages of an output (or its stretches, one per topic): the
// part that ends topic T holds T's fields, T's title at least `titled` times
// (its heading and its title field) and no other topic's title.
void ExpectEachPartTitledByItsTopic(const std::vector<std::string>& parts, int titled, const std::string& output) {
  for (const TWizardTopic& topic : WizardTopics()) {
    SCOPED_TRACE(output + ": " + topic.title);
    const std::string mark = "fin de " + topic.title + ".";
    auto part = std::find_if(parts.begin(), parts.end(),
                             [&](const std::string& p) { return p.find(mark) != std::string::npos; });
    ASSERT_NE(part, parts.end());
    std::string text = *part;
    text.erase(text.find(mark), mark.size());
    EXPECT_NE(text.find(topic.fields + " :"), std::string::npos) << text;
    int count = 0;
    for (std::size_t at = text.find(topic.title); at != std::string::npos; at = text.find(topic.title, at + 1)) ++count;
    EXPECT_GE(count, titled) << text;
    for (const TWizardTopic& other : WizardTopics()) {
      if (other.title != topic.title) {
        EXPECT_EQ(text.find(other.title), std::string::npos) << other.title << "\n" << text;
      }
    }
  }
}

std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The page as Tidy or the writers lay it out, without the blanks and line
// breaks that follow or precede a tag.
std::string WithoutSpaceAroundTags(const std::string& page) {
  std::string out;
  bool afterTag = false;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const char c = page[i];
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (blank && afterTag) continue;
    if (c == '<')
      while (!out.empty() && (out.back() == ' ' || out.back() == '\r' || out.back() == '\n' || out.back() == '\t'))
        out.pop_back();
    afterTag = c == '>';
    out += c;
  }
  return out;
}

// A plain text has no page: each topic's stretch ends with its mark.
std::vector<std::string> StretchesByTopic(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (const TWizardTopic& topic : WizardTopics()) {
    const std::string mark = "fin de " + topic.title + ".";
    const std::size_t at = text.find(mark, from);
    if (at == std::string::npos) break;
    parts.push_back(text.substr(from, at + mark.size() - from));
    from = at + mark.size();
  }
  return parts;
}

// Published with another topic open in the editor, every page is headed by
// its own title and its field codes describe its own topic, in every output
// and with each header the wizard offers; no output but HTML receives the
// header's HTML.
TEST_F(WizardPublication, EveryPageIsHeadedByItsOwnTopicInEveryOutput) {
  struct Kind {
    const char* name;
    std::string header, footer;
    std::string before, after;  // around the title in a web page's heading
  } kinds[] = {
      {"Classique", "<<REF(ClassicTopFooter.spr)>>", "", "<h1 class=\"bandeau-titre\">", "</h1>"},
      {"Aide Varnel", "<<REF(topfixedfooter.spr)>>", "<<#IF(_HTMLHELP_)>><<REF(bottomfixedfooter.spr)>><<#END>>",
       "<h1 class=\"bandeau-fixe-titre\">", "</h1>"},
      {"Site web", "<<REF(html-layout.spr:HeaderContent=header,FooterContent=footer,id-Content=content)>>",
       "<<REF(html-layout-end.spr)>>", "<div id=\"header\">", "</div>"},
  };
  ini().WriteBool(section, "H_RTF", true);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    UseHeader(kind.header, kind.footer);
    // Web site and HTML Help: the heading of each topic's page holds that page's title.
    PublishProject(1, otWeb, 0);
    PublishProject(1, 222, 0);
    for (const std::string& pages : {folder + "HTML/", folder + "HTMLHELP/html/"}) {
      int checked = 0;
      for (const std::string& page : FilesUnder(pages, {".htm"})) {
        const std::string text = WithoutSpaceAroundTags(ReadBytes(page));
        const std::size_t open = text.find("<title>"), close = text.find("</title>");
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string title = text.substr(open + 7, close - open - 7);
        const auto topic = std::find_if(WizardTopics().begin(), WizardTopics().end(),
                                        [&](const TWizardTopic& t) { return t.title == title; });
        if (topic == WizardTopics().end()) continue;
        ++checked;
        const std::string heading = kind.before + title + kind.after;
        EXPECT_NE(text.find(heading), std::string::npos) << page << "\n" << text;
        EXPECT_EQ(text.find(kind.before), text.rfind(kind.before)) << page;
        EXPECT_NE(text.find(topic->fields + " : fin de " + title), std::string::npos) << page;
      }
      EXPECT_EQ(checked, static_cast<int>(WizardTopics().size())) << pages;
    }
    // WinHelp and Word RTF: one page per topic; text: one stretch per topic.
    PublishProject(1, otWinHelp, 0);
    const std::vector<std::string> winhelp = FilesUnder(folder + "HLP32/", {".rtf"});
    ASSERT_EQ(winhelp.size(), 1u);
    ini().WriteBool(section, "DOC_FRM", true);
    PublishProject(1, otPrinted, 0);
    const std::string word = folder + "RTF/" + project->GetPublicationName() + ".rtf";
    ini().WriteBool(section, "DOC_FRM", false);
    PublishProject(1, otPrinted, 0);
    const std::string text = folder + "TXT/" + project->GetPublicationName() + ".txt";
    PublishProject(1, otPdf, 0);
    const std::string pdf = folder + "PDF/" + project->GetPublicationName() + ".pdf";
    for (const std::string& file : {winhelp[0], word, text, pdf}) {
      ASSERT_TRUE(FileExists(file)) << file;
      EXPECT_EQ(ReadBytes(file).find("<div"), std::string::npos) << file;
    }
    // WinHelp: the "$" footnote, the heading and the title field.
    ExpectEachPartTitledByItsTopic(SplitOn(ReadBytes(winhelp[0]), "\\page"), 3, "WinHelp");
    // Word: the topic's heading line and the title field.
    ExpectEachPartTitledByItsTopic(SplitOn(ReadBytes(word), "\\page"), 2, "Word");
    ExpectEachPartTitledByItsTopic(StretchesByTopic(ReadBytes(text)), 2, "texte");
    // PDF, as poppler reads it: the page frame's band and the title field.
    if (CheckerPresent("pdftotext")) {
      const std::string read = PdfText(pdf);
      EXPECT_EQ(read.find("<div"), std::string::npos) << read;
      ExpectEachPartTitledByItsTopic(SplitOn(read, "\f"), 2, "PDF");
    }
  }
}

// In the editor the fields describe the topic on show by its outline line,
// whatever record holds it.
TEST_F(WizardPublication, FieldsOfTheTopicOnShowFollowTheOutline) {
  for (const TWizardTopic& topic : WizardTopics()) {
    SCOPED_TRACE(topic.title);
    project->ShowTopicAt(project->Tree().GetTextItem(topic.title));
    ASSERT_TRUE(GotoTopicIndex(GetTopicRecord(topic.title)));
    EXPECT_EQ(SubstituteFields("[#1], [#3], [#12], [#$@produit]"), topic.fields);
  }
}

}  // namespace
