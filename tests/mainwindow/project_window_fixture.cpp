/*
 * Sets up and tears down the environment for the main-window tests. The constructor points
 * XDG_DATA_HOME at a temporary data folder, installs a work folder with the system data and start
 * INI, then builds and registers the sample project. Start builds a TMainForm whose hooks record
 * every message box and answer questions from the `answers` queue. The destructor frees the window
 * before closing the topic store and restores the variable.
 */
#include "project_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "mainwindow/main_form_services.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/toolbox/program_version.h"

ProjectWindowFixture::ProjectWindowFixture() {
  // Kept so the destructor can put the caller's value back, or unset the variable if it had none.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  hadXdg_ = xdg != nullptr;
  if (hadXdg_) savedXdg_ = xdg;
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  workFolder = dir / "data/Varnel/";
  programFolder = dir / "prog/";
  ForceFolder(programFolder);
  // An installed work folder: the first start is behind.
  WriteBytes(workFolder + "version.txt", ProgramFileVersion() + "\r\n");
  ForceFolder(workFolder + "SYSTEM.VRN");
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", workFolder + "SYSTEM.VRN/");
  CopyFileForced(DefaultProgramDataFolder() + "varnel.ini.start", workFolder + "varnel.ini");
  projectFolder = dir / "projets/Exemple/";
  InitTopicStore();
  sampleFile = MakeSampleProject(projectFolder);
  RegisterSampleProject(workFolder + "varnel.ini", projectFolder);
  VrMessageBox().HideBox();
}

ProjectWindowFixture::~ProjectWindowFixture() {
  // The window goes first, while the topic store it shows is still open.
  form.reset();
  VrMessageBox().HideBox();
  CloseTopicStore();
  if (hadXdg_) setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TMainForm& ProjectWindowFixture::Start(const QStringList& arguments, bool activate) {
  TMainFormStart start;
  start.Arguments = arguments;
  start.ProgramFolder = programFolder;
  start.ProgramFile = programFolder + "varnel";
  start.DataFolder = DefaultProgramDataFolder();
  // A restart request does nothing, so no second program is launched.
  start.Restart = [] {};
  form = std::make_unique<TMainForm>(start);
  form->AskUser = [this](const std::string& text, TMsgDlgType type, TMsgDlgButtons) {
    messages.push_back({text, type});
    // Only questions take an answer from the list; other boxes are acknowledged.
    if (type != mtConfirmation) return mrOk;
    // An empty queue answers No: with answers {mrYes}, the first question gets Yes and every later
    // one No.
    if (answers.empty()) return mrNo;
    const TModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  };
  // No version is ever offered, addresses open nothing, and the first activation runs without
  // waiting.
  form->NewVersionOffered = [] { return false; };
  form->OpenAddress = [](const std::string&) {};
  form->FirstActivationWait = 0;
  if (activate) form->FormActivate();
  return *form;
}

void ProjectWindowFixture::Stop() {
  // With no window this returns at once, so a test may call Stop twice.
  if (!form) return;
  form->close();
  form.reset();
}

int ProjectWindowFixture::LineOf(const std::string& title) const { return TopicStore().IndexRubrique.GetTextItem(title); }

void ProjectWindowFixture::ClickLine(int line) {
  QTreeWidgetItem* item = form->TreeItemAt(line);
  ASSERT_NE(item, nullptr) << line;
  form->TreePanel().IndexRubrique->setCurrentItem(item);
}

void ProjectWindowFixture::Click(const std::string& title) {
  const int line = LineOf(title);
  ASSERT_GT(line, 0) << title;
  ClickLine(line);
}

void ProjectWindowFixture::Type(const std::string& text) {
  form->EditorViews().Page->setCursorPosition(0, 0);
  QTest::keyClicks(form->EditorViews().Page, AnsiToQString(text));
}

std::string ProjectWindowFixture::EditorText() const { return QStringToAnsi(form->EditorViews().Page->text()); }

std::string ProjectWindowFixture::DiskValue(const std::string& section, const std::string& key) const {
  TIniFile32 disk(workFolder + "varnel.ini");
  // "<absent>" marks a key missing from the file on disk.
  return disk.ReadString(section, key, "<absent>");
}
