// What the insert-a-component dialog works out without its form: where
// scripts and templates are found and listed, the parameter text of the
// rows and its reading back, the selection given to a row, a template's
// substitution, a "#static" run, and the entry routines' requests.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "library_test_support.h"
#include "script/library/insert_script_dialog.h"
#include "services/files/file_routines.h"
#include "services/toolbox/field_codes.h"

namespace {

class InsertScript : public TLibraryTest {
 protected:
  // Component files come from the project's SCRIPT folder and the work folder's SYSTEM.VRN/SCRIPT.
  void SetUp() override {
    TLibraryTest::SetUp();
    project = root + "SCRIPT/";
    system = work + "SYSTEM.VRN/SCRIPT/";
  }
  std::string project, system;
};

TEST_F(InsertScript, ScriptsAreListedFromBothFoldersAndResolvedProjectFirst) {
  WriteScript(project + "b.spr", "// @param=string.titre:=\r\nbegin end.");
  WriteScript(system + "b.spr", "begin end.");
  WriteScript(system + "a.spr", "begin end.");
  WriteScript(system + "pdfClassicFond.spr", "begin end.");
  WriteScript(system + "modele.tvr", "x");
  // modele.tvr and notes.txt show that only the asked extension is listed.
  WriteScript(system + "notes.txt", "x");
  struct Case {
    const char* extension;
    const char* filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {".spr", "", {"a.spr", "b.spr", "pdfClassicFond.spr"}},
      {".spr", "pdf*Fond.spr", {"pdfClassicFond.spr"}},
      {".SPR", "", {"a.spr", "b.spr", "pdfClassicFond.spr"}},
      {".tvr", "", {"modele.tvr"}},
  };
  // Listing merges both folders, names b.spr once, returns names in order, matches the extension
  // in any case and applies the filter as a wildcard pattern.
  for (const Case& c : cases) EXPECT_EQ(ListComponentFiles(c.extension, c.filter), c.names) << c.extension << c.filter;

  const std::pair<const char*, std::string> resolved[] = {
      {"b", project + "b.spr"}, {"b.spr", project + "b.spr"}, {"a", system + "a.spr"},
      {"modele.tvr", system + "modele.tvr"}, {"absent", ""}, {"", ""}};
  // A name found in both folders resolves to the project copy. .spr is added when no extension is
  // given, and a template keeps its own. An absent or empty name gives empty text.
  for (const auto& [name, path] : resolved) EXPECT_EQ(ResolveComponentFile(name), path) << name;
  // Templates are told by the .tvr extension in any case.
  EXPECT_TRUE(IsTemplateName("Modele.TVR"));
  EXPECT_FALSE(IsTemplateName("b.spr"));
}

TEST_F(InsertScript, ParameterTextOfTheRowsAndBack) {
  // Each '// @param=' line gives type.name, then choices after ':', then the default after '='.
  // '// @hint=' gives the hint.
  WriteScript(system + "fig.spr",
              "// @param=string.titre:=Sans titre\r\n// @param=list.align:gauche|droite=gauche\r\n"
              "// @param=string.vide:=\r\n// @hint=Une figure\r\nbegin end.");
  std::string hint, body;
  // The hint and the script body come back through the optional pointers.
  std::vector<TScriptParamRow> rows = ReadParamRows(system + "fig.spr", &hint, &body);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Name, "titre");
  EXPECT_EQ(rows[0].Value, "Sans titre");
  EXPECT_EQ(rows[1].Type, "list");
  EXPECT_EQ(rows[1].Choices, "gauche|droite");
  EXPECT_EQ(hint, "Une figure");
  // An empty row is left out; a comma travels as %44.
  EXPECT_EQ(GetParamText(rows), "titre=Sans titre,align=gauche");
  // 44 is a comma's character code, so 'Un, deux' travels as Un%44 deux and cannot be mistaken for
  // a pair separator.
  rows[0].Value = "Un, deux";
  EXPECT_EQ(GetParamText(rows), "titre=Un%44 deux,align=gauche");
  // Reference edits use character 5 between pairs, and commas are still encoded.
  EXPECT_EQ(GetParamText(rows, '\x05'), "titre=Un%44 deux\x05" "align=gauche");

  struct Case {
    const char* text;
    char separator;
    const char* titre;
    const char* vide;
  };
  const Case cases[] = {
      {"TITRE=A%44B,vide=x", ',', "A,B", "x"},
      {"titre=C\x05vide=y", '\x05', "C", "y"},
      {"inconnu=z,sans egal", ',', "Sans titre", ""},
  };
  // Names match in any case and %44 turns back into a comma. Unknown names and pieces without '='
  // are ignored, leaving the defaults read from the script.
  for (const Case& c : cases) {
    // Rows are read afresh for each case so earlier cases leave no values behind.
    std::vector<TScriptParamRow> r = ReadParamRows(system + "fig.spr");
    ApplyParamText(r, c.text, c.separator);
    EXPECT_EQ(r[0].Value, c.titre) << c.text;
    EXPECT_EQ(r[2].Value, c.vide) << c.text;
  }
  // The reference omits the ':' part when there are no parameters.
  EXPECT_EQ(ComponentReference("fig.spr", "titre=A"), "<<REF(fig.spr:titre=A)>>");
  EXPECT_EQ(ComponentReference("fig.spr", ""), "<<REF(fig.spr)>>");
  EXPECT_TRUE(ReadParamRows(system + "absent.spr").empty());
}

TEST_F(InsertScript, TheSelectionGoesToTheRowThatAsksForIt) {
  struct Case {
    const char* hint;
    const char* selection;
    const char* filled;  // "name=value", or "" when no row took it
  };
  // A hint '#name=seltext' names the row for the selection, in any case, and %44 in the selection
  // decodes to a comma. Text carrying '<<' markup is not taken.
  const Case cases[] = {
      {"#titre=seltext", "mot", "titre=mot"},
      {"#TITRE=SelText", "mot", "titre=mot"},
      {"#titre=seltext", "<<FNT(Arial)>>", ""},
      {"#texte=seltext", "a%44b", "texte=a,b"},
      {"#plein=seltext", "mot", ""},  // a row holding a value keeps it
      {"", "mot", ""},
  };
  for (const Case& c : cases) {
    // Rows are Name, Value, Type, Choices, rebuilt for each case, and 'plein' already holds a
    // value.
    std::vector<TScriptParamRow> rows = {{"plein", "déjà", "string", ""}, {"titre", "", "string", ""},
                                         {"texte", "", "string", ""}};
    const bool took = ApplySelectionToRows(rows, c.hint, c.selection);
    // The result tells whether any row took the selection.
    EXPECT_EQ(took, *c.filled != 0) << c.hint << " " << c.selection;
    std::string filled;
    for (const TScriptParamRow& row : rows)
      if (row.Name != "plein" && !row.Value.empty()) filled = row.Name + "=" + row.Value;
    EXPECT_EQ(filled, c.filled) << c.hint << " " << c.selection;
    EXPECT_EQ(rows[0].Value, "déjà");
  }
}

TEST_F(InsertScript, TemplateSubstitution) {
  const std::vector<TScriptParamRow> rows = {{"titre", "Bonjour", "string", ""}, {"n", "3", "string", ""}};
  // Blanks at both ends of the body are trimmed. $name$ takes the row's value, $SELECT$ the
  // selection, and $#7$ the expansion of field code [#7].
  const std::string body = "  <<B>>$titre$ x$n$$n$\r\n$SELECT$ [$#7$]  \r\n";
  const std::string field = SubstituteFields("[#7]");
  // With a place for the result, line breaks inside become %13%10, the character codes of CR and
  // LF.
  EXPECT_EQ(SubstituteTemplate(body, rows, true, "choisi"), "<<B>>Bonjour x33%13%10choisi [" + field + "]");
  // With no place for the result, the selection mark and the line breaks stay.
  EXPECT_EQ(SubstituteTemplate(body, rows, false, "choisi"), "<<B>>Bonjour x33\r\n$SELECT$ [" + field + "]");
}

TEST_F(InsertScript, StaticScriptRunsOnceWithItsParameters) {
  WriteScript(system + "date.spr", "begin Write('[' + GetParam('fmt', '?') + ']') end.");
  // The parameter text reaches GetParam and the script's output is returned; a missing script
  // gives empty text.
  EXPECT_EQ(RunStaticScript("date.spr", "fmt=jj"), "[jj]");
  EXPECT_EQ(RunStaticScript("absent.spr", "fmt=jj"), "");
}

// The entry routines hand the dialog their request; without a dialog they
// answer as cancelled.
TEST_F(InsertScript, EntryRoutinesAskTheInstalledDialog) {
  // No dialog is installed yet, so the request is answered as cancelled with empty text.
  EXPECT_EQ(ShowInsertScriptDialog("fig.spr", "titre=A"), "");
  // Records the last request and answers 'rendu' to any of them.
  struct TRecorder : TInsertScriptDialogs {
    std::string InsertScriptDialog(const TInsertScriptRequest& r) override {
      seen = r;
      return "rendu";
    }
    TInsertScriptRequest seen;
  } recorder;
  TInstalled<TInsertScriptDialogs> installed(&InsertScriptDialogs, &SetInsertScriptDialogs, &recorder);
  EXPECT_EQ(ShowInsertScriptDialog("fig.spr", "titre=A", "pdf*Fond.spr"), "rendu");
  EXPECT_EQ(recorder.seen.FileName, "fig.spr");
  EXPECT_EQ(recorder.seen.Parameters, "titre=A");
  EXPECT_EQ(recorder.seen.NameFilter, "pdf*Fond.spr");
  // A plain insertion separates pairs with ',' and is not a reference edit.
  EXPECT_EQ(recorder.seen.PairSeparator, ',');
  EXPECT_FALSE(recorder.seen.ReferenceEdit);
  // Editing a reference separates pairs with character 5 and passes the selected text with
  // HasSelection set.
  EXPECT_EQ(EditScriptReference("fig.spr", "titre=A\x05n=2", "sel"), "rendu");
  EXPECT_TRUE(recorder.seen.ReferenceEdit);
  EXPECT_EQ(recorder.seen.PairSeparator, '\x05');
  EXPECT_TRUE(recorder.seen.HasSelection);
  EXPECT_EQ(recorder.seen.SelectedText, "sel");
  // The list name is 'Projet' for the project and the number otherwise, followed by .nosource.
  EXPECT_EQ(NoSourceListName(true, 12), "Projet.nosource");
  EXPECT_EQ(NoSourceListName(false, 12), "12.nosource");
}

}  // namespace
