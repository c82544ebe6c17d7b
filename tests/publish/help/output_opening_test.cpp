/*
 * Tests the functions that show a built result to the author: a PDF, RTF, CHM or web page. Each is
 * opened with a configured program or with the desktop's default handler. The fixture uses
 * FakeHelpProject and a recording view, passed to TInstalled with their getters and setters. A
 * TScriptedLauncher records every start and desktop open instead of doing it, and startable and
 * openable decide its answers. PublishState is global and the tests change it, so the fixture
 * saves it on entry and restores it on exit. Each test's paths are built from the temporary
 * folder, which serves as the project folder.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "common/scripted_launcher.h"
#include "common/test_support.h"
#include "platform/process/program_launch.h"
#include "publish/help/help_build_view.h"
#include "publish/help/output_opening.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "tests/publish/help/fake_help_project.h"

namespace {

struct Launch {
  std::string program;
  std::vector<std::string> arguments;
};

// Answers the questions about the HTML view from its fields and records what would be shown to the
// author.
class OpeningRecordingView : public THelpBuildView {
 public:
  bool HtmlPageShown() override { return htmlShown; }
  std::string AddressText() override { return address; }
  void ShowBrowserMissing() override { ++browserMissing; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
  bool htmlShown = false;
  std::string address;
  int browserMissing = 0;
};

// Records what would be started or opened instead of doing it.
struct Opening : ::testing::Test {
  TempDir dir;
  FakeHelpProject p;
  OpeningRecordingView view;
  // The code under test takes no project or view argument; it finds p and view through HelpProject
  // and HelpBuildView.
  TInstalled<THelpProject> installedProject{HelpProject, SetHelpProject, &p};
  TInstalled<THelpBuildView> installedView{HelpBuildView, SetHelpBuildView, &view};
  std::vector<Launch> started;
  std::vector<std::string> opened;
  TScriptedLauncher launcher;
  bool startable = true, openable = true;  // what the launchers answer
  TPublishState savedState = PublishState();
  Opening() {
    p.folder = dir.Path();
    launcher.start = [this](const QString& program, const QStringList& arguments, const QString&) {
      Launch l{QStringToAnsi(program), {}};
      for (const QString& a : arguments) l.arguments.push_back(QStringToAnsi(a));
      started.push_back(l);
      // 4242 stands for a started process and -1 for one that did not start.
      // WebPageNamesAndTheBrowser checks that 4242 reaches the project's preview list.
      return startable ? std::int64_t{4242} : std::int64_t{-1};
    };
    launcher.open = [this](const QString& path) {
      opened.push_back(QStringToAnsi(path));
      return openable;
    };
    // Cleared again in the destructor, so later tests do not see this launcher.
    SetProgramLauncher(&launcher);
  }
  ~Opening() override {
    SetProgramLauncher(nullptr);
    // Tests set StartPage and NoContentsPage, which would otherwise carry over into later tests.
    PublishState() = savedState;
  }
};

}  // namespace

TEST_F(Opening, PathsByLanguageProfileAndRoot) {
  struct Case {
    const char* name;
    std::string language, profile, root;
    std::string pdf, chm, rtf;
  } cases[] = {
      {"first language", "", "", "", "PDF/Demo.pdf", "HTMLHELP/Demo.chm", "rtf/Demo.rtf"},
      {"language and profile", "en", "Web", "", "en/Web/PDF/Demo.pdf", "en/Web/HTMLHELP/Demo.chm",
       "en/Web/rtf/Demo.rtf"},
      {"root already in the language", "en", "", "en/", "en/en/PDF/Demo.pdf", "en/HTMLHELP/Demo.chm",
       "en/en/rtf/Demo.rtf"},
      {"root already in the profile", "", "Web", "Web/", "Web/PDF/Demo.pdf", "Web/HTMLHELP/Demo.chm",
       "Web/rtf/Demo.rtf"},
  };
  for (const Case& c : cases) {
    p.language = c.language;
    p.profile = c.profile;
    // An empty root makes OutputRoot fall back to the project folder.
    p.root = c.root.empty() ? std::string() : dir / c.root;
    // The expected paths show that a root already ending in the language is not given the language
    // again for the CHM. It is given it again for the PDF and RTF (en/en/...). A root ending in
    // the profile is not given the profile again for any of the three.
    EXPECT_EQ(PdfOutputPath(), dir / c.pdf) << c.name;
    EXPECT_EQ(HtmlHelpOutputPath(), dir / c.chm) << c.name;
    EXPECT_EQ(RtfOutputPath(), dir / c.rtf) << c.name;
  }
}

TEST_F(Opening, PdfGoesToTheViewerThatExistsElseToTheDesktop) {
  // The default viewer name is not found, so nothing is started and the PDF goes to the desktop.
  OpenPdfOutput();  // the Windows default "acrord32.exe" is not here
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(opened, std::vector<std::string>({dir / "PDF/Demo.pdf"}));
  WriteBytes(dir / "mon lecteur/lire pdf", "#!/bin/sh\n");
  p.config["ACROBAT"] = dir / "mon lecteur/lire pdf";
  p.publication = "L'aide \"finale\"";
  opened.clear();
  OpenPdfOutput();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, dir / "mon lecteur/lire pdf");
  // The file name follows the publication name, and the whole path arrives as one argument.
  EXPECT_EQ(started[0].arguments, std::vector<std::string>({dir / "PDF/L'aide \"finale\".pdf"}));
  EXPECT_TRUE(opened.empty());
  // A PDF viewer, unlike the browser, is not recorded as the preview process.
  EXPECT_TRUE(p.previews.empty());
}

TEST_F(Opening, HelpAndRtfGoToTheDesktopFoundWhateverTheFolderCase) {
  // The file sits in "RTF/" while the expected path says "rtf/". The opened path follows the
  // disk's case.
  WriteBytes(dir / "RTF/Demo.rtf", "{\\rtf1}");
  OpenRtfOutput();
  OpenHtmlHelpOutput();
  // The CHM is opened by its expected path even though no such file was written.
  EXPECT_EQ(opened, std::vector<std::string>({dir / "RTF/Demo.rtf", dir / "HTMLHELP/Demo.chm"}));
  EXPECT_TRUE(started.empty());
}

TEST_F(Opening, WebPageNamesAndTheBrowser) {
  struct Case {
    const char* name;
    std::string startPage, pageRoot, address;
    bool noContents, htmlShown;
    std::string page;
  } cases[] = {
      {"start page", "accueil", "", "", false, false, "HTML/accueil.htm"},
      {"start page already ending in .htm", "accueil.htm", "", "", false, false, "HTML/accueil.htm"},
      {"php page", "index.php", "", "", false, false, "HTML/index.php"},
      {"numbered pages with contents", "accueil", "page", "", false, false, "HTML/index.htm"},
      {"numbered pages without contents", "Accueil", "pagexx", "", true, false, "HTML/accueil.htm"},
      {"project key when no start page", "", "", "", false, false, "HTML/debut.htm"},
      {"the HTML view's address", "accueil", "", "vue", false, true, "HTML/vue.htm"},
  };
  for (const Case& c : cases) {
    PublishState().StartPage = c.startPage;
    PublishState().NoContentsPage = c.noContents;
    p.projectKeys["HTML racines"] = c.pageRoot;
    p.projectKeys["Page acceuil"] = "debut";
    view.htmlShown = c.htmlShown;
    view.address = c.address;
    std::string program, page;
    WebOutputCommand(program, page);
    EXPECT_EQ(page, dir / c.page) << c.name;
  }

  // A browser with a blank in its path gets the page as one argument and is
  // followed as the preview program.
  PublishState().StartPage = "accueil";
  p.projectKeys["HTML racines"] = "";
  view.htmlShown = false;
  p.language = "en";
  WriteBytes(dir / "mon navigateur/nav", "#!/bin/sh\n");
  p.webOptions["Web Browser"] = dir / "mon navigateur/nav";
  OpenWebOutput();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, dir / "mon navigateur/nav");
  EXPECT_EQ(started[0].arguments, std::vector<std::string>({dir / "en/HTML/accueil.htm"}));
  EXPECT_EQ(p.previews, std::vector<std::int64_t>({4242}));
  EXPECT_EQ(view.browserMissing, 0);
}

// Without a configured browser the page goes to the desktop, but only if it exists. A configured
// browser that is missing counts as no browser, and nothing is started.
TEST_F(Opening, WithoutBrowserThePageGoesToTheDesktopWhenItExists) {
  PublishState().StartPage = "accueil";
  OpenWebOutput();
  EXPECT_EQ(view.browserMissing, 1);  // no browser, no page
  EXPECT_TRUE(opened.empty());
  WriteBytes(dir / "HTML/accueil.htm", "<p>");
  OpenWebOutput();
  EXPECT_EQ(opened, std::vector<std::string>({dir / "HTML/accueil.htm"}));
  p.webOptions["Web Browser"] = dir / "absent/navigateur";
  OpenWebOutput();
  EXPECT_EQ(view.browserMissing, 2);  // a browser that is not there
  EXPECT_TRUE(started.empty());
}

// A result that nothing could show is told to the author, naming the file
// (or the program that did not start), never left to the error output.
TEST_F(Opening, AResultNothingCouldShowIsToldToTheAuthor) {
  WriteBytes(dir / "HTML/accueil.htm", "<p>");
  WriteBytes(dir / "lecteur/pdf", "#!/bin/sh\n");
  PublishState().StartPage = "accueil";
  const struct {
    const char* what;
    std::function<void()> open;
    bool viewer;  // the PDF viewer is configured
    std::string message;
  } cases[] = {
      {"printed document", [] { OpenRtfOutput(); }, false, MsgDocumentNotOpened() + (dir / "rtf/Demo.rtf")},
      {"compiled help", [] { OpenHtmlHelpOutput(); }, false, MsgDocumentNotOpened() + (dir / "HTMLHELP/Demo.chm")},
      {"web site", [] { OpenWebOutput(); }, false, MsgDocumentNotOpened() + (dir / "HTML/accueil.htm")},
      {"PDF on the desktop", [] { OpenPdfOutput(); }, false, MsgDocumentNotOpened() + (dir / "PDF/Demo.pdf")},
      {"PDF viewer", [] { OpenPdfOutput(); }, true,
       MsgProgramNotStarted() + " " + (dir / "lecteur/pdf") + "\r\n" + (dir / "PDF/Demo.pdf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // "acrord32.exe" is not found, so the PDF goes to the desktop. Only the "PDF viewer" case
    // starts a program.
    p.config["ACROBAT"] = c.viewer ? dir / "lecteur/pdf" : std::string("acrord32.exe");
    // Shown: nothing to say.
    startable = openable = true;
    view.messages.clear();
    c.open();
    EXPECT_TRUE(view.messages.empty());
    // Refused.
    startable = openable = false;
    c.open();
    EXPECT_EQ(view.messages, std::vector<std::string>({c.message}));
  }
}
