// A project's whole life through the project object: made by the store and
// the project file's writer, opened, changed (topics, variables, languages,
// properties, statuses), closed and opened again by the next start of the
// program; and a program killed while it saves, after which the project opens
// with the old or the new contents of each file.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "project/containers/kask_zip.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/toolbox/object_properties.h"

namespace {

const char* const kEnglish = "EN \"English\"";

class EndToEnd : public ProjectFixture {};

TEST_F(EndToEnd, NothingIsLostBetweenTwoStarts) {
  const std::string file =
      MakeProject("Guide", {{"Accueil", "Bienvenue"}, {"Installation", "Lancez setup"}, {"Usage", "Ouvrez un projet"}});
  Open(file);
  TTopicStoreView& view = StoreView();
  TOutline& tree = TopicStore().IndexRubrique;

  // A topic edited in the source editor, another one rewritten by title.
  window.SelectTreeLine(tree.GetTextItem("Installation"));
  view.SetEditorText("Lancez setup puis suivez l'assistant");
  view.SetEditorModified(true);
  window.SelectTreeLine(tree.GetTextItem("Usage"));
  ASSERT_TRUE(WriteTopicText("Accueil", "Bienvenue dans le guide"));

  // Variables, statuses, properties, links.
  project->SetProjectVariable("Auteur", "Dupont, Jean = redacteur\r\nService doc");
  project->SetTopicStatus("Usage", "3");
  project->StatusColors->Put(2, "255");
  WriteObjectProperty("Usage", "_TITLE_", "Utiliser le guide");
  WriteObjectProperty("", "_LANG_", "fr");
  project->CurrentTopic = "Usage";
  project->SetSeeAlsoLinks("Installation\r\nurl:Site@http://exemple.fr");
  project->SetCompileFilter("Courts", "maxlevel=2");

  // A second language: its title table, a translated topic through the
  // editor, its own status.
  project->SetProjectLanguages(kEnglish);
  project->SaveTocTable(kEnglish, project->GetTopicId("Usage") + "=Using the guide");
  window.LanguageIndex = 1;
  window.LanguageClicked();
  ASSERT_EQ(project->GetLanguageCode(), "EN");
  window.SelectTreeLine(tree.GetTextItem("Installation"));
  view.SetEditorText("Run setup");
  view.SetEditorModified(true);
  window.SelectTreeLine(tree.GetTextItem("Usage"));
  project->SetTopicStatus("Usage", "1");
  EXPECT_EQ(project->GetTranslatedTopicTitle("Usage"), "Using the guide");

  project->CloseProject();
  Restart(file);

  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_EQ(project->CurrentTopic, "Usage");
  EXPECT_EQ(ReadTopicText("Installation"), "Lancez setup puis suivez l'assistant");
  EXPECT_EQ(ReadTopicText("Accueil"), "Bienvenue dans le guide");
  EXPECT_EQ(ReadTopicText("Usage"), "Ouvrez un projet\r\n");
  EXPECT_EQ(project->GetProjectVariable("Auteur"), "Dupont, Jean = redacteur\r\nService doc");
  EXPECT_EQ(project->GetTopicStatus("Usage"), "3");
  TColor colour = 0;
  ASSERT_TRUE(project->GetStatusColorByNumber("3", colour));
  EXPECT_EQ(colour, 255);
  EXPECT_EQ(ReadObjectProperty("Usage", "_TITLE_"), "Utiliser le guide");
  EXPECT_EQ(ReadObjectProperty("Installation", "_LANG_"), "fr");
  project->CurrentTopic = "Installation";
  EXPECT_EQ(project->GetSeeAlsoLinks(), "Usage\r\n");
  EXPECT_EQ(project->GetCompileFilter("Courts"), "maxlevel=2");
  EXPECT_EQ(project->GetProjectLanguages(), kEnglish);
  EXPECT_EQ(project->LoadTopicTranslation("Installation", kEnglish), "Run setup");
  EXPECT_FALSE(project->TranslationDigest.empty());

  window.LanguageIndex = 1;
  window.LanguageClicked();
  EXPECT_EQ(project->GetTopicStatus("Usage"), "1");
  EXPECT_EQ(project->GetTranslatedTopicTitle("Usage"), "Using the guide");
  // The outline and the headless view are the new project object's store's.
  window.SelectTreeLine(TopicStore().IndexRubrique.GetTextItem("Installation"));
  EXPECT_EQ(StoreView().EditorText(), "Run setup");
}

// ---------------------------------------------------------------- killed while saving

// The contents of generation g of the project, as the saving program writes them.
std::string VariableValue(int g, int i) { return "generation " + std::to_string(g) + ", valeur " + std::to_string(i) + std::string(2000, 'x'); }
std::string TopicText(int g) { return "Texte de la generation " + std::to_string(g) + "\r\n" + std::string(50000, 'y'); }
const int kVariables = 150;

// Run by the parent test as a process of its own: opens the project again
// and again, each time writing the next generation and closing it, until it
// is killed.
TEST_F(EndToEnd, DISABLED_SavingProgram) {
  const char* projectFile = std::getenv("VARNEL_SAVING_PROJECT");
  ASSERT_NE(projectFile, nullptr);
  for (int g = std::atoi(std::getenv("VARNEL_SAVING_FROM")); g < 1000000; ++g) {
    Open(projectFile);
    for (int i = 0; i < kVariables; ++i) project->SetProjectVariable("V" + std::to_string(i), VariableValue(g, i));
    project->SetProjectVariable("Generation", std::to_string(g));
    WriteTopicText("Usage", TopicText(g));
    WriteObjectProperty("Usage", "_GENERATION_", std::to_string(g));
    project->CloseProject();
    std::printf("saved %d\n", g);
    std::fflush(stdout);
  }
}

// The generation that the project's data file holds, or -1 when its
// variables are of no single generation.
int DataGeneration(TkaskVrProject& project) {
  const std::string text = project.GetProjectVariable("Generation");
  if (text.empty()) return project.Variables->IndexOfName("V0") < 0 ? 0 : -1;
  const int g = std::atoi(text.c_str());
  for (int i = 0; i < kVariables; ++i)
    if (project.GetProjectVariable("V" + std::to_string(i)) != VariableValue(g, i)) return -1;
  return g;
}

TEST_F(EndToEnd, AProgramKilledWhileSavingLeavesOldOrNewContents) {
  const std::string file = MakeProject("Guide", {{"Accueil", "a"}, {"Usage", "depart"}});
  Open(file);
  project->CloseProject();
  const std::string program = ProgramFilePath();
  std::mt19937 random(7);
  int lastGeneration = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    QProcess saving;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARNEL_SAVING_PROJECT", QString::fromStdString(file));
    env.insert("VARNEL_SAVING_FROM", QString::number(lastGeneration + 1));
    saving.setProcessEnvironment(env);
    saving.setProcessChannelMode(QProcess::SeparateChannels);
    saving.start(QString::fromStdString(program),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=EndToEnd.DISABLED_SavingProgram"});
    ASSERT_TRUE(saving.waitForStarted());
    // Two saves tell how long one round of the saving program takes; the kill
    // then falls anywhere in the next one, whatever the machine's speed.
    std::vector<std::chrono::steady_clock::time_point> saves;
    std::string output;
    while (saves.size() < 2 && saving.state() == QProcess::Running && saving.waitForReadyRead(120000)) {
      output += saving.readAllStandardOutput().toStdString();
      for (std::size_t at; (at = output.find("saved ")) != std::string::npos; output.erase(0, at + 6))
        saves.push_back(std::chrono::steady_clock::now());
    }
    ASSERT_EQ(saves.size(), 2u) << "the saving program saved nothing";
    const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(saves[1] - saves[0]).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % static_cast<unsigned>(period + 1)));
    saving.kill();
    saving.waitForFinished();

    // The next start opens the project with whole files.
    MakeProjectObject();
    ASSERT_TRUE(project->OpenProject(file));
    const int g = DataGeneration(*project);
    EXPECT_GE(g, lastGeneration) << "variables of several generations";
    const std::string text = ReadTopicText("Usage");
    const bool oldOrNew = text == "depart\r\n" || (text.rfind("Texte de la generation ", 0) == 0 && text == TopicText(std::atoi(text.c_str() + 23)));
    EXPECT_TRUE(oldOrNew) << text.substr(0, 40);
    const std::string property = ReadObjectProperty("Usage", "_GENERATION_");
    EXPECT_TRUE(property.empty() || std::atoi(property.c_str()) > 0) << property;
    project->CloseProject();
    if (g > lastGeneration) lastGeneration = g;
    // The data file reads as a zip archive to another reader too.
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
      const std::string check = "unzip -tq '" + ChangeFileExt(file, ".dat") + "' >/dev/null 2>&1";
      EXPECT_EQ(std::system(check.c_str()), 0);
    }
  }
  EXPECT_GT(lastGeneration, 0) << "the saving program never finished a save";
}

}  // namespace
