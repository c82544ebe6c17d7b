// The ribbon's pages on the main window with the sample project: the pages
// the tabs show, a command not built yet answering with its notice, the
// project's version and a project model written as an archive olefile reads.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/checkers.h"
#include "common/modal_dialogs.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/ribbon/product_page.h"
#include "mainwindow/ribbon/project_page.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/ribbon/topic_page.h"
#include "platform/external_check.h"
#include "project/object/vr_project.h"
#include "project_window_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/context_numbers.h"
#include "services/windows/main_window_commands.h"

namespace {

using RibbonPagesOnWindow = ProjectWindowFixture;

TEST_F(RibbonPagesOnWindow, TabsShowTheirPagesAndCommandsAnswer) {
  TMainForm& window = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ASSERT_TRUE(window.Ribbon);
  EXPECT_EQ(window.Ribbon->ActiveTab(), TRibbon::TabTopic);
  auto* topic = dynamic_cast<TeRubrique*>(window.Ribbon->ActivePage());
  ASSERT_NE(topic, nullptr);
  // The shown number is the stored one; refreshing gives none to a topic without.
  const std::string title = window.Project->CurrentTopic;
  const int stored = ReadTopicMapId(title);
  window.Ribbon->RefreshPage();
  EXPECT_EQ(ReadTopicMapId(title), stored);
  EXPECT_EQ(topic->numrub->text(), stored > 0 ? QString::number(stored) : QString());

  // A command whose dialog is not built yet says so.
  VrMessageBox().info->clear();
  topic->historique->click();
  EXPECT_NE(VrMessageBox().info->text().indexOf("pas encore disponible"), -1);

  window.Ribbon->SelectTab(TRibbon::TabProduct);
  EXPECT_NE(dynamic_cast<TerbVr*>(window.Ribbon->ActivePage()), nullptr);

  window.Ribbon->SelectTab(TRibbon::TabProject);
  auto* project = dynamic_cast<TeProjet*>(window.Ribbon->ActivePage());
  ASSERT_NE(project, nullptr);
  window.RunVersionDialog = [](std::string& major, std::string& minor, std::string& build) {
    EXPECT_FALSE(major.empty());
    major = "2";
    minor = "3";
    build = "41";
    return true;
  };
  project->version->click();
  EXPECT_EQ(window.Project->GetProjectVersion(), "2.3.41");
}

TEST_F(RibbonPagesOnWindow, ProjectModelIsAnArchiveOlefileReads) {
  TMainForm& window = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ForceFolder(workFolder + "SYSTEM.VRN/DESIGN/Manuels");
  window.Ribbon->SelectTab(TRibbon::TabProject);
  auto* project = dynamic_cast<TeProjet*>(window.Ribbon->ActivePage());
  ASSERT_NE(project, nullptr);
  OnModal<TFSaveModele>([](TFSaveModele& dialog) {
    dialog.section->setCurrentText("Manuels");
    dialog.modele->setText("Guide");
    dialog.ok->click();
  });
  project->smodeleClick();
  const std::string archive = ModelArchivePath(workFolder, "Manuels", "Guide");
  ASSERT_TRUE(FileExists(archive));
  EXPECT_TRUE(FolderExists(workFolder + "SYSTEM.VRN/DESIGN/Manuels/Guide/info"));
  const TOleListing ole = OleList(archive);
  if (!ole.ok && ole.error.find("No module named") != std::string::npos)
    VARNEL_CHECKER_MISSING() << "olefile is not installed";
  ASSERT_TRUE(ole.ok) << ole.error;
  EXPECT_FALSE(ole.streams.empty());
}

}  // namespace
