// The publish driver over a project opened by the project object: what it
// reads of the project and what it gives back when the run ends.
#include <gtest/gtest.h>

#include "project/containers/file_project.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/vr_publish_project.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "tests/project/object/project_fixture.h"

namespace {

class ProjectPublish : public ProjectFixture {};

struct SeeingWriter : TTitleTopicWriter {
  TkaskVrProject* project = nullptr;
  bool keywordsSaveEachWrite = true;
  bool CompileTopicPage(TPublishRun& run, int position) override {
    keywordsSaveEachWrite = project->GetKeywordIni()->AutoSave;
    GotoTopicIndex(GetTopicRecord(run.TopicInWork));  // as the page writers read each topic
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
};

}  // namespace

TEST_F(ProjectPublish, ReadsTheProjectAndGivesTheEditorBackItsTopic) {
  const std::string file = MakeProject("Pub", {{"Un", "premier"}, {"Deux", "second"}, {"Trois", "dernier"}});
  {
    TFileProject store(ChangeFileExt(file, ".rvr"));
    ASSERT_TRUE(store.WriteStreamText("Projet.nosource", "s5.spr\r\n"));
    ASSERT_TRUE(store.Save());
  }
  Open(file);
  project->ShowTopicAt(3);
  const int record = GetTopicRecord("Deux");
  ASSERT_TRUE(GotoTopicIndex(record));

  TVrPublishProject publish;
  SeeingWriter writer;
  writer.project = project.get();
  TPublishRun run(publish);
  run.State.OutputHtml = true;
  run.State.PagesByName = true;
  run.State.NoContentsPage = true;
  CompileProject(run, writer, "", 0);

  EXPECT_EQ(run.RunCompleted, 1);
  EXPECT_TRUE(run.SlideShow);
  EXPECT_FALSE(writer.keywordsSaveEachWrite);
  EXPECT_EQ(GetCurrentTopicIndex(), record);  // a save writes the editor's text to its own topic
  EXPECT_EQ(project->CurrentIndex, project->Tree().SelectedItem());
  EXPECT_TRUE(window.IdleAttached);
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(FileExists(run.HtmlFolder + publish.TopicPage(i))) << i;
}
