// The toolbox's naming routines on a real project: a copy of the sample
// project renamed, closed and opened again; context numbers of the topic
// header; other projects' topics read from their store.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "samples/sample_project.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/projects/topic_rendering.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/topic_data.h"
#include "topic/markup/topic_context.h"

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
  // The title map gives the topic's store name; the keyword entry below is keyed by that name, not
  // by the title.
  const std::string name = TopicStore().TitleMap.Values(oldTitle);
  ASSERT_FALSE(name.empty());
  const std::string text = ReadTopicText(oldTitle);
  const int number = GetTopicMapId(oldTitle);
  ASSERT_GT(number, 0);
  {
    // Kept in its own block so the ini object is gone before the rename works on the project
    // files.
    TIniFile32 keys(ChangeFileExt(file, ".KEY"));
    keys.WriteString(name, "KEY0", "mot;G%groupe");
  }
  const std::string newTitle = "Titre renomm\xE9";
  // RenameTopic returns the title it used; the test expects the requested title unchanged.
  EXPECT_EQ(RenameTopic(oldTitle, newTitle, line), newTitle);
  SaveProject();
  project->CloseProject();

  // Reopening from the file makes every check below read what was saved, not what was held in
  // memory.
  Restart(file);
  LoadMapIdCounter();
  TOutline& reopened = project->Tree();
  EXPECT_EQ(reopened.GetTextItem(newTitle), line);
  // GetTextItem answers 0 when no item carries the text.
  EXPECT_EQ(reopened.GetTextItem(oldTitle), 0);
  EXPECT_EQ(TopicStore().TitleMap.Values(newTitle), name);
  EXPECT_EQ(TopicStore().TitleMap.IndexOfName(oldTitle), -1);
  EXPECT_EQ(GetTopicMapId(newTitle), number);
  EXPECT_TRUE(TopicHasKeywordGroup(newTitle, 'G'));
  // Both the G group written above and a K group must be reported under the new title.
  EXPECT_TRUE(TopicHasKeywordGroup(newTitle, 'K'));
  EXPECT_EQ(ReadTopicText(newTitle), text);
  EXPECT_EQ(GetTopicNumber(newTitle), line - 1);
  // An empty name means the old title no longer leads to an HTML file.
  EXPECT_EQ(GetTopicHtmlFileName(oldTitle), "");
  EXPECT_NE(GetTopicHtmlFileName(newTitle), "");
}

TEST_F(ProjectNaming, TheTopicHeaderGivesATopicWithoutNumberTheNextFreeOne) {
  const std::string file =
      MakeProject("Numeros", {{"Un", "texte un"}, {"Deux", "texte deux"}, {"Trois", "texte trois"}});
  Open(file);
  LoadMapIdCounter();  // 1, 2, 3; the counter 5
  // Removing the MAPID entry leaves "Deux" with no context number in the topic properties.
  project->GetTopicPropertiesIni()->DeleteKey("MAPID", "Deux");
  EXPECT_EQ(project->GetTopicMapId("Deux"), 0);  // the project object's own answer only reads
  // The store host gives the next free number, 6 after a counter of 5, and stores it. The project
  // object's plain read then finds 6 as well.
  EXPECT_EQ(TopicStoreHost().GetTopicMapId("Deux"), 6);
  EXPECT_EQ(project->GetTopicMapId("Deux"), 6);
  EXPECT_EQ(TopicStoreHost().GetTopicMapId("Un"), 1);
}

TEST_F(ProjectNaming, TopicsOfAnotherProjectAreReadFromItsStore) {
  const std::string other = MakeProject("Autre", {{"Premi\xE8re", "texte premier"}, {"Seconde", "texte second"}});
  const std::string file = MakeProject("Courant", {{"Ici", "texte ici"}});
  Open(file);
  // A name lookup ignores surrounding spaces and case, so "  seconde " finds "Seconde". The text
  // comes back ending with CRLF.
  EXPECT_EQ(ReadProjectTopicTextByName(other, "  seconde "), "texte second\r\n");
  EXPECT_EQ(ReadProjectTopicTextByName(other, "Absente"), "");
  // Numbers count topics from 1. A number past the last topic, a missing project file or an
  // unknown project name all give an empty text.
  EXPECT_EQ(ReadProjectTopicText(other, 1), "texte premier\r\n");
  EXPECT_EQ(ReadProjectTopicText(other, 99), "");
  EXPECT_EQ(ReadProjectTopicText(projects / "nulle/part.tbx", 1), "");
  EXPECT_EQ(ReadProjectTopicTextByName("ProjetInconnu", "Ici"), "");
  // The open project is read the same way.
  EXPECT_EQ(ReadProjectTopicTextByName(file, "Ici"), "texte ici\r\n");
}

TEST_F(ProjectNaming, OutlineItemsAreFoundByNameAndLinksLeadToTheirTarget) {
  const std::string file = MakeProject("Liens", {{"Un", "texte"}, {"Deux", "texte"}, {"Script:Trois", "texte"}});
  Open(file);
  TOutline& tree = project->Tree();
  EXPECT_EQ(FindOutlineItem(tree, "deux", "Script:"), 3);
  EXPECT_EQ(FindOutlineItem(tree, "TROIS", "Script:"), 4);
  EXPECT_EQ(FindOutlineItem(tree, "Liens", ""), 0);  // the project line is not a topic
  EXPECT_EQ(FindOutlineItem(tree, "Quatre", ""), 0);
  GoToLinkTarget("<<JMP(Voir la suite,Deux)>>");
  EXPECT_EQ(tree.SelectedItem(), 3);
  GoToLinkTarget("<<JMP(Nulle part,Absente)>>");
  EXPECT_EQ(tree.SelectedItem(), 3);
}

TEST_F(ProjectNaming, ALinkWithANestedCaptionLeadsToItsTarget) {
  Open(MakeProject("Imbriques", {{"Un", "texte"}, {"Deux", "texte"}}));
  project->Tree().SetSelectedItem(2);
  GoToLinkTarget("<<JMP(<<GLY(<<ICO(3)>>)>>,Deux)>>");
  EXPECT_EQ(project->Tree().SelectedItem(), 3);
}

TEST_F(ProjectNaming, TheProtectionFlagSetsTheTreesRootPicture) {
  Open(MakeProject("Garde", {{"Un", "texte"}}));
  // Writing the flag also updates the window's root picture state, and the flag reads back.
  WriteProtectionFlag(project->GetProjectName(), true);
  EXPECT_TRUE(window.RootProtected);
  EXPECT_TRUE(ReadProtectionFlag(project->GetProjectName()));
  WriteProtectionFlag(project->GetProjectName(), false);
  EXPECT_FALSE(window.RootProtected);
}

TEST_F(ProjectNaming, NoteReferencesAreNumberedFromTheTopicsFootnotes) {
  Open(MakeProject("Notes", {{"Un", "texte"}, {"Deux", "texte"}}));
  TIniFile32& properties = *project->GetTopicPropertiesIni();
  const std::string id = project->GetTopicId("Deux");
  // Footnotes go in the section "notesbas." plus the topic id. They are numbered in the order
  // written: "source" 1, "autre" 2, an unknown name 0.
  properties.WriteString("notesbas." + id, "source", "Premi\xE8re note");
  properties.WriteString("notesbas." + id, "autre", "Seconde note");
  ReadTopicFootnotes("Deux");
  EXPECT_EQ(DefaultTopicContext().NoteNumber("autre"), 2);
  EXPECT_EQ(DefaultTopicContext().NoteNumber("source"), 1);
  EXPECT_EQ(DefaultTopicContext().NoteNumber("absente"), 0);
}

// The width is capped at 800 and the area at 0x100000 (1048576). The height is therefore at most
// the area divided by the width: 1048576/800 gives 1310, and 1048576/500 gives 2097. A zero or
// negative laid-out width fails and gives 0 by 0. A zero bottom succeeds with height 0.
TEST(TopicRendering, BitmapSizesAreCappedAndAZeroWidthGivesNothing) {
  struct Case {
    int laidOut, bottom;
    bool ok;
    int width, height;
  } cases[] = {{800, 2000, true, 800, 1310}, {800, 300, true, 800, 300}, {500, 5000, true, 500, 2097},
               {1200, 10, true, 800, 10},    {0, 2000, false, 0, 0},     {-5, 10, false, 0, 0},
               {800, 0, true, 800, 0}};
  for (const Case& c : cases) {
    // Starting at -1 shows that both outputs are written even when the call fails.
    int width = -1, height = -1;
    EXPECT_EQ(RenderedBitmapSize(c.laidOut, c.bottom, width, height), c.ok) << c.laidOut << "x" << c.bottom;
    EXPECT_EQ(width, c.width) << c.laidOut << "x" << c.bottom;
    EXPECT_EQ(height, c.height) << c.laidOut << "x" << c.bottom;
  }
}

TEST_F(ProjectNaming, ASampleTopicIsRenderedIntoABitmap) {
  const std::string file = MakeSampleProject(projects / kSampleProjectName);
  Open(file);
  const std::string title = project->Tree().Items(2)->Text();
  QImage bitmap;
  ASSERT_TRUE(RenderTopicToBitmap(ReadTopicText(title), bitmap));
  EXPECT_EQ(bitmap.width(), 800);
  EXPECT_GT(bitmap.height(), 20);
  // The rendered bitmap must stay within the same 0x100000 pixel cap.
  EXPECT_LE(static_cast<long long>(bitmap.width()) * bitmap.height(), 0x100000);
  // Text was drawn: dark pixels on the white page.
  int dark = 0;
  // A grey level under 100 counts as a dark, drawn pixel.
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x)
      if (qGray(bitmap.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 200);
  // VARNEL_RENDER_OUT=folder keeps the picture for a person to look at.
  if (const char* out = std::getenv("VARNEL_RENDER_OUT"))
    bitmap.save(QString::fromLocal8Bit(out) + QStringLiteral("/rendered_topic.png"));
  // The same holder serves the next rendering; a short text gives a bitmap
  // as wide as its line.
  ASSERT_TRUE(RenderTopicToBitmap("<<FNT(Arial,10,0,G:Court)>>", bitmap));
  // A one-word line gives a bitmap far narrower than the 800 cap.
  EXPECT_GT(bitmap.width(), 10);
  EXPECT_LT(bitmap.width(), 200);
}

}  // namespace
