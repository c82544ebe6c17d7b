// The publish command over a project opened by the project object: the
// settings it loads and stores, what each mode publishes, the version, the
// languages and what it puts back on the way out.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include <QImage>
#include <QStandardPaths>
#include <QString>

#include "common/checkers.h"
#include "common/scripted_launcher.h"
#include "platform/external_check.h"
#include "platform/process/program_launch.h"
#include "platform/vcl/atomic_file.h"
#include "project/containers/keyword_store.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/publish_command.h"
#include "publish/pdf/pdf_publication.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "services/text/text_scramblers.h"
#include "services/toolbox/winhelp_macros.h"
#include "tests/project/object/project_fixture.h"

namespace {

// The file's bytes; empty when it is missing.
std::string Bytes(const std::string& path) { return FileExists(path) ? ReadFileBytes(path) : std::string(); }

// The error_code overload makes a missing folder, or one that cannot be removed, a silent no-op
// instead of an exception.
void RemoveFolder(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path), ignored);
}

// Each file found goes on its own line, after a newline. The listing is added to failure messages
// and also compared exactly when a folder must hold one file only.
std::string Listing(const std::string& folder) {
  TStringList files;
  ListAllFiles(folder, files);
  std::string out;
  for (int i = 0; i < files.Count(); ++i) out += "\n" + files[i];
  return out;
}

// Stands in for the publish command's windows. The dialog accepts its settings unchanged unless a
// test replaces it. The language chooser falls back to the base class when no lambda is set.
// Messages are collected instead of shown, and the dialog calls are counted.
struct ScriptedView : TPublishCommandView {
  std::function<bool(TOutputTypeSettings&)> dialog = [](TOutputTypeSettings&) { return true; };
  std::function<bool(const std::vector<TPublishLanguage>&, std::vector<std::string>&)> languages;
  // Stays -1 until ChooseLanguages is called; it then holds the colour passed for lagging
  // translations.
  TColor laggingColour = -1;
  std::vector<std::string> messages;
  int dialogs = 0;
  bool ShowOutputTypeDialog(TOutputTypeSettings& s) override {
    ++dialogs;
    return dialog(s);
  }
  bool ChooseLanguages(const std::vector<TPublishLanguage>& all, const std::string& current, TColor lagging,
                       std::vector<std::string>& chosen) override {
    laggingColour = lagging;
    if (languages) return languages(all, chosen);
    return TPublishCommandView::ChooseLanguages(all, current, lagging, chosen);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// Each test publishes a new project "Pub" with two topics. Its folder is where the outputs are
// looked for, and its name is the app ini section that holds its publishing keys.
class PublishCommand : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Pub", {{"Premier", "Texte du premier"}, {"Second", "Texte du second"}});
    Open(file);
    folder = ExtractFilePath(file);
    section = project->GetProjectName();
    // The view is a member of the fixture. TearDown unregisters it before the base teardown, so no
    // pointer to it outlives the fixture.
    SetPublishCommandView(&view);
    // The web result is not opened, nor the printed document.
    ini().WriteBool(section, "HTML auto-test", false);
    ini().WriteBool(section, "OpenDoc", false);
    ini().WriteBool(section, "tidy", false);
  }
  void TearDown() override {
    SetPublishCommandView(nullptr);
    ProjectFixture::TearDown();
  }
  TIniFile32& ini() { return *GetAppIni(); }
  // "<absent>" as the default tells a key that was never written from one stored empty.
  std::string Key(const std::string& key) { return ini().ReadString(section, key, "<absent>"); }

  std::string file, folder, section;
  ScriptedView view;
};

// A mode given outright publishes with the stored settings and shows no dialog. Mode 1 writes the
// web site, mode 3 the printed document (RTF or TXT as DOC_FRM says), and mode 222 the HTML Help
// project.
TEST_F(PublishCommand, EachModeWritesItsOutputWithoutADialog) {
  struct Case {
    int mode;
    bool rtf;
    const char* output;  // relative to the project folder
  };
  const Case cases[] = {
      {1, true, "HTML/second.htm"},
      {3, true, "RTF/Pub.rtf"},
      {3, false, "TXT/Pub.txt"},
      {222, true, "HTMLHELP/Pub.hhp"},
  };
  for (const Case& c : cases) {
    ini().WriteBool(section, "DOC_FRM", c.rtf);
    // Every mode writes into the same project folder, and outputs are never removed between cases.
    // The TXT file read after the loop is the one the third case wrote.
    PublishProject(1, c.mode, 0);
    EXPECT_TRUE(FileExists(folder + c.output)) << c.mode << " " << c.output << Listing(folder);
  }
  EXPECT_EQ(view.dialogs, 0);
  // gtest evaluates the streamed text only when the check fails, so front() is only reached when
  // the vector holds a message.
  EXPECT_TRUE(view.messages.empty()) << view.messages.front();
  const std::string text = ReadFileBytes(folder + "TXT/Pub.txt");
  EXPECT_NE(text.find("Texte du second"), std::string::npos) << text;
  // Mode 222 prepares the HTML Help sources and compiles nothing.
  EXPECT_FALSE(FileExists(folder + "HTMLHELP/Pub.chm"));
  // No compiled help file, and no help-ID unit either.
  EXPECT_FALSE(FileExists(folder + "HTMLHELP/HelpID.pas"));
}

// Mode 6 leaves the settings file as it was and writes no site.
TEST_F(PublishCommand, ModesWithoutAPageStoreAndPublishNothing) {
  PublishProject(1, 6, 0);
  EXPECT_EQ(Key("Pdf_autorise_all"), "<absent>");
  EXPECT_FALSE(FileExists(folder + "HTML"));
}

// The dialog changes settings from several pages and then is refused. Only the PDF protection keys
// are stored; the page type and the start page are not.
TEST_F(PublishCommand, RefusedDialogStoresOnlyTheProtectionKeys) {
  view.dialog = [](TOutputTypeSettings& s) {
    s.PdfPassword = "secret";
    s.PdfCopy = false;
    s.DocType = 3;
    s.StartPage = "accueil";
    return false;
  };
  // Mode -1 is the one that shows the output-type dialog.
  PublishProject(1, -1, 0);
  EXPECT_EQ(view.dialogs, 1);
  EXPECT_EQ(Key("Pdf_copy"), "0");
  // Never in clear.
  EXPECT_NE(Key("Pdf_password"), "secret");
  // The stored value decrypts back to the password typed.
  EXPECT_EQ(DecryptText(Key("Pdf_password")), "secret");
  EXPECT_EQ(Key("doctype"), "<absent>");
  EXPECT_EQ(Key("Page acceuil"), "<absent>");
  EXPECT_FALSE(FileExists(folder + "HTML"));
}

// The first argument 0 makes the dialog open on the web page. The test switches it to the printed
// document in TXT form, and the run follows the page left on show.
TEST_F(PublishCommand, AcceptedDialogPublishesTheShownPage) {
  view.dialog = [](TOutputTypeSettings& s) {
    EXPECT_EQ(s.Page, otWeb);  // opened on the web page with startOnWinHelpPage 0
    s.Page = otPrinted;
    s.DocRtf = false;
    return true;
  };
  PublishProject(0, -1, 0);
  EXPECT_TRUE(FileExists(folder + "TXT/Pub.txt"));
  // The format chosen is stored for the next run, and it is also the one the publication state
  // holds.
  EXPECT_EQ(Key("DOC_FRM"), "0");
  EXPECT_FALSE(PublishState().OutputRtf);
}

// Mode 777 opens the dialog in profile mode. Accepting it stores the keys of every page, whichever
// page is on show, and publishes nothing.
TEST_F(PublishCommand, ProfileModeStoresEveryPageAndWritesNothing) {
  view.dialog = [](TOutputTypeSettings& s) {
    EXPECT_TRUE(s.ProfileMode);
    s.DocType = 3;
    s.DocNumbered = false;
    s.HhIndex = false;
    s.PdfZoom = 75;
    s.PdfGlossary = "absent.spr";  // not looked for in profile mode
    return true;
  };
  PublishProject(1, 777, 0);
  EXPECT_EQ(Key("doctype"), "3");
  EXPECT_EQ(Key("DOC_NUM"), "0");
  EXPECT_EQ(Key("HHW_Index"), "0");
  EXPECT_EQ(Key("Pdf_zoom"), "75");
  EXPECT_EQ(Key("Pdf_Glo"), "absent.spr");
  // H_W95 follows what SetWinHelpOutputPaths returns on this machine, so the test reads it instead
  // of fixing it.
  EXPECT_EQ(Key("H_W95"), SetWinHelpOutputPaths() ? "1" : "0");  // the configured compiler decides
  for (const char* out : {"HTML", "RTF", "TXT", "HTMLHELP/Pub.hhp"}) EXPECT_FALSE(FileExists(folder + out)) << out;
}

// A contents script that names a file that is not there is stored as the \xA0 marker, not as the
// name typed.
TEST_F(PublishCommand, PdfScriptsNotFoundAreStoredAsNotWanted) {
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otPdf;
    s.PdfContents = "nulle-part.spr:Sommaire";
    s.PdfIndex = "";
    return true;
  };
  PublishProject(1, -1, 0);
  EXPECT_EQ(Key("Pdf_Som"), "\xA0");
  // An emptied field is kept as not wanted too: an empty value would read
  // back as the default script.
  EXPECT_EQ(Key("Pdf_idx"), "\xA0");
  // Read back, both markers give empty fields. The glossary key, never changed by the dialog,
  // gives its default script.
  const TOutputTypeSettings again = LoadOutputTypeSettings(ini(), section);
  EXPECT_EQ(again.PdfIndex, "");
  EXPECT_EQ(again.PdfContents, "");
  EXPECT_EQ(again.PdfGlossary, "glossaryterme.spr");
}

// The launcher is replaced so the PDF's opening is recorded instead of starting a viewer. Emptying
// the three scripts keeps contents, index and glossary pages out of the document.
TEST_F(PublishCommand, PdfIsWrittenThenShown) {
  std::vector<std::string> opened;
  TScriptedLauncher launcher;
  launcher.open = [&opened](const QString& path) {
    opened.push_back(QStringToAnsi(path));
    return true;
  };
  SetProgramLauncher(&launcher);
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otPdf;
    s.PdfContents = s.PdfIndex = s.PdfGlossary = "";
    s.PdfBackgroundChoice = 0;  // plain pages
    return true;
  };
  PublishProject(1, -1, 0);
  SetProgramLauncher(nullptr);
  EXPECT_TRUE(view.messages.empty());
  // The PDF is named after the publication, in the project's PDF folder.
  const std::string pdf = folder + "PDF/" + project->GetPublicationName() + ".pdf";
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
  // The finished document is opened exactly once, at its full path.
  EXPECT_EQ(opened, std::vector<std::string>{pdf});
  // Every topic of the project is in it.
  if (RunCapture("command -v pdftotext").exitCode == 0) {
    const TCommandResult text = RunCapture("pdftotext " + ShellQuote(pdf) + " -");
    EXPECT_NE(text.output.find("Texte du premier"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Texte du second"), std::string::npos) << text.output;
  }
  // A topic's picture (in the project's IMAGES.VRN) is drawn after the text
  // laid out before it.
  QImage picture(40, 20, QImage::Format_RGB32);
  // A 40 by 20 picture is saved under IMAGES.VRN, where the topic's BMP code looks for it.
  picture.fill(Qt::darkGreen);
  ForceFolder(folder + "IMAGES.VRN");
  ASSERT_TRUE(picture.save(QString::fromStdString(folder + "IMAGES.VRN/vue.png"), "PNG"));
  // The topic now holds font codes, a paragraph code and a centred picture between two paragraphs.
  ASSERT_TRUE(WriteTopicText("Premier", "<<ICB(haut)>><<FNT(Arial,16,$804000,G:Titre)>><<\xB6>>\r\nTexte du premier "
                                        "<<FNT(-,-,-,G:en gras)>> et suite.<<\xB6>>\r\n<<BMP(C,vue.png)>><<\xB6>>\r\nFin."));
  if (RunCapture("command -v pdfimages").exitCode == 0) {
    // Mode 4 publishes the PDF again with the stored settings. pdfimages lists one row per
    // embedded image, and its type column holds "image".
    PublishProject(1, 4, 0);
    const TCommandResult images = RunCapture("pdfimages -list " + ShellQuote(pdf));
    EXPECT_NE(images.output.find(" image "), std::string::npos) << images.output;  // zoomed by the settings
  }
  // The preview of one topic goes to its own file and leaves the
  // publication's alone.
  const std::string before = ReadBytes(pdf);
  // With Pdf_Run off, the preview below is written but not opened.
  ini().WriteBool(section, "Pdf_Run", false);
  // A third argument of 2 publishes only the topic on show, to a file with "-apercu" added to the
  // publication's name.
  PublishProject(1, 4, 2);
  EXPECT_EQ(ReadBytes(folder + "PDF/" + project->GetPublicationName() + "-apercu.pdf").substr(0, 5), "%PDF-");
  // The publication's file is byte for byte what it was before the preview.
  EXPECT_EQ(ReadBytes(pdf), before);
}

TEST_F(PublishCommand, APreviewHoldsTheTopicAloneWithoutThePagesThePublicationAdds) {
  if (RunCapture("command -v pdftotext").exitCode != 0 || RunCapture("command -v qpdf").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "pdftotext or qpdf absent";
  // The scripts are left as the dialog offers them, so the full publication gains its generated
  // pages.
  ini().WriteBool(section, "Pdf_Run", false);
  // The contents, index and glossary scripts as they come.
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otPdf;
    return true;
  };
  // qpdf prints the page count. atoi gives 0 when the output is not a number, which fails both
  // page checks below.
  auto pages = [](const std::string& pdf) {
    return std::atoi(RunCapture("qpdf --show-npages " + ShellQuote(pdf)).output.c_str());
  };
  auto text = [](const std::string& pdf) { return RunCapture("pdftotext " + ShellQuote(pdf) + " -").output; };
  PublishProject(1, -1, 0);
  const std::string whole = folder + "PDF/" + project->GetPublicationName() + ".pdf";
  ASSERT_TRUE(FileExists(whole));
  // The publication has its generated pages besides the two topics...
  EXPECT_GT(pages(whole), 2) << text(whole);
  // ...the preview the topic on show only: it opens on the topic.
  PublishProject(1, 4, 2);
  const std::string preview = folder + "PDF/" + project->GetPublicationName() + "-apercu.pdf";
  ASSERT_TRUE(FileExists(preview));
  // The preview holds one page, the topic's, with no contents, index or glossary page added around
  // it.
  EXPECT_EQ(pages(preview), 1) << text(preview);
  const std::string shown = text(preview);
  EXPECT_NE(shown.find("Texte du"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Index"), std::string::npos) << shown;
}

// A progress window whose "Annuler" is pressed as the first topic begins.
struct CancelAtOnce : TPdfProgress {
  // Set as soon as the first topic is announced, so the run is asked to stop before any topic is
  // finished.
  bool cancelled = false;
  void ShowTopic(const std::string&) override { cancelled = true; }
  bool Cancelled() const override { return cancelled; }
};

// A first, normal run leaves a PDF and opens it. The second run is cancelled from its progress
// window.
TEST_F(PublishCommand, ACancelledPdfLeavesTheLastOneAndOpensNothing) {
  std::vector<std::string> opened;
  TScriptedLauncher launcher;
  launcher.open = [&opened](const QString& path) {
    opened.push_back(QStringToAnsi(path));
    return true;
  };
  SetProgramLauncher(&launcher);
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otPdf;
    s.PdfContents = s.PdfIndex = s.PdfGlossary = "";
    return true;
  };
  // This run uses the normal progress windows; the factory is swapped in only for the second run.
  PublishProject(1, -1, 0);
  const std::string pdf = folder + "PDF/" + project->GetPublicationName() + ".pdf";
  ASSERT_TRUE(FileExists(pdf));
  const std::string before = ReadBytes(pdf);
  ASSERT_EQ(opened.size(), 1u);

  // Every progress window this factory makes cancels at the first topic.
  struct TCancellingWindows : TPdfProgressFactory {
    std::unique_ptr<TPdfProgress> MakeProgress() override { return std::make_unique<CancelAtOnce>(); }
  } cancelling;
  // The factory and the launcher are reset before the scripted objects on the stack go out of
  // scope.
  SetPdfProgressFactory(&cancelling);
  PublishProject(1, -1, 0);
  SetPdfProgressFactory(nullptr);
  SetProgramLauncher(nullptr);
  // The cancelled run leaves the earlier PDF's bytes, opens nothing more, and leaves no
  // half-written or temporary file beside it in the PDF folder.
  EXPECT_EQ(ReadBytes(pdf), before);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(Listing(folder + "PDF/"), "\n" + pdf);
  // The cancel is written to the project's log.
  EXPECT_NE(project->Log->PageText().find("Interruption volontaire"), std::string::npos);
}

// The protection tab is offered exactly when QStandardPaths finds pdftk on the PATH.
TEST_F(PublishCommand, TheProtectionIsOfferedWhenPdftkCanRun) {
  bool offered = false;
  view.dialog = [&offered](TOutputTypeSettings& s) {
    offered = s.PdfProtectionTab;
    return false;
  };
  PublishProject(1, -1, 0);
  EXPECT_EQ(offered, !QStandardPaths::findExecutable("pdftk").isEmpty());
}

// With vMaj at 2, a publication of a modified project adds one to vbuild: 0 becomes 1, and 32698
// becomes 32699. At 32699 the count stays where it is. An unmodified project keeps its build (5
// stays 5), and every publication clears the modified flag.
TEST_F(PublishCommand, BuildNumberCountsOnlyChangedProjectsBelowTheLimit) {
  struct Case {
    int build;
    bool modified;
    int expected;
  };
  const Case cases[] = {{0, true, 1}, {32698, true, 32699}, {32699, true, 32699}, {5, false, 5}};
  for (const Case& c : cases) {
    ini().WriteInteger(section, "vbuild", c.build);
    ini().WriteInteger(section, "vMaj", 2);
    project->SetModified(c.modified);
    PublishProject(1, 3, 0);
    EXPECT_EQ(ini().ReadInteger(section, "vbuild", -1), c.expected) << c.build;
    EXPECT_FALSE(project->IsModified());
    // The version is read back only when the build moved, as "2.0." followed by the new build,
    // e.g. "2.0.1".
    if (c.modified && c.expected != c.build) {
      EXPECT_EQ(project->GetProjectVersion(), "2.0." + std::to_string(c.expected));
    }
  }
}

TEST_F(PublishCommand, EachChosenLanguageGoesToItsOwnFolder) {
  // One language per CRLF-separated line, given as a code followed by its quoted name. The first
  // language stays the one the project already had.
  project->SetProjectLanguages(project->GetFirstLanguage() + "\r\nEN \"English\"\r\n");
  view.languages = [](const std::vector<TPublishLanguage>& all, std::vector<std::string>& chosen) {
    for (const TPublishLanguage& language : all) chosen.push_back(language.Name);
    return true;
  };
  const std::string before = project->GetCurrentLanguage();
  // A sound the first language's pages play serves the others too.
  WriteBytes(folder + "HTML/media/son.mp3", "ID3");
  // The first language publishes into the project's own HTML folder, and each other language into
  // a folder named after its code.
  PublishProject(1, 1, 0);
  EXPECT_TRUE(FileExists(folder + "HTML/second.htm"));
  EXPECT_TRUE(FileExists(folder + "EN/HTML/second.htm")) << Listing(folder);
  EXPECT_TRUE(DirectoryExists(folder + "EN/IMAGES.VRN"));
  // The sound placed under HTML/media for the first language ends up at EN/HTML/son.mp3.
  EXPECT_EQ(ReadBytes(folder + "EN/HTML/son.mp3"), "ID3") << Listing(folder);
  // After the run, the current language and the publication root are back to what they were.
  EXPECT_EQ(project->GetCurrentLanguage(), before);
  EXPECT_EQ(IncludeTrailingPathDelimiter(PublicationRoot()), IncludeTrailingPathDelimiter(folder));
}

TEST_F(PublishCommand, RefusedLanguageChooserPublishesNothing) {
  project->SetProjectLanguages(project->GetFirstLanguage() + "\r\nEN \"English\"\r\n");
  // The chooser is refused here; below, it is accepted with nothing ticked. Neither case
  // publishes.
  view.languages = [](const std::vector<TPublishLanguage>&, std::vector<std::string>&) { return false; };
  PublishProject(1, 1, 0);
  EXPECT_FALSE(FileExists(folder + "HTML/second.htm"));
  // Accepted with nothing ticked: nothing is published either.
  view.languages = [](const std::vector<TPublishLanguage>&, std::vector<std::string>&) { return true; };
  PublishProject(1, 1, 0);
  EXPECT_FALSE(FileExists(folder + "HTML/second.htm"));
}

TEST_F(PublishCommand, TheChooserOffersTheFirstLanguageThenTheOthersFlaggingLaggingTranslations) {
  const std::string first = project->GetFirstLanguage();
  // The first language listed again among the others is offered once.
  project->SetProjectLanguages("EN \"English\"\r\n" + first + "\r\nPT \"Portugu\xEAs (Brasil)\"\r\n");
  // Which topic is marked depends on the current title in the store view.
  StoreView().CurrentTitle = "Second";
  project->MarkTopicForTranslation();  // status 3 in every other language
  project->SetTopicStatus("Second", "0");
  project->SetCurrentLanguage("EN \"English\"");
  project->SetTopicStatus("Second", "1");  // the English translation is done
  project->SetCurrentLanguage(first);
  std::vector<TPublishLanguage> offered;
  view.languages = [&offered](const std::vector<TPublishLanguage>& all, std::vector<std::string>& chosen) {
    offered = all;
    // Only the last language offered is ticked.
    chosen = {all.back().Name};
    return true;
  };
  PublishProject(1, 1, 0);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].Name, first);
  EXPECT_FALSE(offered[0].Outdated);
  EXPECT_EQ(offered[1].Name, "EN \"English\"");
  EXPECT_FALSE(offered[1].Outdated);
  EXPECT_EQ(offered[2].Name, "PT \"Portugu\xEAs (Brasil)\"");
  // "EN" has status 1 for the topic and is current. "PT" keeps status 3 and is flagged as lagging.
  EXPECT_TRUE(offered[2].Outdated);
  TColor statusColour = 0;
  ASSERT_TRUE(project->GetStatusColorByNumber("3", statusColour));
  // The chooser gets the colour of status 3 to show lagging translations.
  EXPECT_EQ(view.laggingColour, statusColour);
  // The language whose name holds a parenthesis is published whole, in its folder.
  EXPECT_TRUE(FileExists(folder + "PT/HTML/second.htm")) << Listing(folder);
  EXPECT_FALSE(FileExists(folder + "HTML/second.htm"));
}

// The dialog starts a second publication while the first one runs. That call is refused with a
// message, and the dialog then refuses the outer publication too, so nothing is written.
TEST_F(PublishCommand, APublicationStartedWhileOneRunsIsRefused) {
  int inner = 0;
  view.dialog = [&inner](TOutputTypeSettings&) {
    PublishProject(1, 1, 0);
    ++inner;
    return false;
  };
  PublishProject(1, -1, 0);
  // The nested call returned, so the dialog ran to its end once.
  EXPECT_EQ(inner, 1);
  ASSERT_EQ(view.messages.size(), 1u);
  // The refusal message holds the "d\xE9j\xE0" text.
  EXPECT_NE(view.messages[0].find("d\xE9j\xE0"), std::string::npos);
  EXPECT_FALSE(FileExists(folder + "HTML/second.htm"));
  // Once it ended, the next one runs.
  PublishProject(1, 1, 0);
  EXPECT_TRUE(FileExists(folder + "HTML/second.htm"));
}

// A single-topic preview must not leave the contents and index options switched off for the
// publications that follow it.
TEST_F(PublishCommand, ASingleTopicPreviewGivesBackTheContentsAndIndexOptions) {
  PublishState().NoContentsPage = false;
  PublishState().NoIndexPage = false;
  PublishProject(0, 1, 2);
  EXPECT_FALSE(PublishState().NoContentsPage);
  EXPECT_FALSE(PublishState().NoIndexPage);
}

// Every stored option of a web publication reaches the run: each case
// flips one option from what a new project has, publishes the site with the
// stored settings, and looks at the page or file that option changes.
TEST_F(PublishCommand, EachStoredWebOptionChangesWhatTheSiteHolds) {
  // Each case names the option, changes it, and checks the site written. check gets the site's
  // folder with its trailing slash.
  struct Case {
    const char* what;
    std::function<void()> flip;
    std::function<void(const std::string& html)> check;  // html: the site's folder
  };
  // page reads a missing file as an empty string, so find returns npos instead of the test
  // stopping on an unreadable page.
  const auto page = [](const std::string& path) { return Bytes(path); };
  // index.htm is the contents page (it holds "toc-body"), index2.htm is the first topic when a
  // contents page exists, and glossary.htm is the index page.
  const Case cases[] = {
      {"as a new project has it",
       [] {},
       [&](const std::string& html) {
         EXPECT_NE(page(html + "index.htm").find("toc-body"), std::string::npos) << "the contents page";
         EXPECT_NE(page(html + "index2.htm").find("Texte du premier"), std::string::npos);
         EXPECT_TRUE(FileExists(html + "glossary.htm"));
         EXPECT_NE(page(html + "second.htm").find("href=\"index.htm\""), std::string::npos);
         EXPECT_NE(page(html + "second.htm").find("href=\"glossary.htm\""), std::string::npos);
         EXPECT_FALSE(FileExists(html + "webhelp-search.htm"));
       }},
      {"Ne pas cr\xC3\xA9" "er la Table des mati\xC3\xA8res",
       [] { ProjectData().MakeContents = 0; },
       [&](const std::string& html) {
         // The first topic is the start page; nothing else takes a name of its own.
         EXPECT_NE(page(html + "index.htm").find("Texte du premier"), std::string::npos) << page(html + "index.htm");
         EXPECT_EQ(page(html + "index.htm").find("toc-body"), std::string::npos);
         EXPECT_FALSE(FileExists(html + "index2.htm"));
         EXPECT_TRUE(FileExists(html + "glossary.htm"));
         // The second topic links to the index, and to no contents page.
         EXPECT_EQ(page(html + "second.htm").find("toc-glossary-link\" href=\"index"), std::string::npos);
         EXPECT_NE(page(html + "second.htm").find("href=\"glossary.htm\""), std::string::npos);
       }},
      {"Ne pas cr\xC3\xA9" "er le Glossaire",
       [] { ProjectData().MakeGlossary = 0; },
       [&](const std::string& html) {
         EXPECT_FALSE(FileExists(html + "glossary.htm"));
         EXPECT_EQ(page(html + "second.htm").find("glossary.htm"), std::string::npos);
         EXPECT_EQ(page(html + "index.htm").find("glossary.htm"), std::string::npos);
         EXPECT_NE(page(html + "index.htm").find("toc-body"), std::string::npos);
       }},
      {"webhelp",
       [this] { ini().WriteBool(section, "webhelp", true); },
       [&](const std::string& html) {
         EXPECT_NE(page(html + "webhelp-search.htm").find("tipue.js"), std::string::npos);
         EXPECT_NE(page(html + "webhelp-result.htm").find("tip_data.js"), std::string::npos);
         EXPECT_TRUE(FileExists(html + "tip_data.js"));
         EXPECT_TRUE(FileExists(html + "tipue.js"));
         EXPECT_NE(page(html + "index.htm").find("webhelp-search.htm"), std::string::npos);
         EXPECT_NE(page(html + "glossary.htm").find("webhelp-title"), std::string::npos);
       }},
      {"webhelp, with the project's options that leave the contents and index out",
       [this] {
         ini().WriteBool(section, "webhelp", true);
         ProjectData().MakeContents = ProjectData().MakeGlossary = 0;
       },
       [&](const std::string& html) {
         EXPECT_NE(page(html + "index.htm").find("webhelp-search.htm"), std::string::npos);
         EXPECT_TRUE(FileExists(html + "glossary.htm"));
         EXPECT_TRUE(FileExists(html + "webhelp-search.htm"));
       }},
      {"HTML Sommaire",
       [this] { ini().WriteBool(section, "HTML Sommaire", false); },
       [&](const std::string& html) {
         EXPECT_EQ(page(html + "second.htm").find("href=\"index.htm\""), std::string::npos);
         EXPECT_NE(page(html + "second.htm").find("href=\"glossary.htm\""), std::string::npos);
       }},
      {"HTML Index",
       [this] { ini().WriteBool(section, "HTML Index", false); },
       [&](const std::string& html) {
         EXPECT_EQ(page(html + "second.htm").find("href=\"glossary.htm\""), std::string::npos);
         EXPECT_NE(page(html + "second.htm").find("href=\"index.htm\""), std::string::npos);
       }},
      {"XML",
       [this] { ini().WriteBool(section, "XML", true); },
       [&](const std::string& html) { EXPECT_EQ(page(html + "second.htm").rfind("<?xml", 0), 0u); }},
      {"doctype",
       [this] { ini().WriteInteger(section, "doctype", 3); },
       [&](const std::string& html) {
         EXPECT_NE(page(html + "second.htm").find("<!DOCTYPE html>"), std::string::npos);
       }},
      {"Page acceuil",
       [this] { ini().WriteString(section, "Page acceuil", "accueil"); },
       [&](const std::string& html) {
         EXPECT_NE(page(html + "accueil.htm").find("toc-body"), std::string::npos);
         EXPECT_NE(page(html + "second.htm").find("href=\"accueil.htm\""), std::string::npos);
       }},
      {"HTML multiples",
       [this] { ini().WriteBool(section, "HTML multiples", true); },
       [&](const std::string& html) {
         const std::string one = page(html + "index.htm");
         EXPECT_NE(one.find("Texte du premier"), std::string::npos);
         EXPECT_NE(one.find("Texte du second"), std::string::npos);
         EXPECT_FALSE(FileExists(html + "second.htm"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied and the seven keys the cases write are deleted, so no page or option
    // is left over from an earlier case.
    RemoveFolder(folder + "HTML");
    for (const char* key : {"webhelp", "HTML Sommaire", "HTML Index", "XML", "doctype", "Page acceuil",
                            "HTML multiples"})
      ini().DeleteKey(section, key);
    // ProjectData() is not part of the ini section, so its two options are put back by hand before
    // each flip.
    ProjectData().MakeContents = ProjectData().MakeGlossary = 1;
    c.flip();
    PublishProject(1, 1, 0);
    c.check(folder + "HTML/");
  }
  // Puts the options back to 1 for the tests that follow.
  ProjectData().MakeContents = ProjectData().MakeGlossary = 1;
}

// Web help chosen in the output-type dialog: the choice is stored with the
// web page's settings, and the site gets its search pages.
TEST_F(PublishCommand, WebHelpChosenInTheDialogIsStoredAndPublished) {
  // WebHelp is chosen on the web page of the dialog and stored under "webhelp" as "1".
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otWeb;
    s.WebHelp = true;
    return true;
  };
  PublishProject(1, -1, 0);
  EXPECT_EQ(Key("webhelp"), "1");
  EXPECT_TRUE(FileExists(folder + "HTML/webhelp-search.htm")) << Listing(folder);
  EXPECT_TRUE(FileExists(folder + "HTML/webhelp-result.htm"));
  // The next publication of the site with the stored settings (the ribbon's
  // "Html") is web help again; unticked, it is a plain site.
  RemoveFolder(folder + "HTML");
  // Mode 1 reads the stored settings, so the site written without the dialog is web help again.
  PublishProject(1, 1, 0);
  EXPECT_TRUE(FileExists(folder + "HTML/webhelp-search.htm")) << Listing(folder);
  view.dialog = [](TOutputTypeSettings& s) {
    s.Page = otWeb;
    s.WebHelp = false;
    return true;
  };
  RemoveFolder(folder + "HTML");
  // Unticked in the dialog, the key becomes "0" and the search pages are no longer written.
  PublishProject(1, -1, 0);
  EXPECT_EQ(Key("webhelp"), "0");
  EXPECT_FALSE(FileExists(folder + "HTML/webhelp-search.htm"));
}

// "Ne pas créer le Glossaire" reaches WinHelp too: its project file loses the
// glossary button, and the RTF its index topics. (A project without keywords
// has no index topics at all: the topic gets one.)
TEST_F(PublishCommand, WinHelpFollowsTheGlossaryOption) {
  // One keyword for "Premier" gives the project an index, so the RTF has index topics whose
  // presence can follow the option.
  project->SetHlpVistaOption(false);  // a help file that may call macros: the button is one
  ASSERT_NE(project->TopicKeywords, nullptr);
  project->TopicKeywords->AddKeyWord("Premier", "Mot", "", "");
  project->SaveTopicKeywords();
  // Publishes the WinHelp sources (mode 0) once with the glossary option on and once with it off.
  for (int makeGlossary : {1, 0}) {
    SCOPED_TRACE(makeGlossary);
    ProjectData().MakeGlossary = makeGlossary;
    PublishProject(1, 0, 0);
    TStringList files;
    ListAllFiles(folder, files);
    std::string hpj, rtf;
    // Takes the lower-cased suffix from the last dot. A path with no dot gives an empty string,
    // because substr at size() is empty.
    const auto ext = [](std::string path) {
      for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
    };
    for (int i = 0; i < files.Count(); ++i) {
      if (ext(files[i]) == ".hpj") hpj = Bytes(files[i]);
      // Only RTF files under a folder whose name starts "/HLP" count. If several match, the last
      // one listed is kept.
      if (ext(files[i]) == ".rtf" && files[i].find("/HLP") != std::string::npos) rtf = Bytes(files[i]);
    }
    ASSERT_FALSE(hpj.empty()) << Listing(folder);
    ASSERT_FALSE(rtf.empty()) << Listing(folder);
    // The glossary button, "id_Glossaire", is in the help project file only when the glossary is
    // made.
    EXPECT_EQ(hpj.find("id_Glossaire") != std::string::npos, makeGlossary == 1) << hpj;
    // The RTF holds the "__A_" text only when the glossary is made.
    EXPECT_EQ(rtf.find("__A_") != std::string::npos, makeGlossary == 1);
  }
  ProjectData().MakeGlossary = 1;
}

// "Projets liés": the linked project's published site joins this one's,
// under its own numbered names, and this index lists the linked index.
TEST_F(PublishCommand, LinkedProjectsJoinTheSite) {
  // This project is published first, so its site exists before a linked project takes it in.
  PublishProject(1, 1, 0);
  ASSERT_TRUE(FileExists(folder + "HTML/glossary.htm")) << Listing(folder);
  // Records this project's folder under its own section, for the project that links to it.
  ini().WriteString(section, "R\xE9pertoire du projet", folder);
  const std::string other = MakeProject("Lie", {{"Autre", "Texte de l'autre"}});
  // The linked-from project's section is "LIE". Its viewer and tidy options are switched off here,
  // as SetUp does for "Pub".
  for (const char* key : {"HTML auto-test", "OpenDoc", "tidy"}) ini().WriteBool("LIE", key, false);
  // The linked projects are given as section names, each followed by ';'.
  ini().WriteString("LIE", "Projets lies", section + ";");
  Open(other);
  // The site is written for "Lie", which is now the open project. It gains the linked project's
  // pages, among them second.htm, under numbered names: gloss1.htm is the linked index page and
  // index1.htm the linked contents page.
  PublishProject(1, 1, 0);
  const std::string html = ExtractFilePath(other) + "HTML/";
  EXPECT_TRUE(FileExists(html + "gloss1.htm")) << Listing(html);
  EXPECT_TRUE(FileExists(html + "second.htm")) << "the linked project's pages";
  // The index page of "Lie" links to the linked project's index page.
  EXPECT_NE(Bytes(html + "glossary.htm").find("href=\"gloss1.htm\""), std::string::npos) << Bytes(html + "glossary.htm");
  EXPECT_NE(Bytes(html + "index1.htm").find("toc-body"), std::string::npos) << "the linked contents page";
  EXPECT_NE(Bytes(html + "index.htm").find("index2.htm"), std::string::npos) << "this project's contents page";
}

// A publication of a project without contents page makes its first topic
// the start page; a topic published alone keeps the name the site gives it.
TEST_F(PublishCommand, APreviewOfTheFirstTopicTakesTheNameItsSiteGivesIt) {
  // Previews the first topic alone, once with a contents page and once without one.
  for (int makeContents : {1, 0}) {
    SCOPED_TRACE(makeContents);
    RemoveFolder(folder + "HTML");
    ProjectData().MakeContents = makeContents;
    // The first argument 0, the mode 1 and the third argument 2 publish only the topic on show, to
    // the web.
    PublishProject(0, 1, 2);
    // With a contents page, the first topic is index2.htm and no index.htm is written. Without
    // one, the first topic takes index.htm.
    const std::string first = makeContents ? "HTML/index2.htm" : "HTML/index.htm";
    EXPECT_NE(Bytes(folder + first).find("Texte du premier"), std::string::npos) << Listing(folder);
    if (makeContents) {
      EXPECT_FALSE(FileExists(folder + "HTML/index.htm")) << "no contents page replaced";
    }
  }
  ProjectData().MakeContents = 1;
}

// The size list item is found for a width and height in tenths of a millimetre, in either
// orientation: 2970 x 2100 and 2100 x 2970 both give item 5. Sizes that match no listed item
// exactly give item 9, e.g. 2000 x 2000, or 2500 x 3530 next to item 7's 2500 x 3503.
TEST(OutputTypeSettings, PageSizesMatchInEitherOrder) {
  struct Case {
    int w, h, item;
  };
  const Case cases[] = {{2970, 2100, 5}, {2100, 2970, 5}, {2000, 2000, 9}, {2500, 3503, 7},
                        {3503, 2500, 7}, {2500, 3530, 9}, {1765, 2500, 8}, {2159, 2794, 0}};
  for (const Case& c : cases) EXPECT_EQ(SelectPageSizeItem(c.w, c.h), c.item) << c.w << "x" << c.h;
}

// For a listed item, the points come from the item's own size. Item 5 gives 595 x 842, swapped
// when landscape. Item 9 converts the given size and rounds: 1000 / 3.53 gives 283, and 2000 /
// 3.53 gives 566.6, rounded to 567.
TEST(OutputTypeSettings, PdfPageInPoints) {
  struct Case {
    int item, w, h;
    bool landscape;
    int pw, ph;
  };
  const Case cases[] = {{5, 2100, 2970, false, 595, 842}, {5, 2100, 2970, true, 842, 595},
                        {7, 2500, 3503, false, 708, 992}, {9, 1000, 2000, false, 283, 567},
                        {9, 1000, 2000, true, 567, 283}};
  for (const Case& c : cases) {
    TOutputTypeSettings s;
    s.PdfPageSize = c.item;
    s.PdfWidth = c.w;
    s.PdfHeight = c.h;
    s.PdfLandscape = c.landscape;
    const TPdfPageSize size = PdfPageSize(s);
    EXPECT_EQ(size.Width, c.pw) << c.item;
    EXPECT_EQ(size.Height, c.ph) << c.item;
  }
}

TEST(OutputTypeSettings, StoredAndReadBackWithOneRuleForLandscape) {
  TempDir dir;
  TIniFile32 ini(dir / "app.ini");
  // Defaults.
  TOutputTypeSettings d = LoadOutputTypeSettings(ini, "P");
  // A section with no keys gives these defaults.
  EXPECT_EQ(d.PdfPageSize, 5);
  EXPECT_EQ(d.StartPage, "index");
  EXPECT_EQ(d.HtmlLevelChoice, 3);
  EXPECT_EQ(d.PdfBackgroundScript, "pdfClassicFond.spr");
  EXPECT_EQ(d.PdfBackgroundChoice, 2);
  // A custom landscape page shown turned is stored portrait, orientation apart.
  TOutputTypeSettings s;
  // Item 9 with a 3000 wide, 2000 high page, shown landscape.
  s.PdfPageSize = 9;
  s.PdfWidth = 3000;
  s.PdfHeight = 2000;
  s.PdfLandscape = true;
  // A background choice of 1 stores the script key as the \xA0 marker, as checked below.
  s.PdfBackgroundChoice = 1;  // the topics' own backgrounds: no script
  s.PdfPassword = "motdepasse";
  // Each page's keys, and the protection keys, reach the file in one write
  // (the file is the author's: each write waits for the disk).
  const std::uint64_t syncs = AtomicFileSyncCount();
  // Each store call costs one disk sync, whatever number of keys it writes.
  StoreOutputTypePage(ini, "P", s, otPdf, true);
  EXPECT_EQ(AtomicFileSyncCount() - syncs, 1u);
  StorePdfProtection(ini, "P", s);
  EXPECT_EQ(AtomicFileSyncCount() - syncs, 2u);
  // The stores leave the ini object's AutoSave as true.
  EXPECT_TRUE(ini.AutoSave);
  // A second object on the same path reads what reached the disk, not the first object's memory.
  TIniFile32 file(dir / "app.ini");
  // The shorter side is stored as Pdf_L and the longer as Pdf_H, with Pdf_orient at 1 to record
  // the turn.
  EXPECT_EQ(file.ReadInteger("P", "Pdf_L", 0), 2000);
  EXPECT_EQ(file.ReadString("P", "Pdf_password", "").empty(), false);
  EXPECT_EQ(ini.ReadInteger("P", "Pdf_L", 0), 2000);
  EXPECT_EQ(ini.ReadInteger("P", "Pdf_H", 0), 3000);
  EXPECT_EQ(ini.ReadInteger("P", "Pdf_orient", 0), 1);
  EXPECT_EQ(ini.ReadString("P", "Pdf_fscript", "?"), "\xA0");
  EXPECT_EQ(ini.ReadString("P", "Pdf_password", "").find("motdepasse"), std::string::npos);
  // Loading gives back landscape, item 9, the decrypted password and the background choice.
  const TOutputTypeSettings r = LoadOutputTypeSettings(ini, "P");
  EXPECT_TRUE(r.PdfLandscape);
  EXPECT_EQ(r.PdfPageSize, 9);
  EXPECT_EQ(r.PdfPassword, "motdepasse");
  EXPECT_EQ(r.PdfBackgroundChoice, 1);
  EXPECT_EQ(PdfPageSize(r).Width, 850);  // 3000 / 3.53, landscape
  // A password an older version stored in clear is still read.
  ini.WriteString("Q", "Pdf_password", "ancien");
  // A password with no encryption is read back as it stands.
  EXPECT_EQ(LoadOutputTypeSettings(ini, "Q").PdfPassword, "ancien");
}

}  // namespace
