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
#include <iostream>

#include "common/checkers.h"
#include "platform/vcl/sysutils.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/publish_command.h"
#include "publish/links/jumps.h"
#include "publish/renderers/text_renderers.h"
#include "publish/tidy/tidy_html.h"
#include "project/object/compile_log.h"
#include "samples/sample_project.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/output_styles.h"
#include "tests/platform/external_check.h"
#include "tests/project/object/project_fixture.h"
#include "topic/markup/markup_grammar.h"

namespace fs = std::filesystem;

namespace {

bool HasCommand(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

// Every file under `folder` whose extension is one of `extensions`, sorted.
std::vector<std::string> FilesUnder(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = LowerCase(e.path().extension().string());
    if (e.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string QuotedFiles(const std::vector<std::string>& files) {
  std::string t;
  for (const std::string& f : files) t += " " + ShellQuote(f);
  return t;
}

// The renderers of every code the program registers (text, pictures, links),
// for the life of the object; those in place before come back after. Engine
// tests run without them (the program's composition root registers them), and
// without them font runs, pictures and links write nothing.
class TProgramRenderers {
 public:
  TProgramRenderers() {
    for (int kind = 0; kind <= mk::Verbatim; ++kind) {
      TCodeRenderer previous = RegisterCodeRenderer(kind, nullptr);
      if (!previous) continue;
      RegisterCodeRenderer(kind, previous);
      saved_.emplace_back(kind, std::move(previous));
    }
    RegisterTextAndPictureRenderers();
    RegisterLinkRenderers();
  }
  ~TProgramRenderers() {
    for (int kind = 0; kind <= mk::Verbatim; ++kind) RegisterCodeRenderer(kind, nullptr);
    for (const auto& [kind, renderer] : saved_) RegisterCodeRenderer(kind, renderer);
    SetImageNameSanitizer(nullptr);
  }
  TProgramRenderers(const TProgramRenderers&) = delete;
  TProgramRenderers& operator=(const TProgramRenderers&) = delete;

 private:
  std::vector<std::pair<int, TCodeRenderer>> saved_;
};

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
}

}  // namespace
