// Parameters, publication variables, the script array, conditions and the
// publication state as scripts read and change them.
#include <gtest/gtest.h>

#include <vector>

#include "library_test_support.h"
#include "project/object/project_publication.h"
#include "project/store/project_file.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/library_state.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/output_styles.h"

namespace {

// Tests the script built-ins for parameters, publication variables, the script array, topic
// conditions and the publication state. Each test runs a script through the fixture and compares
// its output; a script error shows as "!" followed by its message. The array, the publication
// variables and flags such as ScriptSideEffects are shared state that stays in place from one run
// to the next, so the order of runs inside a test matters.
class ParameterFunctions : public TLibraryTest {};

// Leading spaces are kept: "a, b" gives " b" at position 1. Negative positions, positions past the
// end and empty values all fall back to the default.
TEST_F(ParameterFunctions, ParametersByNameAndPosition) {
  const struct {
    const char* body;
    const char* parameters;
    const char* output;
  } cases[] = {
      {"Write(GetParam(1, 'd'))", "a, b", " b"},
      {"Write(GetParam(0, 'd') + GetParam(-1, 'neg') + GetParam(2, 'loin'))", "a, b", "anegloin"},
      {"Write(GetParam('vide', 'défaut'))", "vide=", "défaut"},
      // Values are decoded, then their entity codes converted.
      {"Write(GetParam('t', ''))", "t=a%44b%61c", "a,b=c"},
      {"Write(IntToStr(PAramCount))", "", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.body, c.parameters), c.output) << c.body;
  // A value given to a string list made by the script; without a string list
  // nothing happens.
  EXPECT_EQ(Run("GetParamEx('x', 'def', 0); Write('ok')", "x=1"), "ok");
}

// Values are stored encoded as markup arguments and given back decoded.
TEST_F(ParameterFunctions, PublicationVariables) {
  EXPECT_EQ(Run("SetVarString('nom', 'a=b, <c>'); Write(GetVarString('nom', 'd'))"), "a=b, <c>");
  EXPECT_EQ(CompileVariables().GetValue("nom"), EncodeMarkupArgument("a=b, <c>"));
  EXPECT_EQ(Run("SetVarString('nom', ''); Write(GetVarString('nom', 'défaut'))"), "défaut");
  // A zero, like an empty string, counts as unset, so the default 7 comes back.
  EXPECT_EQ(Run("SetVarInt('n', 0); Write(IntToStr(GetVarInt('n', 7)))"), "7");
  EXPECT_EQ(Run("SetVarInt('n', 12); Write(IntToStr(GetVarInt('n', 7)))"), "12");
  // Without side effects nothing changes, and the cacheable mark is cleared all the same.
  ScriptSideEffects = false;
  // The mark is set first so that clearing it can be seen.
  ScriptOutputCacheable = true;
  // The 12 comes from the earlier run, since the variables outlive each run.
  EXPECT_EQ(Run("SetVarInt('n', 99); Write(IntToStr(GetVarInt('n', 7)))"), "12");
  EXPECT_FALSE(ScriptOutputCacheable);
}

// Cases run in order over the same array. In the second case the array still holds 6 entries from
// the first; 1.6 is stored as "2"; index -1 is ignored and -3 reads as empty.
TEST_F(ParameterFunctions, ScriptArray) {
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      {"Write(GetArray(5)); Write(IntToStr(ArrayCount))", "6"},
      {"SetArray(2, 'deux'); SetArray('1', 1.6); SetArray(-1, 'x'); Write(GetArray(1) + GetArray('2') + "
       "GetArray(-3) + IntToStr(ArrayCount))",
       "2deux6"},
      {"ArrayClear; AddArray('b'); Write(IntToStr(AddArray('a'))); AddArray('C'); ArraySort; "
       "Write(GetArray(0) + GetArray(1) + GetArray(2))",
       "1abC"},
      {"ArrayClear; Write(IntToStr(ArrayCount))", "0"},
  };
  // In the third case AddArray returns the new entry's index (1 for 'a'), and ArraySort puts "a",
  // "b", "C" in order whatever their case.
  for (const auto& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  // The array keeps its entries from one run to the next.
  Run("ArrayClear; AddArray('x'); AddArray('y')");
  WriteBytes(root + "lignes.txt", "un\r\ndeux\r\ntrois\r\n");
  // The two entries already there plus three lines make 5; a missing file adds nothing.
  EXPECT_EQ(Run("ArrayAddFromFile('lignes.txt'); ArrayAddFromFile('absent.txt'); Write(IntToStr(ArrayCount))"), "5");
  // Loading replaces the entries instead of adding to them.
  EXPECT_EQ(Run("ArrayLoadFromFile('lignes.txt'); Write(GetArray(0) + IntToStr(ArrayCount))"), "un3");
  // A huge index is a script error, never an allocation.
  EXPECT_EQ(Run("Write(GetArray(2000000000))"), "!GetArray : indice hors limites : 2000000000");
  EXPECT_EQ(Run("SetArray(1000001, 'x')"), "!SetArray : indice hors limites : 1000001");
  // Both rejected indices leave the three loaded entries untouched.
  EXPECT_EQ(Run("Write(IntToStr(ArrayCount))"), "3");
}

class ConditionFunctions : public TLibraryTest {};

// Records the items a publication asks about and answers from a set.
class TRecordingPublication : public TProjectPublication {
 public:
  std::vector<std::string> asked;
  // Each question is recorded as "condition@title" in call order; only items that start with
  // "vrai" are true.
  bool EvalTopicCondition(const std::string& condition, const std::string& title) override {
    asked.push_back(condition + "@" + title);
    return condition.starts_with("vrai");
  }
};

TEST_F(ConditionFunctions, ListsStopAtTheFirstItemThatFails) {
  EXPECT_EQ(Run("if Condition('') then Write('oui')"), "oui");
  // With no topic to consult, a negated item is true and a plain item is false, so a single plain
  // item makes the list fail.
  EXPECT_EQ(Run("if Condition('!A;!B') then Write('oui') else Write('non')"), "oui");
  EXPECT_EQ(Run("if Condition('!A;B;!C') then Write('oui') else Write('non')"), "non");
  TRecordingPublication publication;
  TInstalled<TProjectPublication> installed(ProjectPublication, SetProjectPublication, &publication);
  SetRunning(true);
  EXPECT_EQ(Run("if ConditionTopic('vrai1;faux;vrai2', 'Sujet') then Write('oui') else Write('non')"), "non");
  // "vrai2" is never asked, because evaluation stops at "faux".
  EXPECT_EQ(publication.asked, (std::vector<std::string>{"vrai1@Sujet", "faux@Sujet"}));
  EXPECT_EQ(Run("if ConditionTopic('vrai1;vrai2', 'Sujet') then Write('oui')"), "oui");
  // In a preview the topic is not consulted.
  SetRunning(false);
  publication.asked.clear();
  // Not running, so the negated item holds without asking the publication.
  EXPECT_EQ(Run("if ConditionTopic('!X', 'Sujet') then Write('oui')"), "oui");
  EXPECT_TRUE(publication.asked.empty());
}

TEST_F(ConditionFunctions, PublicationState) {
  EXPECT_EQ(Run("if IsCompilation then Write('p') else Write('a')"), "a");
  SetRunning(true);
  EXPECT_EQ(Run("if IsCompilation then Write('p') else Write('a')"), "p");
  GlobalBlockFlag = true;
  EXPECT_EQ(Run("if isGlobalComposant then Write('g')"), "g");
  GlobalBlockFlag = false;
  Run("NoListPuce(True)");
  EXPECT_TRUE(ListPrefixesOff);
  Run("NoListPuce(False)");
  EXPECT_FALSE(ListPrefixesOff);
}

TEST_F(ConditionFunctions, ElementsOfTheProject) {
  // The windows and style names are saved here and restored at the end, so later tests see the
  // originals.
  const TRecordFenetres saved = ProjectData().Windows;
  const auto savedStyles = ProjectData().StyleNames;
  ProjectData().StyleNames[0] = "Titre sommaire";
  ProjectData().StyleNames[4] = "page.bmp";
  ProjectData().StyleNames[7] = "Chapitre";
  // Names match whatever their case. The third argument picks a window slot, so slots 11 and -1
  // are ignored, and so is the unknown name 'autre'.
  EXPECT_EQ(Run("SetElement('escrollcolor', 255, 0); SetElement('eFixeColor', 65280, 0); SetElement('eScrollColor', 1, 11); "
                "SetElement('eScrollColor', 1, -1); SetElement('autre', 1, 0); "
                "Write(IntToStr(GetElement('eScrollColor')) + '|' + IntToStr(GetElement('EFIXECOLOR')))"),
            "255|65280");
  EXPECT_EQ(ProjectData().Windows.ScrollingZoneColour[0], 255);
  // Only slot 0 changed; every other slot keeps its saved colour.
  for (int w = 1; w < kWindowSlots; ++w) EXPECT_EQ(ProjectData().Windows.ScrollingZoneColour[w], saved.ScrollingZoneColour[w]);
  EXPECT_EQ(Run("Write(GetElement('eFntTitleContent') + '|' + GetElement('ePFinalTopic') + '|' + "
                "GetElement('eFntChapter') + '|' + GetElement('eQuitCaption') + '|' + GetElement('eTitleContent'))"),
            Utf8ToAnsi("Titre sommaire|page.bmp|Chapitre|Quitter|Table des matières"));
  // An unknown element reads as an empty string.
  EXPECT_EQ(Run("Write(GetElement('inconnu'))"), "");
  ProjectData().Windows = saved;
  ProjectData().StyleNames = savedStyles;
}

}  // namespace
