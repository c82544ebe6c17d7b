// The publish command run on the main window of the sample project as the
// window's publish buttons run it: the output-type dialog filled and accepted
// headless, and each output read back.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

#include "project/object/vr_project.h"
#include "project_window_fixture.h"
#include "publish/dialogs/output_type_dialog.h"
#include "publish/engine/publish_command.h"
#include "publish/help/help_build_view.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

namespace {

class PublishOnWindow : public ProjectWindowFixture {
 protected:
  void SetUp() override {
    Start(SampleArgument());
    ASSERT_NE(VrProject(), nullptr);
    section = VrProject()->GetProjectName();
    pub = VrProject()->GetPublicationName();
    // Nothing opened for the author while the test runs.
    TIniFile32& ini = *GetAppIni();
    ini.WriteBool(section, "HTML auto-test", false);
    ini.WriteBool(section, "OpenDoc", false);
    ini.WriteBool(section, "HHW_RUN", false);
    SetPublishCommandView(&view);
    // The help compilers run headless, their window never waits for a click.
    savedBuildView_ = &HelpBuildView();
    SetHelpBuildView(nullptr);
  }
  void TearDown() override {
    SetPublishCommandView(nullptr);
    SetHelpBuildView(savedBuildView_);
  }
  THelpBuildView* savedBuildView_ = nullptr;
  std::string section, pub;
  TDialogPublishCommandView view;
};

TEST_F(PublishOnWindow, WebSiteHtmlHelpWordAndTextOfTheSample) {
  int shown = 0;
  view.Autofill = [&shown](TDlgHyperType& d) {
    ++shown;
    EXPECT_EQ(d.Pages->currentIndex(), otWinHelp);  // startOnWinHelpPage 1
    d.Pages->setCurrentIndex(otWeb);
    d.cbDocType->setCurrentIndex(3);
    d.cbTidy->setChecked(false);
    return true;
  };
  PublishProject(1, -1, 0);
  EXPECT_EQ(shown, 1);
  const std::string html = projectFolder + "HTML/";
  ASSERT_TRUE(FileExists(html + "index.htm") || FileExists(html + "index.html")) << html;
  TStringList pages;
  SearchFilesInTree(html, ".htm", pages);  // a part of the name
  ASSERT_GT(pages.Count(), 4);
  bool sawTable = false;
  for (int i = 0; i < pages.Count(); ++i) {
    const std::string page = ReadFileBytes(pages[i]);
    EXPECT_EQ(page.find("<!DOCTYPE html>"), 0u) << pages[i];
    if (page.find("<table") != std::string::npos) sawTable = true;
  }
  EXPECT_TRUE(sawTable);
  EXPECT_EQ(DiskValue(section, "doctype"), "3");

  // HTML Help: the sources, and the compiled file when chmcmd is there.
  PublishProject(1, 2, 0);
  EXPECT_TRUE(FileExists(projectFolder + "HTMLHELP/" + LowerCase(pub) + ".hhp") ||
              FileExists(projectFolder + "HTMLHELP/" + pub + ".hhp"));

  if (!QStandardPaths::findExecutable("chmcmd").isEmpty())
    EXPECT_TRUE(FileExists(projectFolder + "HTMLHELP/" + LowerCase(pub) + ".chm"));

  // Word RTF then text, without the dialog.
  GetAppIni()->WriteBool(section, "DOC_FRM", true);
  PublishProject(1, 3, 0);
  const std::string rtf = ReadFileBytes(projectFolder + "RTF/" + pub + ".rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  GetAppIni()->WriteBool(section, "DOC_FRM", false);
  PublishProject(1, 3, 0);
  const std::string text = ReadFileBytes(projectFolder + "TXT/" + pub + ".txt");
  for (const char* words : {"Premiers pas", "Liens entre rubriques", "Codes de mise en forme"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
}

}  // namespace
