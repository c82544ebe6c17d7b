// What scripts write: their output, the page's head and end-of-body texts and
// options, the onload list, and nested scripts through the interpreter pool.
#include <gtest/gtest.h>

#include "library_test_support.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/engine/bin_prog.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_facade.h"
#include "script/library/library_state.h"
#include "services/files/paths.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"

namespace {

class OutputFunctions : public TLibraryTest {};

// Traces: Write(5) after '12' gives "17", so a number is added to numeric output, while after 'a'
// it changes nothing. Writeln of an empty text writes nothing, not even a line end.
// ColorToHtml(RGB(18, 52, 86)) gives 12, 34 and 56 in hex. GetArray(5) writes nothing and makes
// ArrayCount 6. GetParam(1) keeps the leading blank of ' b'.
TEST_F(OutputFunctions, ScriptsAndTheirExactOutput) {
  const struct {
    const char* body;
    const char* parameters;
    const char* output;
  } table[] = {
      {"Write('12'); Write(5)", "", "17"},
      {"Write('a'); Write(5)", "", "a"},
      {"Writeln('a'); Writeln(SetVarString('z', '')); Write('b')", "", "a\r\nb"},
      {"WriteHtml('<b>')", "", "<<WEB($html:+)>><b><<WEB($html:-)>>"},
      {"WriteHtml(5)", "", ""},
      {"Write('x'); set_result('y' + get_result)", "", "yx"},
      {"Write(IntToBin(5) + md5(''))", "", "101D41D8CD98F00B204E9800998ECF8427E"},
      {"Write(ColorToHtml(RGB(18, 52, 86)))", "", "#123456"},
      {"Write(GetID('a')); Write(GetID('b'))", "", "a0b1"},
      {"Write(GetArray(5)); Write(IntToStr(ArrayCount))", "", "6"},
      {"Write(GetParam('titre', 'd') + '|' + GetParam(1, 'd') + '|' + GetParam(2, 'aucun'))", "titre=T, b", "T| b|aucun"},
      {"Write(IntToStr(PAramCount))", "a=1,b,c=2", "3"},
  };
  for (const auto& c : table) {
    // The array and the page's counters are reset for every row; GetID, for one, numbers 'a' and
    // 'b' from 0 within a page.
    ScriptArray().Clear();
    BeginPageInjection();
    EXPECT_EQ(Run(c.body, c.parameters), c.output) << c.body;
  }
}

TEST_F(OutputFunctions, HeadAndEndOfBodyTexts) {
  // Only the second call's text reaches the head. The first, with text after its closing tag, is
  // refused, as are the repeat and the script tag with an empty source.
  Run("AddToHead('<style>p{}</style>)'); AddToHead('<style>p{}</style>'); AddToHead('<script src=\"\"></script>')");
  EXPECT_EQ(PageHeadText, "<style>p{}</style>\r\n");
  Run("AddBeforeEndBody('<style>p{}</style>'); AddBeforeEndBody('<p>fin</p>'); AddBeforeEndBody('<p>fin</p>')");
  // The style is refused here, and the second '<p>fin</p>' is dropped as a duplicate.
  EXPECT_EQ(PageEndBodyText, "<p>fin</p>\r\n");
  // A text already at the end of the body is not added to the head.
  Run("AddToHead('<p>fin</p>'); AddToTopHead('<meta>'); AddToTopHead('<meta>'); AddToTopHead('<img src=\"\">')");
  // '<p>fin</p>' is already at the end of the body, so the head stays as it was. The top of the
  // head takes '<meta>' once and refuses the img tag.
  EXPECT_EQ(PageHeadText, "<style>p{}</style>\r\n");
  EXPECT_EQ(PageTopHeadText, "<meta>\r\n");
}

TEST_F(OutputFunctions, PageOptions) {
  DefaultDocType = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">";
  EXPECT_EQ(Run("Write(getDocType)"), DefaultDocType);
  // Neither 'html' nor an unclosed '<!DOCTYPE html' is taken; the default stays.
  EXPECT_EQ(Run("SetDocType('html'); SetDocType('<!DOCTYPE html'); Write(getDocType)"), DefaultDocType);
  EXPECT_EQ(Run("SetDocType('<!DOCTYPE html>'); Write(getDocType)"), "<!DOCTYPE html>");
  // A new page brings back the default doctype set by the earlier call.
  BeginPageInjection();  // the next page
  EXPECT_EQ(Run("Write(getDocType)"), DefaultDocType);
  Run("SetCharSet('utf-8'); NoXmlProlog; phpInclude('a.php'); phpInclude('b.php'); phpInclude('a.php')");
  EXPECT_EQ(PageCharSet, "utf-8");
  EXPECT_TRUE(PageNoXmlProlog);
  // phpInclude keeps each file once, in the order first given.
  EXPECT_EQ(PhpIncludes().Text(), "a.php\r\nb.php\r\n");
  // Resetting the compile state empties the include list.
  ResetCompileState();
  EXPECT_EQ(PhpIncludes().Count(), 0);
}

TEST_F(OutputFunctions, OnloadListKeepsTheFirstItemOfAKeyAndClearsTheCacheableMark) {
  ScriptOutputCacheable = true;
  // Two items with the same key keep only the first; items with empty keys are each added, giving
  // 3.
  EXPECT_EQ(Run("jsAddOnLoad('menu', 'click', ' ouvrir(); '); jsAddOnLoad('menu', 'click', 'autre()'); "
                "jsAddOnLoad('', '', 'a()'); jsAddOnLoad('', '', 'b()'); Write(IntToStr(jsCountOnLoad))"),
            "3");
  EXPECT_FALSE(ScriptOutputCacheable);
  ASSERT_EQ(PageOnLoadList().Count(), 3);
  // The stored code loses its surrounding blanks and its trailing ';'.
  EXPECT_EQ(PageOnLoadList().Items()[0].Code, "ouvrir()");
  // Without side effects the list is left alone.
  ScriptSideEffects = false;
  // With side effects off, the call returns normally but adds nothing.
  Run("jsAddOnLoad('x', 'y', 'z()')");
  EXPECT_EQ(PageOnLoadList().Count(), 3);
}

TEST_F(OutputFunctions, ScriptRunsThePublicationRootsScriptFirstAndKeepsTheCallersOutput) {
  WriteScript(work + "SYSTEM.VRN/SCRIPT/menu.spr", "begin Write('travail') end.");
  WriteScript(work + "SYSTEM.VRN/SCRIPT/seul.spr", "begin Write('seul:' + GetParam('n', '')) end.");
  // With no script in the root's SCRIPT folder, 'menu' is found in the work folder's
  // SYSTEM.VRN/SCRIPT.
  EXPECT_EQ(Run("Write('avant '); Write(Script('menu', '')); Write(' après')"), "avant travail après");
  WriteScript(root + "SCRIPT/menu.spr", "begin Write('racine ' + GetParam('_name_', '') + GetParam(1, '')) end.");
  // Now the root's copy wins, found whatever the case of the name and with or without '.spr'. Its
  // _name_ parameter is 'menu' and parameter 1 is 'x'.
  EXPECT_EQ(Run("Write('avant '); Write(Script('MENU.spr', 'x')); Write(' après')"), "avant racine menux après");
  EXPECT_EQ(Run("Write(Script('seul', 'n=1'))"), "seul:1");
  // A script that fails gives the error marker; one that is missing ends the caller.
  WriteScript(root + "SCRIPT/casse.spr", "begin Write(1 div 0) end.");
  EXPECT_EQ(Run("Write(Script('casse', ''))"), kScriptErrorMarker);
  // A missing script stops the calling script with this message instead of returning a marker.
  EXPECT_EQ(Run("Write(Script('absent', ''))"), "!Script : script introuvable : absent");
  // Source text runs with the plain parameters; its errors end the caller.
  EXPECT_EQ(Run("Write(ExecuteScript('begin Write(GetParam(0, \"-\") + GetParam(\"b\", \"-\")) end.', 'a,b=2'))"),
            "a2");
  // A source that does not compile ends the caller too, with an error starting with the routine's
  // name.
  EXPECT_EQ(Run("Write(ExecuteScript('begin Write(', ''))").substr(0, 15), "!ExecuteScript ");
}

TEST_F(OutputFunctions, RunCountersAndTheirReset) {
  WriteScript(root + "SCRIPT/compte.spr", "begin Write(IntToStr(GetInstanceOf('compte'))) end.");
  // Each run increases the count for its name: the two runs write 1 and 2, and the caller then
  // reads 2, with '.spr' accepted in the name.
  EXPECT_EQ(Run("Write(Script('compte', '') + Script('compte', '') + IntToStr(GetInstanceOf('compte.spr')))"), "122");
  EXPECT_EQ(Run("Write(IntToStr(GetInstanceOf('autre')))"), "0");
  ScriptSideEffects = false;
  // Without side effects the count is not advanced, so the run reads the 2 already there.
  EXPECT_EQ(Run("Write(Script('compte', ''))"), "2");
  ScriptSideEffects = true;
  ResetCompileState();
  // Resetting the compile state starts the count again from 0, so this run reads 1.
  EXPECT_EQ(Run("Write(Script('compte', ''))"), "1");
}

TEST(ScriptParameters, IncludeAndPlainRules) {
  TStringList list;
  FillIncludeParameters(list, "menu", "a = 1, b,c=2");
  // Include rules: _name_ comes first, names are trimmed but values keep a leading blank, and an
  // unnamed item is keyed by its position counted from 1, with its value trimmed. A trailing comma
  // adds nothing.
  EXPECT_EQ(list.Text(), "_name_=menu\r\na= 1\r\n2=b\r\nc=2\r\n");
  FillPlainParameters(list, "a = 1, b,c=2");
  // Plain rules: an item is kept whole, blanks and all; an unnamed one is keyed by its position
  // counted from 0 and keeps its blank.
  EXPECT_EQ(list.Text(), "a = 1\r\n1= b\r\nc=2\r\n");
  FillIncludeParameters(list, "x", "id=x, n=2,");
  EXPECT_EQ(list.Text(), "_name_=x\r\nid=x\r\nn=2\r\n");
  FillPlainParameters(list, "");
  EXPECT_EQ(list.Count(), 0);
}

class ScriptPool : public TLibraryTest {};

TEST_F(ScriptPool, GrowsForNestedRunsAndRestoresOutputsAndParameters) {
  TScriptCache& pool = ScriptCache();
  pool.Clear();
  ASSERT_EQ(pool.Count(), 0);
  // Scripts running scripts take an interpreter each; the pool keeps them.
  WriteScript(root + "SCRIPT/n1.spr", "begin Write('1' + GetParam('p', '') + '['); Write(Script('n2', 'p=b')); "
                                      "Write(']' + GetParam('p', '')) end.");
  WriteScript(root + "SCRIPT/n2.spr", "begin Write('2' + GetParam('p', '')); Write(Script('n3', 'p=c')) end.");
  WriteScript(root + "SCRIPT/n3.spr", "begin Write('3' + GetParam('p', '') + IntToStr(PAramCount)) end.");
  // Each level sees its own p, and n1 sees 'a' again after its nested call returns. n3's count of
  // 2 is _name_ plus p.
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/n1.spr", "p=a"), "1a[2b3c2]a");
  EXPECT_EQ(pool.Count(), 3);
  // The outer script run through Run takes one more interpreter, so the pool holds 4, and none is
  // still busy afterwards.
  EXPECT_EQ(Run("Write('x' + Script('n1', 'p=z'))"), "x1z[2b3c2]z");
  EXPECT_EQ(pool.Count(), 4);
  EXPECT_EQ(pool.BusyCount(), 0);
  // Push and pop restore the text exactly.
  ScriptOutput = "ligne\r\nsans fin";
  pool.PushOutput();
  EXPECT_EQ(ScriptOutput, "");
  ScriptOutput = "autre";
  pool.PopOutput();
  EXPECT_EQ(ScriptOutput, "ligne\r\nsans fin");
  // A pop with nothing left pushed leaves the output as it is.
  pool.PopOutput();
  EXPECT_EQ(ScriptOutput, "ligne\r\nsans fin");
  ScriptOutput.clear();
}

TEST_F(ScriptPool, IncludeRoutine) {
  WriteScript(root + "SCRIPT/nom.spr", "begin Write(GetParam('_name_', '?') + ':' + GetParam('a', '?')) end.");
  // The file name matches whatever its case; _name_ is 'nom' and the value keeps its leading
  // blank, ' 1'.
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/Nom.SPR", "a = 1"), "nom: 1");
  WriteScript(root + "SCRIPT/faux.spr", "begin Write('x' end.");
  // A script that fails to compile gives this fixed three-byte text.
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/faux.spr", ""), "\x05\x06\x07");
  WriteBytes(root + "texte.txt", "ligne\r\n");
  // A file that is not a script is returned with its text as it stands; a missing one gives an
  // empty string.
  EXPECT_EQ(IncludeScriptOrSource(root + "texte.txt", "a=1"), "ligne\r\n");
  EXPECT_EQ(IncludeScriptOrSource(root + "absent.spr", ""), "");
  // The cacheable mark is set before a run; built-ins that read the topic clear it.
  WriteScript(root + "SCRIPT/var.spr", "begin Write(IntToStr(GetVarInt('v', 3))) end.");
  ScriptOutputCacheable = false;
  IncludeScriptOrSource(root + "SCRIPT/nom.spr", "");
  // Set before each run; the first script reads no topic state, so the mark stays set.
  EXPECT_TRUE(ScriptOutputCacheable);
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/var.spr", ""), "3");
  EXPECT_FALSE(ScriptOutputCacheable);
}

TEST_F(ScriptPool, AComponentRunAgainStartsFromACleanMachine) {
  const std::string file = WriteScript(root + "SCRIPT/compteur.spr",
                                       "var n: integer; begin n := n + 1; Write(IntToStr(n)); Result := n end.");
  // The global n starts again from 0 on each run, so every run writes 1.
  for (int run = 0; run < 3; ++run) EXPECT_EQ(IncludeScriptOrSource(file, ""), "1");
  // A file changed since is read again on the next topic.
  WriteScript(file, "var n: integer; begin n := n + 2; Write(IntToStr(n)) end.");
  ResetCompileState();
  // After the reset, the changed file is compiled again and its new code writes 2.
  EXPECT_EQ(IncludeScriptOrSource(file, ""), "2");
  // A script writing a script runs what it wrote, even with the same size and date.
  EXPECT_EQ(Run("StringToFile('SCRIPT/gen.spr', 'begin Write(\"v1\") end.'); Write(Script('gen', '')); "
                "StringToFile('SCRIPT/gen.spr', 'begin Write(\"v2\") end.'); Write(Script('gen', ''))"),
            "v1v2");
  // A run that failed leaves nothing behind for the next one.
  WriteScript(file, "var n: integer; begin n := n + 5; Write(IntToStr(n)); n := n div 0 end.");
  ResetCompileState();
  // The failure repeats on each run and through Script, with no state left from the run before.
  EXPECT_EQ(IncludeScriptOrSource(file, ""), kScriptErrorMarker);
  EXPECT_EQ(IncludeScriptOrSource(file, ""), kScriptErrorMarker);
  EXPECT_EQ(Run("Write(Script('compteur', ''))"), kScriptErrorMarker);
}

TEST_F(ScriptPool, IncludeCacheReusesAnOutputWithinATopic) {
  ResetCompileState();
  // The key depends on the file name and the parameters together.
  EXPECT_EQ(IncludeCacheKey("a.spr", "n=1"), "0CC9441F9C4BE503BB483552F8AAB3C2");
  const std::string file = WriteScript(root + "SCRIPT/cache.spr", "begin Write(GetParam('n', '?')) end.");
  // The "#NO-CACHE" line marks a script whose output is never kept.
  const std::string fresh = WriteScript(root + "SCRIPT/frais.spr", "// #NO-CACHE\r\nbegin Write('f') end.");
  const std::string topical = WriteScript(root + "SCRIPT/sujet.spr", "begin Write(IntToStr(GetVarInt('v', 3))) end.");
  struct Step {
    bool newTopic;
    std::string file, parameters, output;
    // The count of runs this step makes, checked through IncludedScriptRuns before and after it.
    std::uint64_t runs;  // runs this step makes
  } steps[] = {
      {false, file, "n=1", "1", 1},
      {false, file, "n=1", "1", 0},    // same file and parameters: reused
      {false, file, "n=2", "2", 1},    // other parameters: run
      {true, file, "n=1", "1", 1},     // the next topic runs it again
      {false, fresh, "", "f", 1},      // "#NO-CACHE": run each time
      {false, fresh, "", "f", 1},
      {false, topical, "", "3", 1},    // reads per-topic state: never reused
      {false, topical, "", "3", 1},
  };
  for (const Step& step : steps) {
    // A new topic is started by resetting the compile state before the step.
    if (step.newTopic) ResetCompileState();
    const std::uint64_t before = IncludedScriptRuns();
    EXPECT_EQ(IncludeScriptOrSource(step.file, step.parameters), step.output) << step.file << " " << step.parameters;
    EXPECT_EQ(IncludedScriptRuns() - before, step.runs) << step.file << " " << step.parameters;
  }
  // A failed run is never reused.
  const std::string failing = WriteScript(root + "SCRIPT/echec.spr", "begin Write('x' end.");
  const std::uint64_t before = IncludedScriptRuns();
  EXPECT_EQ(IncludeScriptOrSource(failing, ""), kScriptErrorMarker);
  EXPECT_EQ(IncludeScriptOrSource(failing, ""), kScriptErrorMarker);
  // Both calls ran, since a failed output is not kept.
  EXPECT_EQ(IncludedScriptRuns() - before, 2u);
  ResetCompileState();
  // The reset empties the include cache.
  EXPECT_EQ(IncludeCacheSize(), 0);
}

TEST_F(ScriptPool, NestedRunsCountTowardsTheNestingLimitAndSeeTheCancel) {
  // A script that runs itself through Script: the engine's limit ends every run.
  WriteScript(root + "SCRIPT/boucle.spr", "begin Write('.'); Write(Script('boucle', '')) end.");
  // The run nests until the engine's limit, and the error ends the outer script as well.
  EXPECT_EQ(Run("Write(Script('boucle', ''))"), "!Trop de scripts imbriqués"_a);
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/boucle.spr", ""), kScriptErrorMarker);
  // The depth is back to 0 once the runs have failed.
  EXPECT_EQ(ScriptRunDepth(), 0);
  // A cancel inside a nested run ends its caller too.
  RegisterProcedure(
      "TestCancelScripts",
      [](TNativeCall&) {
        // The native procedure cancels all script runs; a nested script calling it must end its
        // caller's endless loop.
        CancelScriptRuns();
        return TVariant();
      },
      {psNone});
  WriteScript(root + "SCRIPT/stop.spr", "begin TestCancelScripts; while true do ; end.");
  // The caller ends with an error, shown by the leading "!", instead of looping.
  EXPECT_EQ(Run("Write(Script('stop', '')); while true do ;").substr(0, 1), "!");
  // The cancel does not carry over: the next run completes normally.
  EXPECT_EQ(Run("Write('encore')"), "encore");
}

}  // namespace
