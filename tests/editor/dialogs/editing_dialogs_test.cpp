// The small editing dialogs filled and clicked offscreen as the author would:
// paragraph, quick table, the macro parameter dialogs and the web link.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/test_support.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/fast_table.h"
#include "editor/dialogs/macro_parameters.h"
#include "editor/dialogs/paragraph_dialog.h"
#include "editor/dialogs/web_link_dialog.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "tests/common/modal_dialogs.h"

namespace editing_dialogs_test {

// Holds a byte outside ASCII, so the prefill cases check that such a byte passes through to the
// code unchanged.
const std::string kCentre = "Centr\xE9";

TEST(ParagraphDialog, FieldsGiveTheSixCodes) {
  // Confirmed at once: "Gauche", no class, nothing else.
  {
    TDlgParagraphe d(nullptr);
    // With nothing chosen, only the alignment code is filled. Every code that is not empty ends
    // with "\r\n".
    EXPECT_EQ(BuildParagraphCodes(d.Choice()), (std::array<std::string, 6>{"<<ALIGNE : Gauche>>\r\n", "", "", "", "", ""}));
    // The spacing, indent and border boxes start disabled. Their checkbox or the frame choice
    // enables them.
    EXPECT_FALSE(d.EspaceAvant->isEnabled());
    EXPECT_FALSE(d.RetraitGauche->isEnabled());
    EXPECT_FALSE(d.BordureStyle->isEnabled());
  }
  // Spacing unticked untouched, indent typed, frame, keep-together.
  {
    TDlgParagraphe d(nullptr);
    d.CheckEspace->click();
    EXPECT_TRUE(d.EspaceLigne->isEnabled());
    d.CheckRetrait->click();
    d.RetraitGauche->setEditText("1.5");
    d.BordureCadre->setCurrentIndex(1);  // "Boite"
    EXPECT_TRUE(d.BordureStyle->isEnabled());
    d.BordureStyle->setCurrentIndex(1);  // "Double"
    d.RetourLigne->click();
    const auto codes = BuildParagraphCodes(d.Choice());
    // Spacing was ticked but not edited, so its code carries the defaults 8,8,8.
    EXPECT_EQ(codes[2], "<<ESPACE : 8,8,8 >>\r\n");
    // Only the first indent box was typed into, so the other two come out as 0.
    EXPECT_EQ(codes[3], "<<RETRAIT : 1.5,0,0 >>\r\n");
    EXPECT_EQ(codes[4], "<<INTACT>>\r\n");
    EXPECT_EQ(codes[5], "<<CADRE : Boite,Double>>\r\n");
    // Setting the frame back to index 0 disables the style box again and empties the frame code.
    d.BordureCadre->setCurrentIndex(0);
    EXPECT_FALSE(d.BordureStyle->isEnabled());
    EXPECT_EQ(BuildParagraphCodes(d.Choice())[5], "");
    // The first two indent boxes take five typed characters at most.
    QTest::keyClicks(d.RetraitLigne->lineEdit(), "1234567");
    // Seven digits are typed, and at most five may remain.
    EXPECT_LE(d.RetraitLigne->currentText().size(), 5);
  }
  // Pre-filled from the selection.
  struct Case {
    std::string selection;
    QString css;
    int align;
    std::string code;
  };
  // The spaces around "note" are trimmed in the first case, and text after ">>" is ignored. An
  // unknown value ("Milieu") leaves no alignment selected and an empty value, but a class before
  // it is kept.
  const std::vector<Case> cases = {
      {"<<ALIGNE :  note ," + kCentre + ">>Texte", "note", 1, "<<ALIGNE : note," + kCentre + ">>\r\n"},
      {"<<ALIGNE : Droite>>", "", 2, "<<ALIGNE : Droite>>\r\n"},
      {"<<ALIGNE : Milieu>>", "", -1, "<<ALIGNE : >>\r\n"},
      {"<<ALIGNE : note,Milieu>>", "note", -1, "<<ALIGNE : note,>>\r\n"},
  };
  for (const Case& c : cases) {
    TDlgParagraphe d(nullptr);
    d.PrefillFromSelection(c.selection);
    EXPECT_EQ(d.css->currentText(), c.css) << c.selection;
    EXPECT_EQ(d.Aligne->currentIndex(), c.align) << c.selection;
    EXPECT_EQ(BuildParagraphCodes(d.Choice())[0], c.code) << c.selection;
  }
}

TEST(ParagraphDialog, ConfirmedSetsTheCodesCancelledLeavesThem) {
  std::array<std::string, 6> codes{"a", "b", "c", "d", "e", "f"};
  // The button to click is given before EditParagraphFormat opens the dialog modally.
  OnModal<TDlgParagraphe>([](TDlgParagraphe& d) { d.CancelBtn->click(); });
  EXPECT_FALSE(EditParagraphFormat(nullptr, "", codes));
  // A cancel returns false and leaves every code as it was.
  EXPECT_EQ(codes[0], "a");
  OnModal<TDlgParagraphe>([](TDlgParagraphe& d) { d.OKBtn->click(); });
  EXPECT_TRUE(EditParagraphFormat(nullptr, "<<ALIGNE : Droite>>", codes));
  // OK rewrites all six codes, which empties the five the dialog did not set.
  EXPECT_EQ(codes, (std::array<std::string, 6>{"<<ALIGNE : Droite>>\r\n", "", "", "", "", ""}));
}

// Counts the marked panels among the 36 of the quick table.
int MarkedCount(const TFastTable& t) {
  int n = 0;
  for (int k = 0; k < 36; ++k) n += t.Marked(k) ? 1 : 0;
  return n;
}

TEST(QuickTable, HoverColoursTheBlockAndAClickGivesItsSize) {
  TFastTable t(nullptr);
  t.show();
  EXPECT_EQ(MarkedCount(t), 0);
  // The third cell of the second row: panel 8.
  QTest::mouseMove(t.FlatPanels[8], QPoint(10, 10));
  // Hovering marks the block from the corner to the panel: rows 0-1 and columns 0-2 give panels 0,
  // 1, 2, 6, 7 and 8.
  t.Hover(8);
  EXPECT_EQ(MarkedCount(t), 6);
  for (int k : {0, 1, 2, 6, 7, 8}) EXPECT_TRUE(t.Marked(k)) << k;
  EXPECT_EQ(t.FlatPanels[8]->palette().color(QPalette::Window), QColor(0, 64, 128));
  // Hovering the corner shrinks the block to that one panel.
  t.Hover(0);
  EXPECT_EQ(MarkedCount(t), 1);
  t.Hover(8);
  // The click accepts with result 1 and stores the zero-based column 2 and row 1.
  QTest::mouseClick(t.FlatPanels[8], Qt::LeftButton);
  EXPECT_EQ(t.result(), 1);
  EXPECT_EQ(t.ColumnIndex + 1, 3);
  EXPECT_EQ(t.RowIndex + 1, 2);
}

TEST(QuickTable, ButtonsEscapeAndTheManualEntry) {
  struct Case {
    std::function<void(TFastTable&)> act;
    int result;
  };
  // Button1 and Valider give 4, while Button2 and Escape give 2.
  const std::vector<Case> cases = {
      {[](TFastTable& t) { t.Button1->click(); }, 4},
      {[](TFastTable& t) { t.Button2->click(); }, 2},
      {[](TFastTable& t) { QTest::keyClick(&t, Qt::Key_Escape); }, 2},
      {[](TFastTable& t) {
         t.Button1->hide();
         t.Valider->click();
       },
       4},
  };
  for (const Case& c : cases) {
    TFastTable t(nullptr);
    t.show();
    c.act(t);
    EXPECT_EQ(t.result(), c.result);
  }
  TFastTable t(nullptr);
  t.show();
  t.Button1->hide();
  // The entry boxes keep only digits: "a3b" leaves "3" and "x12" leaves "12".
  QTest::keyClicks(t.ecol, "a3b");
  QTest::keyClicks(t.elig, "x12");
  EXPECT_EQ(t.ecol->text(), "3");
  EXPECT_EQ(t.elig->text(), "12");
}

// The space after the name keeps "F1" from matching an item such as "F10 ...". An absent name
// gives -1.
int KeyRow(const TDlgKey& d, const char* name) {
  for (int i = 0; i < d.Keys->count(); ++i)
    if (d.Keys->itemText(i).startsWith(QString(name) + " ")) return i;
  return -1;
}

TEST(MacroParameterDialogs, KeyBackgroundDirectionAndHints) {
  {
    TDlgKey d(nullptr);
    d.Keys->setCurrentIndex(KeyRow(d, "F5"));
    // Ctrl and Shift ticked together make the second field 3. Clicking both again unticks them and
    // gives 0.
    d.Ctrl->click();
    d.Shift->click();
    EXPECT_EQ(d.Choice(), "116,3");
    d.Keys->setCurrentIndex(KeyRow(d, "BACKSPACE"));
    d.Ctrl->click();
    d.Shift->click();
    EXPECT_EQ(d.Choice(), "8,0");
    // Row 0 gives an empty choice.
    d.Keys->setCurrentIndex(0);
    EXPECT_EQ(d.Choice(), "");
  }
  OnModal<TDlgKey>([](TDlgKey& d) {
    d.Keys->setCurrentIndex(KeyRow(d, "F5"));
    d.CancelBtn->click();
  });
  // A cancel gives "" even though a key was chosen.
  EXPECT_EQ(ChooseMacroKey(nullptr), "");
  {
    TBScreenColors d(nullptr);
    // The lambda sets the colour and returns true, so no colour dialog opens and the colour counts
    // as chosen.
    d.PickColour = [](TColor& c) {
      c = 0xFF0000;  // pure blue
      return true;
    };
    d.Cliquez->click();
    // 0xFF0000 comes out as 0,0,255, with its lowest byte first. The uniform choice gives -1 as
    // the fourth field.
    EXPECT_EQ(d.Parameters(), "0,0,255,-1");
    d.Degrade->click();
    d.ColorFonte->setCurrentRow(0);
    d.Direction->setCurrentIndex(3);
    // Under the gradient, the fourth field is the Direction index, here 3.
    EXPECT_EQ(d.Parameters(), "255,0,0,3");
    // A cancelled colour dialog keeps the colour.
    d.Uniforme->click();
    d.PickColour = [](TColor&) { return false; };
    d.Cliquez->click();
    // The picker declines, so the earlier colour stays.
    EXPECT_EQ(d.Parameters(), "0,0,255,-1");
  }
  {
    TDlgYoyo d(nullptr);
    // The choice is the checked direction's index plus one, and direction 1 is checked at the
    // start.
    EXPECT_EQ(d.Choice(), "1");
    d.Directions[4]->click();
    EXPECT_EQ(d.Choice(), "5");
    EXPECT_FALSE(d.Directions[0]->isChecked());
    // Clicking the checked direction again unchecks it and empties the choice.
    d.Directions[4]->click();
    EXPECT_EQ(d.Choice(), "");
  }
  {
    TDataHint d(nullptr);
    THintChoice c = d.Choice();
    EXPECT_EQ(c.Size, 8);
    EXPECT_EQ(c.FontColour, 1);
    EXPECT_EQ(c.ShadowColour, -1);
    EXPECT_EQ(c.Background, 0xE1FFFF);
    EXPECT_EQ(c.Frame, 0);
    d.Ombrer->click();
    // One stepUp moves the size from 8 to 10, a step of 2. Ombrer sets the shadow colour from -1
    // to 8.
    d.Taille->stepUp();
    d.PickColour = [](TColor& colour) {
      colour = 0x00FF00;
      return true;
    };
    // The frame takes the colour given by PickColour.
    d.Cadre->click();
    c = d.Choice();
    EXPECT_EQ(c.Size, 10);
    EXPECT_EQ(c.ShadowColour, 8);
    EXPECT_EQ(c.Frame, 0x00FF00);
  }
}

// Records each host call as text. onCommand runs after the record, so a test can act out the
// effect of a command.
class RecordingDialogHost : public TEditorDialogHost {
 public:
  std::vector<std::string> calls;
  std::function<void()> onCommand;
  void ExecuteProjectOptions(int page) override { calls.push_back("options " + std::to_string(page)); }
  void RunEditCommand(int command, const std::string& argument) override {
    calls.push_back("command " + std::to_string(command) + " " + argument);
    if (onCommand) onCommand();
  }
};

TEST(MacroParameterDialogs, QuestionnairesUnderTheRememberedFolders) {
  TempDir folder;
  TIniFile32 ini((std::filesystem::path(folder.Path()) / "app.ini").string());
  TIniFile32* previous = GetAppIni();
  // The application ini points at a file in the temporary folder until it is set back to
  // `previous`.
  SetAppIni(&ini);
  {
    TTSelectQCM d(nullptr);
    // With no folder remembered, the list is empty and Ok stays disabled.
    EXPECT_EQ(d.Liste->count(), 0);
    EXPECT_FALSE(d.Ok->isEnabled());
  }
  const std::filesystem::path scripts = std::filesystem::path(folder.Path()) / "scripts";
  std::filesystem::create_directories(scripts / "sous");
  // The search looks in subfolders and matches the extension in either case. c.txt is skipped. A
  // file with no title under [Proprietes] is listed as "qcm1".
  std::ofstream(scripts / "sous" / "b.QCM") << "[Proprietes]\r\nTitre=Les volcans\r\n";
  std::ofstream(scripts / "a.qcm") << "[Autre]\r\n";
  std::ofstream(scripts / "c.txt") << "x";
  // The key "d0" under "SCRIPT.VRN.DIR" is the remembered folder that the dialog searches.
  ini.WriteString("SCRIPT.VRN.DIR", "d0", scripts.string());
  RecordingDialogHost host;
  // The recording host is used until `installed` goes out of scope, and then the earlier host is
  // put back.
  TInstalled<TEditorDialogHost> installed(EditorDialogHost, SetEditorDialogHost, &host);
  {
    TTSelectQCM d(nullptr);
    ASSERT_EQ(d.Liste->count(), 2);
    EXPECT_EQ(d.Liste->item(0)->text(), "qcm1");
    EXPECT_EQ(d.Liste->item(1)->text(), "Les volcans");
    EXPECT_FALSE(d.Ok->isEnabled());
    // Selecting a row enables Ok, and Chosen gives that file's full path.
    d.Liste->setCurrentRow(1);
    EXPECT_TRUE(d.Ok->isEnabled());
    EXPECT_EQ(d.Chosen(), (scripts / "sous" / "b.QCM").string());
    // "Créer..." runs the questionnaire expert, then searches again.
    host.onCommand = [&] { std::ofstream(scripts / "z.qcm") << "[Proprietes]\r\nTitre=Nouveau\r\n"; };
    d.Creer->click();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"command 31 5"}));
    EXPECT_EQ(d.Liste->count(), 3);
  }
  SetAppIni(previous);
}

TEST(WebLinkDialog, MacroExtrasAndTheHistoryReadBack) {
  TempDir folder;
  const std::string file = (std::filesystem::path(folder.Path()) / "app.ini").string();
  TIniFile32 ini(file);
  // An address already in the history before the cases run.
  ini.WriteString("URLs", "URL0", "http://b.fr");
  TIniFile32* previous = GetAppIni();
  SetAppIni(&ini);
  struct Case {
    std::function<void(TDlgLienInternet&)> fill;
    bool forHtml;
    bool accepted;
    std::string macro, extras;
  };
  // With no window or class, the extras are "^" alone. A window and a class add "_blank", a
  // separator byte and "ext". For mail, the extras keep their value. A cancel empties the macro
  // but keeps the extras.
  const std::vector<Case> cases = {
      {[](TDlgLienInternet& d) {
         // "%20" stays as typed inside the EF macro.
         d.AdresseInternet->setEditText("http://a.fr/x%20y");
         d.Valider->click();
       },
       true, true, "EF(http://a.fr/x%20y)", "^"},
      {[](TDlgLienInternet& d) {
         d.AdresseInternet->setEditText("http://b.fr");
         d.titre->setEditText("_blank");
         d.css->setEditText("ext");
         d.Valider->click();
       },
       true, true, "EF(http://b.fr)", "^_blank\xA8" "ext"},
      {[](TDlgLienInternet& d) {
         EXPECT_FALSE(d.Pages->isVisible());
         d.Mail->click();
         EXPECT_EQ(d.AdresseInternet->currentText(), "Mailto:a@b.fr");
         d.Web->click();
         EXPECT_EQ(d.AdresseInternet->currentText(), "http://www.");
         d.Mail->click();
         d.Valider->click();
       },
       false, true, "EF(Mailto:a@b.fr)", "kept"},
      {[](TDlgLienInternet& d) { d.Annuler->click(); }, true, false, "", "kept"},
  };
  for (const Case& c : cases) {
    OnModal<TDlgLienInternet>([&c](TDlgLienInternet& d) { c.fill(d); });
    // macro and extras are reset for each case, so each expectation reflects one call only.
    std::string macro = "old", extras = "kept";
    EXPECT_EQ(EditWebLink(nullptr, "a@b.fr", c.forHtml, macro, extras), c.accepted);
    EXPECT_EQ(macro, c.macro);
    EXPECT_EQ(extras, c.extras);
  }
  // The history as a new reader sees it: new addresses first, a known one in its place.
  TIniFile32 back(file);
  EXPECT_EQ(back.ReadString("URLs", "URL0", ""), "Mailto:a@b.fr");
  EXPECT_EQ(back.ReadString("URLs", "URL1", ""), "http://a.fr/x%20y");
  EXPECT_EQ(back.ReadString("URLs", "URL2", ""), "http://b.fr");
  EXPECT_EQ(back.ReadString("URLs", "URL3", "none"), "none");

  // The target form: window and class given, and given back.
  OnModal<TDlgLienInternet>([](TDlgLienInternet& d) {
    // The window box is filled from the `window` argument.
    EXPECT_EQ(d.titre->currentText(), "_top");
    d.css->setEditText("");
    d.titre->setEditText("");
    d.AdresseInternet->setEditText("http://c.fr");
    d.Valider->click();
  });
  std::string css = "lien", window = "_top";
  // The address is returned. An empty window box empties `window`.
  EXPECT_EQ(EditWebLinkTarget("", css, window), "http://c.fr");
  EXPECT_EQ(css, "lien");  // an empty class box leaves the class
  EXPECT_EQ(window, "");
  SetAppIni(previous);
}

}  // namespace editing_dialogs_test
