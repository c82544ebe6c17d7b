// The topic model's context as the project answers it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>

#include "project/object/project_topic_context.h"
#include "project/object/run_types.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "topic/markup/markup_grammar.h"

namespace {

// Each test starts from the same alias and tab-set definitions in the global store lists, and
// TearDown clears both lists so no definition leaks into tests that run later.
class ProjectTopicContext : public ::testing::Test {
 protected:
  void SetUp() override {
    // The alias name comes before the bar and its markup after it, which is exactly what
    // GetAliasMarkup("logo") is expected to return.
    StoreLists().Bullets.SetText("logo|<<BMP(C,logo.gif)>>\r\n");
    // Each tab set is a header "Name:width|color" followed by eight tab lines. "Autre" is all
    // empty; "Onglets" gives width 2100, color 255, two named tabs and six empty ones.
    StoreLists().TabSets.SetText(
        "Autre:100|0\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n"
        "Onglets:2100|255\r\nUn|Intro\r\nDeux|Suite\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n");
  }
  void TearDown() override {
    StoreLists().Bullets.Clear();
    StoreLists().TabSets.Clear();
  }
};

// The bare TTopicContext answers empty or false to every question, so comparing it with the
// project context shows which answers come from the store lists.
TEST_F(ProjectTopicContext, AliasesAndTabSetsComeFromTheStoreLists) {
  TProjectTopicContext project;
  TTopicContext none;
  EXPECT_EQ(project.GetAliasMarkup("logo"), "<<BMP(C,logo.gif)>>");
  EXPECT_EQ(none.GetAliasMarkup("logo"), "");

  TTabSet set;
  // The lookup succeeds on " onglets " despite the spaces and the lower case, so the name is
  // expected to match once trimmed and with case ignored.
  ASSERT_TRUE(project.FindTabSet(" onglets ", set));
  EXPECT_EQ(set.Width, 2100);
  EXPECT_EQ(set.Color, 255);
  // Empty tab lines stay in Tabs as "|", so every set keeps eight entries.
  EXPECT_EQ(set.Tabs, (std::vector<std::string>{"Un|Intro", "Deux|Suite", "|", "|", "|", "|", "|", "|"}));
  EXPECT_FALSE(project.FindTabSet("Absent", set));
  EXPECT_FALSE(none.FindTabSet("Onglets", set));
}

// The style sheet is global, so it is cleared at the end; EXPECT failures do not return early, so
// that Clear still runs.
TEST_F(ProjectTopicContext, StylesComeFromTheStoresStyleSheet) {
  GlobalStyleSheet().AddText(".titre {color: red}\r\ntd {padding: 2px}");
  TProjectTopicContext project;
  TTopicContext none;
  EXPECT_EQ(project.GetPropertyValue("titre", "color"), "red");
  EXPECT_TRUE(project.HasRule("td"));
  EXPECT_EQ(none.GetPropertyValue("titre", "color"), "");
  EXPECT_FALSE(none.HasRule("td"));
  GlobalStyleSheet().Clear();
}

// The installed context is saved and put back at the end, so the markup grammar keeps its wiring
// for other tests. With nullptr installed, "logo" stops being an alias and comes back as NotKnown.
TEST_F(ProjectTopicContext, TheMarkupGrammarAsksTheInstalledContextForAliases) {
  TTopicContext& wired = DefaultTopicContext();
  TProjectTopicContext project;
  SetDefaultTopicContext(&project);
  EXPECT_EQ(GetMarkupCode("logo"), mk::Alias);
  SetDefaultTopicContext(nullptr);
  EXPECT_EQ(GetMarkupCode("logo"), mk::NotKnown);
  SetDefaultTopicContext(&wired);
}

// LastError is shared state, cleared before and after, so only this ShowError can account for the
// value.
TEST_F(ProjectTopicContext, ErrorsReachTheStoreView) {
  StoreView().LastError.clear();
  TProjectTopicContext project;
  project.ShowError("Code inconnu");
  EXPECT_EQ(StoreView().LastError, "Code inconnu");
  StoreView().LastError.clear();
}

}  // namespace

// Backgrounds are read in blocks of 17 lines numbered from 1: block n takes lines (n-1)*17 to
// n*17-1. With 39 lines, block 2 is "ligne 17" to "ligne 33".
TEST_F(ProjectTopicContext, BackgroundBlocksArePresentOnlyWhenWhole) {
  TStringList& definitions = StoreLists().Backgrounds;
  for (int i = 0; i < 17 * 2 + 5; ++i) definitions.Add("ligne " + std::to_string(i));
  TProjectTopicContext project;
  std::vector<std::string> lines;
  ASSERT_TRUE(project.GetBackgroundDefinition(2, lines));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "ligne 17");
  EXPECT_EQ(lines[16], "ligne 33");
  // The third block would run past the end of the definitions.
  EXPECT_FALSE(project.GetBackgroundDefinition(3, lines));
  // There is no block 0, and the bare context never has a background.
  EXPECT_FALSE(project.GetBackgroundDefinition(0, lines));
  EXPECT_FALSE(TTopicContext().GetBackgroundDefinition(1, lines));
  definitions.Clear();
}

// TImageInfo keeps one size per path. A missing file answers false and leaves nothing cached.
TEST_F(ProjectTopicContext, PictureSizesAreMeasuredOncePerPicture) {
  TImageInfo sizes;
  int w = 0, h = 0;
  EXPECT_FALSE(sizes.GetSize("/nulle/part/absente.png", w, h));
  EXPECT_EQ(sizes.Count(), 0);
  const std::string file = std::string(::testing::TempDir()) + "taille-mesuree.bmp";
  QImage image(12, 7, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString(file), "BMP"));
  ASSERT_TRUE(sizes.GetSize(file, w, h));
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 7);
  // Kept: the file is not read again.
  std::remove(file.c_str());
  // The file is already deleted, so these 12 and 1 can only come from the entry cached by the
  // first read.
  ASSERT_TRUE(sizes.GetSize(file, w, h));
  EXPECT_EQ(w, 12);
  EXPECT_EQ(sizes.Count(), 1);
}
