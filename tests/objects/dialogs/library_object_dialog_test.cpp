// The new library object dialog: the buttons call the object dispatcher with
// their kind, OK waits for what the entry needs, cancelling gives nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/modal_dialogs.h"
#include "objects/dialogs/library_object_dialog.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

namespace {
// Records each call and answers what the test set.
struct TRecordingEditor : TObjectTagEditor {
  // calls logs each (kind, tag) that reaches EditObjectTag, answer is what every such call
  // returns, and script is what the script chooser returns.
  std::vector<std::pair<int, std::string>> calls;
  std::string answer;
  std::string script;
  int scriptCalls = 0;
  // Registers itself as the editor the dialog calls and unregisters on destruction, so each
  // instance is in force only for its scope.
  TRecordingEditor() { SetObjectTagEditor(this); }
  ~TRecordingEditor() override { SetObjectTagEditor(nullptr); }
  std::string EditObjectTag(int kind, const std::string& tag) override {
    calls.emplace_back(kind, tag);
    return answer;
  }
  std::string ChooseScriptOrTemplateFile(const std::string& extension) override {
    ++scriptCalls;
    EXPECT_EQ(extension, ".spr");
    return script;
  }
};
}  // namespace

TEST(LibraryObjectDialog, EachButtonEditsItsKind) {
  const struct {
    const char* button;
    const char* before;
    int kind;
    const char* passed;
  } cases[] = {
      {"BitBtn1", "<<BSP(a.bmp)>>", 110, "<<BSP(a.bmp)>>"},
      {"BitBtn1", "<<256(a.bmp)>>", 111, "<<256(a.bmp)>>"},
      {"BitBtn1", "", 109, ""},
      {"BitBtn4", "<<BTN(x)>>", 105, "<<BTN(x)>>"},
      {"BitBtn4", "<<CBT(x)>>", 107, "<<CBT(x)>>"},
      {"BitBtn4", "<<BMP(x)>>", 106, "<<BMP(x)>>"},
      {"BitBtn7", "<<BMP(x)>>", 4, "<<FNT(-,-,-,-:Texte)>>"},
      {"BitBtn12", "t", 102, "t"}, {"BitBtn2", "t", 101, "t"},  {"btimage", "t", 121, "t"},
      {"BitBtn3", "t", 103, "t"},  {"Animer", "t", 140, "t"},   {"BitBtn5", "t", 120, "t"},
      {"BitBtn6", "t", 149, "t"},  {"BitBtn8", "t", 114, "t"},  {"BitBtn11", "t", 113, "t"},
  };
  // A fresh editor and dialog for each case. The kind depends on the field's markup as well as the
  // button: BitBtn1 sends 110 for BSP, 111 for 256 and 109 for an empty field, while BitBtn7 sends
  // a fixed FNT markup instead of the field.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on " + c.before);
    TRecordingEditor editor;
    TDlgObjetBibli d(nullptr);
    d.Objet->setText(c.before);
    editor.answer = "<<NEW()>>";
    d.findChild<QPushButton*>(c.button)->click();
    // One click makes exactly one call.
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].first, c.kind);
    EXPECT_EQ(editor.calls[0].second, c.passed);
    EXPECT_EQ(d.Objet->text(), "<<NEW()>>");
    // A cancelled object dialog leaves the field as it was.
    editor.answer.clear();
    // An empty answer means cancelled, and the field keeps the previous result.
    d.findChild<QPushButton*>(c.button)->click();
    EXPECT_EQ(d.Objet->text(), "<<NEW()>>");
  }
}

TEST(LibraryObjectDialog, ScriptButtonNamesOnlyAChosenScript) {
  TRecordingEditor editor;
  TDlgObjetBibli d(nullptr);
  d.btscript->click();  // cancelled: nothing written, no "mon.spr" made up
  EXPECT_EQ(d.Objet->text(), "");
  editor.script = "horloge.spr";
  d.btscript->click();
  EXPECT_EQ(d.Objet->text(), "<<REF(horloge.spr)>>");
  editor.script = "autre.spr";
  d.btscript->click();  // a field already filled stays
  EXPECT_EQ(d.Objet->text(), "<<REF(horloge.spr)>>");
  // Two calls only: the third click found the field filled and did not ask.
  EXPECT_EQ(editor.scriptCalls, 2);
  // The script button never goes through EditObjectTag.
  EXPECT_TRUE(editor.calls.empty());
}

TEST(LibraryObjectDialog, OkWaitsForANameAndAnObject) {
  TDlgObjetBibli d(nullptr);
  EXPECT_EQ(d.windowTitle(), "Nouvel objet");
  // OK needs both a name and an object. After HideName no name is needed, and OK stays enabled
  // even with the object cleared.
  EXPECT_FALSE(d.OKBtn->isEnabled());
  d.NomObjet->setText("logo");
  EXPECT_FALSE(d.OKBtn->isEnabled());
  d.Objet->setText("<<BMP(logo.png)>>");
  EXPECT_TRUE(d.OKBtn->isEnabled());
  d.NomObjet->clear();
  EXPECT_FALSE(d.OKBtn->isEnabled());
  d.HideName();
  EXPECT_TRUE(d.OKBtn->isEnabled());
  d.Objet->clear();
  EXPECT_TRUE(d.OKBtn->isEnabled());
}

TEST(LibraryObjectDialog, NamesAFileCannotBearAreRefused) {
  for (const char* good : {"logo", "Logo bleu", "\xE9t\xE9"}) EXPECT_TRUE(IsLibraryObjectName(good)) << good;
  for (const char* bad : {"", "  ", "a^b", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "..", "a\tb"})
    EXPECT_FALSE(IsLibraryObjectName(bad)) << bad;

  // The inner OnModal answers the warning box. The singleShot(0) runs once that box has closed and
  // control is back in the dialog's loop, showing the dialog is still open and then validating a
  // mended name.
  OnModal<TDlgObjetBibli>([](TDlgObjetBibli& d) {
    d.NomObjet->setText("mon^logo");
    d.Objet->setText("<<BMP(logo.png)>>");
    OnModal<QMessageBox>([&d](QMessageBox& box) {
      EXPECT_EQ(box.text(), AnsiToQString(MsgLibraryObjectBadName()));
      box.accept();
      // Still open: the author mends the name and validates.
      QTimer::singleShot(0, &d, [&d] {
        EXPECT_TRUE(d.isVisible());
        d.NomObjet->setText("mon logo");
        d.OKBtn->click();
      });
    });
    d.OKBtn->click();
  });
  // The result joins the name and the object with "^".
  EXPECT_EQ(NewLibraryObject(nullptr), "mon logo^<<BMP(logo.png)>>");
}

TEST(LibraryObjectDialog, OperationsAnswerOrGiveNothing) {
  const struct {
    const char* what;
    bool named;
    std::function<void(TDlgObjetBibli&)> act;
    std::string result;
  } cases[] = {
      {"new, validated", true, [](TDlgObjetBibli& d) {
         EXPECT_TRUE(d.NomObjet->isVisible());
         d.NomObjet->setText("carte");
         d.Objet->setText("<<WDG(x)>>");
         // Enter acts as OK once both fields are filled.
         QTest::keyClick(&d, Qt::Key_Return);
       }, "carte^<<WDG(x)>>"},
      {"new, Enter without object", true, [](TDlgObjetBibli& d) {
         d.NomObjet->setText("carte");
         // With no object OK is disabled, so Enter leaves the dialog open and Cancel is needed.
         QTest::keyClick(&d, Qt::Key_Return);
         EXPECT_TRUE(d.isVisible());
         d.CancelBtn->click();
       }, ""},
      {"new, cancelled", true, [](TDlgObjetBibli& d) {
         d.NomObjet->setText("carte");
         d.Objet->setText("<<WDG(x)>>");
         QTest::keyClick(&d, Qt::Key_Escape);
       }, ""},
      {"markup, validated", false, [](TDlgObjetBibli& d) {
         EXPECT_FALSE(d.NomObjet->isVisible());
         EXPECT_FALSE(d.Label3->isVisible());
         d.Objet->setText("<<WDG(y)>>");
         d.OKBtn->click();
       }, "<<WDG(y)>>"},
      {"markup, cancelled", false, [](TDlgObjetBibli& d) {
         d.Objet->setText("<<WDG(y)>>");
         d.CancelBtn->click();
       }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnModal<TDlgObjetBibli>(c.act);
    // Named cases go through NewLibraryObject, which shows the name box. The others go through
    // ChooseLibraryObject, which hides it and returns the markup alone.
    EXPECT_EQ(c.named ? NewLibraryObject(nullptr) : ChooseLibraryObject(nullptr), c.result);
  }
}
