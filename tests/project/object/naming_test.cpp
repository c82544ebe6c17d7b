// The toolbox's naming routines on a real project: a copy of the sample
// project renamed, closed and opened again; context numbers of the topic
// header; other projects' topics read from their store.
#include <gtest/gtest.h>

#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "samples/sample_project.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/topic_data.h"

namespace {

using ProjectNaming = ProjectFixture;

TEST_F(ProjectNaming, ARenamedTopicIsFoundUnderItsNewTitleAfterCloseAndReopen) {
  const std::string file = MakeSampleProject(projects / kSampleProjectName);
  Open(file);
  LoadMapIdCounter();
  TOutline& tree = project->Tree();
  ASSERT_GE(tree.ItemCount(), 4);
  const int line = 3;
  const std::string oldTitle = tree.Items(line)->Text();
  const std::string name = StoreView().TitleMap.Values(oldTitle);
  ASSERT_FALSE(name.empty());
  const std::string text = ReadTopicText(oldTitle);
  const int number = GetTopicMapId(oldTitle);
  ASSERT_GT(number, 0);
  {
    TIniFile32 keys(ChangeFileExt(file, ".KEY"));
    keys.WriteString(name, "KEY0", "mot;G%groupe");
  }
  const std::string newTitle = "Titre renomm\xE9";
  EXPECT_EQ(RenameTopic(oldTitle, newTitle, line), newTitle);
  SaveProject();
  project->CloseProject();

  Restart(file);
  LoadMapIdCounter();
  TOutline& reopened = project->Tree();
  EXPECT_EQ(reopened.GetTextItem(newTitle), line);
  EXPECT_EQ(reopened.GetTextItem(oldTitle), 0);
  EXPECT_EQ(StoreView().TitleMap.Values(newTitle), name);
  EXPECT_EQ(StoreView().TitleMap.IndexOfName(oldTitle), -1);
  EXPECT_EQ(GetTopicMapId(newTitle), number);
  EXPECT_TRUE(TopicHasKeywordGroup(newTitle, 'G'));
  EXPECT_TRUE(TopicHasKeywordGroup(newTitle, 'K'));
  EXPECT_EQ(ReadTopicText(newTitle), text);
  EXPECT_EQ(GetTopicNumber(newTitle), line - 1);
  EXPECT_EQ(GetTopicHtmlFileName(oldTitle), "");
  EXPECT_NE(GetTopicHtmlFileName(newTitle), "");
}

TEST_F(ProjectNaming, TheTopicHeaderGivesATopicWithoutNumberTheNextFreeOne) {
  const std::string file =
      MakeProject("Numeros", {{"Un", "texte un"}, {"Deux", "texte deux"}, {"Trois", "texte trois"}});
  Open(file);
  LoadMapIdCounter();  // 1, 2, 3; the counter 5
  project->GetTopicPropertiesIni()->DeleteKey("MAPID", "Deux");
  EXPECT_EQ(project->GetTopicMapId("Deux"), 0);  // the project object's own answer only reads
  EXPECT_EQ(TopicStoreHost().GetTopicMapId("Deux"), 6);
  EXPECT_EQ(project->GetTopicMapId("Deux"), 6);
  EXPECT_EQ(TopicStoreHost().GetTopicMapId("Un"), 1);
}

TEST_F(ProjectNaming, TopicsOfAnotherProjectAreReadFromItsStore) {
  const std::string other = MakeProject("Autre", {{"Premi\xE8re", "texte premier"}, {"Seconde", "texte second"}});
  const std::string file = MakeProject("Courant", {{"Ici", "texte ici"}});
  Open(file);
  EXPECT_EQ(ReadProjectTopicTextByName(other, "  seconde "), "texte second");
  EXPECT_EQ(ReadProjectTopicTextByName(other, "Absente"), "");
  EXPECT_EQ(ReadProjectTopicText(other, 1), "texte premier");
  EXPECT_EQ(ReadProjectTopicText(other, 99), "");
  EXPECT_EQ(ReadProjectTopicText(projects / "nulle/part.tbx", 1), "");
  EXPECT_EQ(ReadProjectTopicTextByName("ProjetInconnu", "Ici"), "");
  // The open project is read the same way.
  EXPECT_EQ(ReadProjectTopicTextByName(file, "Ici"), "texte ici");
}

}  // namespace
