// The insert-a-component dialog driven headless: opened on a script or a
// template with parameters and a selection, filled, closed each way, and
// the text it gives back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "../library/library_test_support.h"
#include "script/dialogs/insert_script_form.h"
#include "services/files/file_routines.h"

namespace {

class InsertScriptForm : public TLibraryTest {
 protected:
  void SetUp() override {
    TLibraryTest::SetUp();
    scripts = work + "SYSTEM.VRN/SCRIPT/";
    WriteScript(scripts + "fig.spr",
                "// @param=string.titre:=\r\n// @param=list.align:gauche|droite=gauche\r\n"
                "// @param=color.couleur:=\r\n// @param=string.vide:=\r\n"
                "// @hint=Une figure\r\n// @hint=#NO-SOURCE\r\n// @hint=#titre=seltext\r\nbegin end.");
    WriteScript(scripts + "autre.spr", "// @param=string.titre:=\r\n// @param=string.legende:=L\r\nbegin end.");
    WriteScript(scripts + "date.spr",
                "// @param=string.fmt:=jj\r\n// @hint=#static\r\nbegin Write('<' + GetParam('fmt', '?') + '>') end.");
    WriteScript(scripts + "modele.tvr", "// @param=string.nom:=\r\n  <<B>>$nom$ : $SELECT$\r\nfin  ");
    WriteScript(scripts + "fixe.tvr", "Texte fixe");
  }
  // The dialog as the entry routine shows it, acted on by `act`.
  std::string Show(const TInsertScriptRequest& request, const std::function<void(TDlgScriptR&)>& act) {
    TDialogInsertScript dialogs;
    int shown = 0;
    dialogs.Autofill = [&](TDlgScriptR& d) {
      ++shown;
      act(d);
    };
    const std::string result = dialogs.InsertScriptDialog(request);
    lastShown = shown;
    return result;
  }
  QLineEdit* Value(TDlgScriptR& d, const char* name) {
    auto* field = d.findChild<QLineEdit*>(QString("value_") + name);
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  std::string scripts;
  int lastShown = 0;
};

TEST_F(InsertScriptForm, AComponentIsFilledAndInsertedAsAReference) {
  TInsertScriptRequest request;
  request.FileName = "fig";
  request.Parameters = "ALIGN=droite";
  request.HasSelection = true;
  request.SelectedText = "Mon titre";
  const std::string result = Show(request, [this](TDlgScriptR& d) {
    EXPECT_EQ(d.Scripts->currentText(), "fig.spr");
    EXPECT_EQ(d.Scripts->count(), 3);  // the scripts, not the templates
    EXPECT_FALSE(d.btEditeur->isHidden());
    EXPECT_TRUE(d.btNOSOURCE->isEnabled());
    // Rows sorted by name; the selection went to the row that asks for it.
    ASSERT_EQ(d.ParamList->rowCount(), 4);
    EXPECT_EQ(d.ParamList->item(0, 0)->text(), "align");
    EXPECT_EQ(d.ParamList->item(3, 0)->text(), "vide");
    EXPECT_EQ(Value(d, "titre")->text(), "Mon titre");
    EXPECT_EQ(Value(d, "align")->text(), "droite");
    EXPECT_NE(d.findChild<QToolButton*>("edit_couleur"), nullptr);
    EXPECT_EQ(d.findChild<QToolButton*>("edit_titre"), nullptr);
    QTest::keyClicks(Value(d, "vide"), "a,b");
    d.btinsere->click();
  });
  EXPECT_EQ(lastShown, 1);
  EXPECT_EQ(result, "<<REF(fig.spr:titre=Mon titre,align=droite,vide=a%44b)>>");
}

TEST_F(InsertScriptForm, WaysOutOtherThanTheContent) {
  struct Case {
    const char* file;
    const char* parameters;
    std::function<void(TDlgScriptR&)> act;
    std::string expected;
  };
  const Case cases[] = {
      // Cancelled, by "X" or by leaving the dialog open.
      {"fig.spr", "titre=A", [](TDlgScriptR& d) { d.btClose->click(); }, ""},
      {"fig.spr", "titre=A", [](TDlgScriptR&) {}, ""},
      // Enter in the parameter field inserts too.
      {"fig.spr", "titre=A", [](TDlgScriptR& d) { QTest::keyClick(d.param, Qt::Key_Return); },
       "<<REF(fig.spr:titre=A,align=gauche)>>"},
      // "#static": the script's output instead of the reference.
      {"date.spr", "fmt=aaaa", [](TDlgScriptR& d) { d.btinsere->click(); }, "<aaaa>"},
      // A template: its body with the values and the selection put in.
      {"modele.tvr", "nom=Dupont", [](TDlgScriptR& d) { d.btinsere->click(); }, "<<B>>Dupont : choisi%13%10fin"},
  };
  for (const Case& c : cases) {
    TInsertScriptRequest request;
    request.FileName = c.file;
    request.Parameters = c.parameters;
    request.HasSelection = true;
    request.SelectedText = "choisi";
    EXPECT_EQ(Show(request, c.act), c.expected) << c.file;
  }
  // A template without parameters applies at once, never shown.
  TInsertScriptRequest fixed;
  fixed.FileName = "fixe.tvr";
  EXPECT_EQ(Show(fixed, [](TDlgScriptR&) {}), "Texte fixe");
  EXPECT_EQ(lastShown, 0);
}

// An existing reference: its file fixed in the list, pairs separated by
// character 5 in and out, no "<<REF(" wrapper.
TEST_F(InsertScriptForm, EditingAnExistingReference) {
  TInsertScriptRequest request;
  request.FileName = "fig.spr";
  request.Parameters = "titre=A%44B\x05" "align=droite";
  request.ReferenceEdit = true;
  request.PairSeparator = '\x05';
  const std::string result = Show(request, [](TDlgScriptR& d) {
    EXPECT_FALSE(d.Scripts->isEnabled());
    d.btinsere->click();
  });
  EXPECT_EQ(result, "fig.spr:titre=A%44B\x05" "align=droite");
}

TEST_F(InsertScriptForm, AnotherScriptKeepsTheValuesOfRowsOfTheSameName) {
  TInsertScriptRequest request;
  request.FileName = "fig.spr";
  request.Parameters = "titre=T,align=droite";
  TDlgScriptR dialog(request);
  dialog.Scripts->setCurrentText("autre.spr");
  dialog.ScriptsClick();
  ASSERT_EQ(dialog.Rows().size(), 2u);
  EXPECT_EQ(dialog.Rows()[0].Value, "T");
  EXPECT_EQ(dialog.Rows()[1].Value, "L");
  EXPECT_FALSE(dialog.btNOSOURCE->isEnabled());
  // A script that does not exist leaves the rows as they were.
  dialog.Scripts->setEditable(true);
  dialog.Scripts->setCurrentText("absent.spr");
  dialog.ScriptsClick();
  EXPECT_EQ(dialog.Rows().size(), 2u);
  EXPECT_EQ(dialog.ScriptFile(), scripts + "autre.spr");
}

// A row's editor sets its value; one that gives nothing leaves it.
TEST_F(InsertScriptForm, RowEditorsAndValueLists) {
  TInsertScriptRequest request;
  request.FileName = "fig.spr";
  TDlgScriptR dialog(request);
  std::string answer;
  dialog.EditRow = [&answer](const TScriptParamRow&) { return answer; };
  struct Case {
    const char* answer;
    const char* value;
  };
  for (const Case& c : {Case{"$FF0000", "$FF0000"}, Case{"", "$FF0000"}, Case{"$00FF00", "$00FF00"}}) {
    answer = c.answer;
    dialog.findChild<QToolButton*>("edit_couleur")->click();
    EXPECT_EQ(Value(dialog, "couleur")->text().toStdString(), c.value) << c.answer;
  }
  const auto row = [](const char* type, const char* choices) { return TScriptParamRow{"p", "", type, choices}; };
  EXPECT_EQ(dialog.RowChoices(row("list", "a|b|c")), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(dialog.RowChoices(row("script", "")), (std::vector<std::string>{"autre.spr", "date.spr", "fig.spr"}));
  EXPECT_TRUE(dialog.RowChoices(row("string", "")).empty());
  EXPECT_FALSE(dialog.RowChoices(row("font", "")).empty());
  EXPECT_TRUE(dialog.RowHasEditor(row("color", "")));
  EXPECT_FALSE(dialog.RowHasEditor(row("list", "a|b")));
}

}  // namespace
