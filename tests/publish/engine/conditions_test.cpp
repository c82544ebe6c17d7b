// The one condition evaluator: operators, negation, output symbols, versions,
// topic symbols and defines, over a project given by a fake host.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "common/test_support.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/conditions.h"
#include "publish/engine/editor_previews.h"
#include "services/publication_state/publish_state.h"

namespace {

class FakeHost : public TConditionHost {
 public:
  std::map<std::string, std::map<std::string, std::string>> Properties;  // title -> name -> value
  std::string DefineList = "BETA;DEMO;beta2";
  int Major = 2, Minor = 3, Build = 7;
  std::map<std::string, std::string> Versions, Windows, Statuses;
  std::map<std::string, int> Kinds;
  std::string Current = "en-Anglais", First = "fr-Francais";
  std::string Theme, Profile = "web";
  bool Compiler32 = true;
  int ViewTab = -1;
  std::string Selected = "Accueil";

  std::string ObjectProperty(const std::string& title, const std::string& name) override {
    const auto t = Properties.find(title);
    if (t == Properties.end()) return {};
    const auto v = t->second.find(name);
    return v == t->second.end() ? std::string() : v->second;
  }
  std::string Defines() override { return DefineList; }
  void ProjectVersion(int& major, int& minor, int& build) override {
    major = Major;
    minor = Minor;
    build = Build;
  }
  std::string TopicVersion(const std::string& title) override { return Versions[title]; }
  std::string WindowName(const std::string& title) override { return Windows[title]; }
  std::string ProjectName() override { return "MANUEL"; }
  std::string ActiveTheme() override { return Theme; }
  std::string ProfileName() override { return Profile; }
  std::string TopicStatus(const std::string& title) override {
    return Statuses.count(title) ? Statuses[title] : "0";
  }
  std::string CurrentLanguage() override { return Current; }
  std::string FirstLanguage() override { return First; }
  bool WinHelp32Bit() override { return Compiler32; }
  bool IsTopicInSiblingChain(const std::string& a, const std::string& b) override {
    return a == b || (a == "Accueil" && b == "Suite");
  }
  int TopicKind(const std::string& title) override { return Kinds.count(title) ? Kinds[title] : 0; }
  std::string SelectedTopic() override { return Selected; }
  int ActiveViewTab() override { return ViewTab; }
};

struct Conditions : ::testing::Test {
  FakeHost host;
  TInstalled<TConditionHost> installed{ConditionHost, SetConditionHost, &host};
  TPublishState saved = PublishState();
  // Set while a test plays a publication run; ends before the state is put back.
  std::optional<TPublicationScope> running;
  TCompileState state;
  TActiveCompileState active{state};
  Conditions() {
    PublishState() = TPublishState{};
    state.Topic.Title = "Accueil";
    state.Topic.Level = 3;
    host.Properties["Accueil"] = {{"auteur", "Marie"}, {"_NOCOMP_", "_PDF_;_HLP_"}, {"VERSION ", "9"},
                                  {"_isrub_level_", "7"}, {"taille", "12"}};
  }
  ~Conditions() override {
    running.reset();
    PublishState() = saved;
  }
};

TEST_F(Conditions, OperatorsSplitAtTheFirstOfTheirListAndCompare) {
  const std::pair<const char*, bool> cases[] = {
      // "<>" is the negation of "=": both ignore letter case.
      {"auteur=marie", true},
      {"auteur<>marie", false},
      {"auteur<>Marie", false},
      {"auteur=Pierre", false},
      {"auteur<>Pierre", true},
      // "<>" is taken where there is no "=", "<=" before "=" and "<".
      {"taille<>12", false},
      {"taille<=12", true},
      {"taille>=13", false},
      {"taille>11", true},
      {"taille<11", false},
      // Texts that are not numbers count 0.
      {"auteur<1", true},
      {"absent>=0", true},
      {"absent=", false},
      // Blanks belong to the name: the property "VERSION " is read.
      {"VERSION >= 2", true},
      {"VERSION >= 10", false},
      // Negation: anything before "!" is dropped.
      {"!auteur=Marie", false},
      {"x!auteur=Pierre", true},
  };
  for (const auto& [condition, holds] : cases) EXPECT_EQ(EvalCondition(condition), holds) << condition;
}

TEST_F(Conditions, VersionsCompareProjectPartsUsingAsManyAsTheValueHas) {
  const std::pair<const char*, bool> cases[] = {
      {"VERSION>=2.1", true},   // 2.3 against 2.1
      {"VERSION=2.3", true},    // two parts: the build is not compared
      {"VERSION=2.3.7", true},
      {"VERSION<2.3.8", true},
      {"VERSION>=3", false},
      {"VERSION=2", true},
      // Part by part: 2.3 is below 2.10, though 2*10000+3*1000 is not.
      {"VERSION<2.10", true},
      {"VERSION>1.99", true},
      {"VERSION<>2.3", false},
  };
  for (const auto& [condition, holds] : cases) EXPECT_EQ(EvalCondition(condition), holds) << condition;
  host.Versions["Accueil"] = "1.12.0";
  EXPECT_TRUE(EvalCondition("VERSION_TOPIC>1.9"));
  EXPECT_TRUE(EvalCondition("VERSION_TOPIC<2"));
  // The topic's three parts against the value's, missing ones 0.
  EXPECT_TRUE(EvalCondition("VERSION_TOPIC=1.12"));
  host.Versions["Accueil"] = "1.12.4";
  EXPECT_FALSE(EvalCondition("VERSION_TOPIC=1.12"));
}

TEST_F(Conditions, OutputSymbolsWithAValueTestTheTopicsExclusions) {
  // _PDF_ is excluded for the topic, _HTML_ is not; whatever value is written.
  EXPECT_FALSE(EvalCondition("_PDF_=yes"));
  EXPECT_TRUE(EvalCondition("_HTML_=yes"));
  EXPECT_TRUE(EvalCondition("!_PDF_=yes"));
  EXPECT_FALSE(EvalCondition("!_HTML_=1"));
  // Recognised ignoring case, searched as written.
  EXPECT_TRUE(EvalCondition("_pdf_=1"));
}

TEST_F(Conditions, FlagsFollowTheOutputAndTheTopic) {
  struct Case {
    const char* condition;
    void (*set)(TPublishState&);
    bool holds;
  };
  const Case cases[] = {
      {"_HTML_", [](TPublishState& s) { s.OutputHtml = true; }, true},
      {"_html_", [](TPublishState& s) { s.OutputHtml = true; }, true},
      {"!_HTML_", [](TPublishState& s) { s.OutputRtf = true; }, true},
      {"!_HTML_", [](TPublishState& s) { s.OutputText = true; }, true},
      {"x!_HTML_", [](TPublishState& s) { s.OutputPdf = true; }, true},
      {"_WEB_", [](TPublishState& s) { s.OutputHtml = s.OutputHtmlHelp = true; }, false},
      {"_HTMLHELP_", [](TPublishState& s) { s.OutputHtml = s.OutputHtmlHelp = true; }, true},
      {"_HTML3_", [](TPublishState& s) { s.OutputHtml = true, s.HtmlLevel = 3; }, true},
      {"_HTML_NETSCAPE_", [](TPublishState& s) { s.OutputHtml = true, s.HtmlLevel = 3; }, false},
      {"_HLP_", [](TPublishState& s) { s.OutputRtf = true; }, true},
      {"_HLP_", [](TPublishState& s) { s.OutputRtf = s.OutputWord = true; }, false},
      {"_RTF_WORD_", [](TPublishState& s) { s.OutputRtf = s.OutputWord = true; }, true},
      {"_WIN32_", [](TPublishState& s) { s.OutputRtf = true; }, true},
      {"_HLP31_", [](TPublishState& s) { s.OutputRtf = true; }, false},
      {"_WEBHELP_", [](TPublishState& s) { s.OutputWebHelp = true; }, true},
      {"_PDF_", [](TPublishState& s) { s.OutputPdf = true; }, true},
      // Defines match only when written in capitals in the project's list.
      {"beta", [](TPublishState&) {}, true},
      {"beta2", [](TPublishState&) {}, false},
      {"!demo", [](TPublishState&) {}, false},
      {"LANG-EN", [](TPublishState&) {}, true},
      {"LANG-FR", [](TPublishState&) {}, false},
      {"LANG-FIRST", [](TPublishState&) {}, false},
      {"_RUB_ACCUEIL", [](TPublishState&) {}, true},
      {"_RUB_AUTRE", [](TPublishState&) {}, false},
      {"_SUB_Suite", [](TPublishState&) {}, true},
      {"_SUB_Ailleurs", [](TPublishState&) {}, false},
      {"_APERCU_", [](TPublishState&) {}, true},
  };
  for (const Case& c : cases) {
    PublishState() = TPublishState{};
    c.set(PublishState());
    EXPECT_EQ(EvalCondition(c.condition), c.holds) << c.condition;
  }
  state.WholeProject = true;
  EXPECT_FALSE(EvalCondition("_APERCU_"));
}

TEST_F(Conditions, TopicSymbolsReadTheCompiledTopic) {
  EXPECT_TRUE(EvalCondition("_ISRUB_LEVEL_=3"));
  EXPECT_FALSE(EvalCondition("_ISRUB_LEVEL_>3"));
  // A lower-case name with a value is an object property.
  EXPECT_TRUE(EvalCondition("_isrub_level_=7"));
  ShownTopicKind = 2;
  EXPECT_TRUE(EvalCondition("_ISRUB_POPUP_"));
  EXPECT_FALSE(EvalCondition("_ISRUB_CHAPITRE_"));
  state.Topic.Level = 2;
  EXPECT_TRUE(EvalCondition("_ISRUB_CHAPITRE_"));
  state.Topic.InContents = true;
  EXPECT_TRUE(EvalCondition("_ISRUB_MATIERE_"));
  host.Windows["Accueil"] = "main";
  host.Statuses["Accueil"] = "3";
  EXPECT_TRUE(EvalCondition("WINDOW=MAIN"));
  EXPECT_TRUE(EvalCondition("STATUT>=3"));
  EXPECT_TRUE(EvalCondition("PROJET=manuel"));
  EXPECT_TRUE(EvalCondition("PROFIL=web"));
  EXPECT_TRUE(EvalCondition("THEME=d\xE9" "faut"));
  // "_RSS_" alone is "_RSS_=true", an object property.
  EXPECT_FALSE(EvalCondition("_RSS_"));
  host.Properties["Accueil"]["_RSS_"] = "TRUE";
  EXPECT_TRUE(EvalCondition("_RSS_"));
  // Without a compiled topic the selected one is read.
  state.Topic.Title.clear();
  host.Properties["Accueil"]["auteur"] = "Lea";
  EXPECT_TRUE(EvalCondition("auteur=lea"));
}

TEST_F(Conditions, TheNamedTopicVariantLeavesItsKindAndKnowsNoPreview) {
  host.Kinds["Bulle"] = 2;
  EXPECT_TRUE(EvalTopicCondition("_ISRUB_POPUP_", "Bulle"));
  EXPECT_EQ(ShownTopicKind, 2);
  state.Topic.Level = 2;
  EXPECT_FALSE(EvalTopicCondition("_ISRUB_POPUP_", "Bulle"));
  EXPECT_EQ(ShownTopicKind, 0);
  EXPECT_FALSE(EvalTopicCondition("_APERCU_", "Bulle"));
  host.Properties["Bulle"]["auteur"] = "Jean";
  EXPECT_TRUE(EvalTopicCondition("auteur=jean", "Bulle"));
}

TEST_F(Conditions, OutsideACompilationTopicSymbolsFallToDefinesAndViewsDecide) {
  host.DefineList = "_ISRUB_POPUP_;_RUB_X";
  host.Properties["Accueil"]["_ISRUB_LEVEL_"] = "7";
  ShownTopicKind = 2;
  EXPECT_TRUE(EvalConditionNoTopicKind("_ISRUB_POPUP_"));   // a define now
  EXPECT_TRUE(EvalConditionNoTopicKind("_RUB_X"));
  EXPECT_TRUE(EvalConditionNoTopicKind("_isrub_level_=7"));
  EXPECT_TRUE(EvalConditionNoTopicKind("_ISRUB_LEVEL_=7"));  // a property, not the level 3
  // The main window's HTML view makes "_HTML_" hold and sets the HTML output.
  host.ViewTab = 2;
  EXPECT_TRUE(EvalConditionNoTopicKind("_HTML_"));
  EXPECT_TRUE(PublishState().OutputHtml);
  EXPECT_FALSE(EvalConditionNoTopicKind("_HLP_"));
  host.ViewTab = 1;
  EXPECT_TRUE(EvalConditionNoTopicKind("_HLP_"));
  EXPECT_FALSE(PublishState().OutputHtml);
  // A preview keeps its web output whatever view is on show.
  BeginPreview();
  PublishState().OutputHtml = true;
  EXPECT_TRUE(EvalConditionNoTopicKind("_HTML_"));
  EndPreview();
  // During a PDF publication it is the ordinary evaluator.
  running.emplace(PublishState(), true);
  PublishState() = TPublishState{};
  PublishState().OutputPdf = true;
  host.DefineList.clear();
  EXPECT_TRUE(EvalConditionNoTopicKind("_ISRUB_POPUP_"));
  EXPECT_TRUE(EvalConditionNoTopicKind("_ISRUB_LEVEL_=3"));
}

}  // namespace
