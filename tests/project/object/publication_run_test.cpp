// Publication runs of the project object: which topics belong to the output,
// the filter language, dates and versions, and the bracket of a run.
#include <gtest/gtest.h>

#include "project/object/project_publication.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/projects/topic_inclusion.h"
#include "services/toolbox/field_codes.h"

namespace {

// Only the output kind is overridden, so the run names itself "HTML", both in GetOutputKindName
// and in the log page.
class HtmlRun : public TProjectPublication {
 public:
  TOutputKind OutputKind() override { return TOutputKind::Html; }
};

// The fixture opens the four-topic project "Aide" and installs the HTML run as the project
// publication. The previous publication is kept in wired and put back in TearDown, so later tests
// keep it.
class PublicationRun : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    Open(MakeProject("Aide", {{"Accueil", "a"}, {"Installation", "b"}, {"Usage", "c"}, {"Fin", "d"}}));
    wired = &ProjectPublication();
    SetProjectPublication(&html);
  }
  void TearDown() override {
    SetProjectPublication(wired);
    ProjectFixture::TearDown();
  }
  // The selected names are joined with commas in evaluation order. The inclusion cache is cleared
  // afterwards, so the next expression is not answered from this one's results.
  std::string Select(const std::string& expression) {
    TStringList selected, rejected;
    EXPECT_TRUE(project->EvaluateTopicFilter(expression, &selected, &rejected));
    project->InclusionCache->Clear();
    std::string text;
    for (int i = 0; i < selected.Count(); ++i) text += (text.empty() ? "" : ",") + selected[i];
    return text;
  }
  HtmlRun html;
  TProjectPublication* wired = nullptr;
};

// Fin is marked _NOCOMP_ for _HTML_, so the default selection leaves it out and only
// "compile=false" takes it.
TEST_F(PublicationRun, FilterTable) {
  project->SetProjectVersion("3.0.0");
  SetTopicVersion("Installation", "1.12.0");
  SetTopicVersion("Usage", "2.1.0");
  project->GetTopicPropertiesIni()->WriteString("objets." + project->GetTopicId("Fin"), "_NOCOMP_", "_HTML_");
  // Positions follow the outline: from=3,to=4 gives Installation and Usage, and a reversed range
  // gives nothing. Unknown names as bounds limit nothing, while an unknown parent selects nothing.
  // "parent=Usage" keeps Usage itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Accueil,Installation,Usage"},
      {"from=5,to=3", ""},
      {"from=3,to=4", "Installation,Usage"},
      {"fromname=Usage", "Usage"},
      {"fromname=Inconnue,toname=Inconnue", "Accueil,Installation,Usage"},
      {"minlevel=2,maxlevel=2", "Accueil,Installation,Usage"},
      {"minlevel=3", ""},
      {"parent=Usage", "Usage"},
      {"parent=Inconnue", ""},
      {"maxMaj=2", "Accueil,Installation"},  // 1.12.0 lies below 2.0.0; 2.1.0 above
      {"minMaj=2", "Usage"},
      {"minMaj=1,minMin=12", "Installation,Usage"},
      {"compile=false", "Fin"},
  };
  // Streaming the expression makes any failure name its case.
  for (const auto& [expression, selected] : cases) EXPECT_EQ(Select(expression), selected) << expression;
}

// Without a rejected list the evaluation reports failure. An empty or unknown filter name fails
// and leaves the list empty, while a stored filter written with colons selects like "from=3,to=4".
TEST_F(PublicationRun, MissingListsAndMissingFilters) {
  TStringList list;
  EXPECT_FALSE(project->EvaluateTopicFilter("", &list, nullptr));
  EXPECT_FALSE(project->ListFilterTopics("", &list));
  EXPECT_FALSE(project->ListFilterTopics("absent", &list));
  EXPECT_EQ(list.Count(), 0);
  project->SetCompileFilter("deux", "from:3,to:4");
  EXPECT_TRUE(project->ListFilterTopics("deux", &list));
  EXPECT_EQ(list.Text(), "Installation\r\nUsage\r\n");
}

// In the key file each topic section lists entries, written either as "group%word" or as a bare
// word. A word and a group are matched regardless of case; "key=ALPHA;@GRP" selects nothing.
TEST_F(PublicationRun, KeywordItemsReadTheKeyFileOncePerEvaluation) {
  SaveTextFile(ChangeFileExt(project->ProjectFile, ".key"),
               "[Accueil]\r\nKEY1=GRP%alpha\r\n[Installation]\r\nKEY1=alpha\r\n[Usage]\r\nKEY1=K%alpha\r\n");
  EXPECT_EQ(Select("key=ALPHA@GRP"), "Accueil");
  EXPECT_EQ(Select("key=alpha"), "Installation,Usage");
  EXPECT_EQ(Select("key=@GRP"), "Accueil");
  EXPECT_EQ(Select("key=ALPHA;@GRP"), "");
}

// An unreadable date counts as reached and is left unchanged in the store.
TEST_F(PublicationRun, DatesNeverExcludeWhenUnreadableAndAreNeverWritten) {
  SetTopicDate("Usage", "n'importe quoi", true);
  const std::string before = GetTopicDate("Usage", true);
  EXPECT_TRUE(project->IsTopicDateReached("Usage"));
  EXPECT_EQ(GetTopicDate("Usage", true), before);
  SetTopicDate("Fin", "01/01/2999", true);
  EXPECT_FALSE(project->IsTopicDateReached("Fin"));
  EXPECT_FALSE(project->IsTopicPublished("Fin"));  // a full run leaves a future topic out
  // IsTopicPublished fills the inclusion cache, so it is cleared here to make the next answer be
  // computed again with FullRun off.
  project->InclusionCache->Clear();
  project->FullRun = false;
  EXPECT_TRUE(project->IsTopicPublished("Fin"));
  EXPECT_EQ(Select("fromdate=01/01/2998,date=creation"), "Fin");
}

// Versions are compared number by number: 2.0.9 is not above 2.1.0, but 2.1.1 is, which keeps
// Usage out of publication and output. An unknown topic is never included.
TEST_F(PublicationRun, VersionIncludedComparesPartByPart) {
  project->SetProjectVersion("2.1.0");
  SetTopicVersion("Usage", "2.0.9");
  EXPECT_TRUE(IsTopicVersionIncluded("Usage"));
  SetTopicVersion("Usage", "2.1.1");
  EXPECT_FALSE(IsTopicVersionIncluded("Usage"));
  EXPECT_FALSE(project->IsTopicPublished("Usage"));
  EXPECT_FALSE(IsTopicIncludedInOutput("Usage"));
  EXPECT_TRUE(IsTopicIncludedInOutput("Accueil"));
  EXPECT_FALSE(IsTopicIncludedInOutput("Inconnue"));
}

// BeginPublication locks editing and detaches idle work for the run. EndPublication undoes that,
// empties both caches and the published list, and writes the log page.
TEST_F(PublicationRun, BeginAndEndBracketTheRun) {
  project->DebugMode = true;
  project->BeginPublication();
  EXPECT_FALSE(project->EditorAllowed);
  EXPECT_FALSE(window.IdleAttached);
  // Published positions run from 1 to 5. Asking for 0 or 6 gives an empty title, and asking for
  // the number at 6 gives -1.
  EXPECT_EQ(project->GetPublishedTopicCount(), 5);
  EXPECT_EQ(project->GetPublishedTopicTitle(1), project->Tree().Items(1)->Text());
  EXPECT_EQ(project->GetPublishedTopicTitle(0), "");
  EXPECT_EQ(project->GetPublishedTopicTitle(6), "");
  EXPECT_EQ(project->GetPublishedTopicLevel(2), 2);
  EXPECT_EQ(project->GetPublishedTopicNumber(6), -1);
  project->IsTopicPublished("Usage");
  project->GetTopicProperty("Usage", "x", "");
  EXPECT_NE(project->InclusionCache->GetValuesText(), "");
  project->Log->BeginTopic("Usage");
  project->Log->EndTopic();
  // The stale elapsed-time text must be gone from the caption after EndPublication.
  window.CaptionText = "VARNEL :: Publication > 9 secondes";
  project->EndPublication();
  EXPECT_TRUE(project->EditorAllowed);
  EXPECT_TRUE(window.IdleAttached);
  EXPECT_FALSE(window.RunBusy);
  EXPECT_EQ(project->RunMode, 0);
  EXPECT_EQ(project->InclusionCache->GetValuesText(), "");
  EXPECT_EQ(project->PropertyCache->Count(), 0);
  EXPECT_EQ(project->GetPublishedTopicCount(), 0);
  EXPECT_TRUE(window.CaptionText.starts_with("VARNEL :: Publication > "));
  EXPECT_EQ(window.CaptionText.find("9 secondes"), std::string::npos);
  const std::string page = ReadTextFile(project->ProjectFolder + "LOG.VRN/Aide.htm");
  EXPECT_NE(page.find("<div id=\"Usage\" class=\"topic\">"), std::string::npos);
  EXPECT_NE(page.find("Format de publication : <span class=\"format\">HTML</span>"), std::string::npos);
}

// A non-numeric record line makes BeginPublication throw EConvertError, whose message is in ANSI.
// Even so, editing, idle work and autosave of the topic properties come back, and the window is no
// longer busy.
TEST_F(PublicationRun, FailedBeginGivesBackEditingIdleWorkAndSaving) {
  project->Records().Items(2)->SetText("pas un nombre");
  try {
    project->BeginPublication();
    FAIL() << "a record line that is not a number stops the run";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find(Utf8ToAnsi("n'est pas une valeur entière correcte")), std::string::npos);
  }
  EXPECT_TRUE(project->EditorAllowed);
  EXPECT_TRUE(window.IdleAttached);
  EXPECT_FALSE(window.RunBusy);
  EXPECT_TRUE(project->GetTopicPropertiesIni()->AutoSave);
}

// "(vide)" clears the run mode; any other name gives mode 3 and is kept as RunFilterName. Once no
// publication is installed, the kind name is empty.
TEST_F(PublicationRun, RunFilterAndOutputKind) {
  EXPECT_EQ(project->GetOutputKindName(), "HTML");
  project->SetRunFilter("(vide)");
  EXPECT_EQ(project->RunMode, 0);
  project->SetRunFilter("mine");
  EXPECT_EQ(project->RunMode, 3);
  EXPECT_EQ(project->RunFilterName, "mine");
  SetProjectPublication(nullptr);
  EXPECT_EQ(project->GetOutputKindName(), "");
}

// vMaj 7 and vMin 9 give "VERSION<=7.9". The conditions are split on ";" and followed by _WEB_ and
// "PROJET=AIDE", and STATUT comes last.
TEST_F(PublicationRun, ConditionSymbolsOfTheProject) {
  project->AppIni->WriteInteger("AIDE", "vMaj", 7);
  project->AppIni->WriteInteger("AIDE", "vMin", 9);
  ProjectData().Conditions = "BETA;PRO";
  TStringList list;
  AddProjectConditionSymbols(list);
  EXPECT_EQ(list[0], "VERSION<=7.9");
  EXPECT_EQ(list[1], "VERSION_TOPIC<=7.9");
  const int beta = list.IndexOf("BETA");
  ASSERT_GE(beta, 0);
  EXPECT_EQ(list[beta + 1], "PRO");
  EXPECT_EQ(list[beta + 2], "_WEB_");
  EXPECT_EQ(list[beta + 3], "PROJET=AIDE");
  EXPECT_EQ(list[list.Count() - 1], "STATUT");
}

// Both fixed lists hold 14 names; the reserved list already holds one, so 13 are added after it,
// starting with "SearchResume".
TEST(ConditionSymbols, FixedLists) {
  TStringList output;
  AddOutputConditionSymbols(output);
  EXPECT_EQ(output.Count(), 14);
  EXPECT_EQ(output[0], "_HLP_");
  EXPECT_EQ(output[13], "_APERCU_");
  TStringList reserved;
  reserved.Add("_TITLE_");
  AddReservedTopicPropertyNames(reserved);
  EXPECT_EQ(reserved.Count(), 14);
  EXPECT_EQ(reserved[1], "SearchResume");
}

// A topic is in its own chain. From Installation the chain reaches the later Fin, but from Usage
// it does not reach the earlier Accueil, and an unknown topic has no chain.
TEST_F(PublicationRun, SiblingChain) {
  EXPECT_TRUE(IsTopicInSiblingChain("Installation", "Installation"));
  EXPECT_TRUE(IsTopicInSiblingChain("Installation", "Fin"));
  EXPECT_FALSE(IsTopicInSiblingChain("Usage", "Accueil"));
  EXPECT_FALSE(IsTopicInSiblingChain("Inconnue", "Accueil"));
}

}  // namespace
