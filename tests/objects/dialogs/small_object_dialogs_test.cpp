// The figure, Wingdings character, input zone and DLL display forms: codes
// read and written back through the same steps as the object builders, the
// forms filled as an author would, and the files they keep (the project's
// INI for input zones, written on validation only, and the DLL history).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "mainwindow/palette/palette.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/small_object_dialogs.h"
#include "objects/dialogs/small_object_values.h"
#include "project/store/topic_store.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {
std::string SmallRgb(TColor c) {
  return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}
}  // namespace

TEST(SmallObjectValues, FigureCodesReadAndWritten) {
  const std::string palette10 = SmallRgb(PaletteIndexToColor(10));
  const struct {
    const char* params;  // nullptr: a new figure
    std::string code;
  } cases[] = {
      {nullptr, "<<FIG(1,255,0,0,1,1034,10)>>"},
      {"1,255,0,0,1,1034,10", "<<FIG(1,255,0,0,1,1034,10)>>"},
      // The widest figure carries 1024 more and reads back as 1024.
      {"6,1,2,3,16,2048,1024", "<<FIG(6,1,2,3,16,2048,1024)>>"},
      // The older form: figure colour from the palette index of field 5,
      // background from fields 2 to 4 (black is palette position 1).
      {"1,0,0,0,10,10,10", "<<FIG(1," + palette10 + ",1,1034,10)>>"},
      // A shape outside the table is the rectangle.
      {"9,255,0,0,2,1044,20", "<<FIG(1,255,0,0,2,1044,20)>>"},
      // Missing fields read 0 and the code is written whole.
      {"3,9,9,9,4,1100", "<<FIG(3,9,9,9,4,1100,1)>>"},
      {"2", "<<FIG(2," + SmallRgb(PaletteIndexToColor(0)) + ",1,1025,1)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    EXPECT_EQ(BuildFigureCode(FigureValuesFromParams(c.params != nullptr ? &params : nullptr)), c.code);
  }
  const std::string widest = "1,0,0,0,1,2048,5";
  EXPECT_EQ(FigureValuesFromParams(&widest).Width, 1024);
}

TEST(SmallObjectValues, SymbolCodesReadAndWritten) {
  const struct {
    const char* params;
    const char* code;
  } cases[] = {
      {nullptr, "<<WDG(8,-,1,255,255,255,0)>>"},
      {"24,G,5,255,255,255,74", "<<WDG(24,G,5,255,255,255,74)>>"},
      // The character field ends at its first blank.
      {"24,G,5,255,255,255,74 x", "<<WDG(24,G,5,255,255,255,74)>>"},
      {"24, G ,5,255,255,255,74 x, y", "<<WDG(24,G,5,255,255,255,74)>>"},
      // A size past the top is 70; missing fields read 0; no character is 0.
      {"90,-,3", "<<WDG(70,-,3,0,0,0,0)>>"},
      {"12,g,16,1,2,3,300", "<<WDG(12,-,16,1,2,3,0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    EXPECT_EQ(BuildSymbolCode(SymbolValuesFromParams(c.params != nullptr ? &params : nullptr)), c.code);
  }
}

TEST(SmallObjectValues, InputAndDllCodes) {
  const struct {
    const char* params;
    const char* code;
  } inputs[] = {
      {nullptr, "<<INP(Saisie,100)>>"},
      {"votre_nom,200", "<<INP(votre_nom,200)>>"},
      {"Mon Nom, 5000", "<<INP(mon_nom,1024)>>"},
      {",", "<<INP(Saisie,100)>>"},
  };
  for (const auto& c : inputs) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    EXPECT_EQ(BuildInputCode(InputValuesFromParams(c.params != nullptr ? &params : nullptr)), c.code);
  }
  const std::string dll = "MYDLL.DLL,MyWin,PLAY FILE.AVI";
  const TDllValues v = DllValuesFromParams(&dll);
  EXPECT_EQ(v, (TDllValues{"MYDLL.DLL", "MyWin", "PLAY FILE.AVI"}));
  EXPECT_EQ(BuildDllCode(v), "<<DLL(MYDLL.DLL,MyWin,PLAY FILE.AVI)>>");
  const std::string commas = "lib.x.dll,W,a,b";
  EXPECT_EQ(BuildDllCode(DllValuesFromParams(&commas)), "<<DLL(LIB.DLL,W,a,b)>>");
  EXPECT_EQ(DllCodeName("c:\\dll\\ext.dll"), "EXT");
  EXPECT_EQ(DllCodeName("/opt/dll/ext.v2.dll"), "EXT");
}

TEST(SmallObjectForms, FigureFormBuildsTheCodeOfWhatIsChosen) {
  // Unchanged, a new figure gives the defaults.
  OnModal<TDefRect>([](TDefRect& form) { form.Ok->click(); });
  EXPECT_EQ(RunFigureDialog(nullptr, nullptr), "<<FIG(1,255,0,0,1,1034,10)>>");

  // An older code opens with its colours in place and is written current.
  const std::string old = "4,0,0,0,10,30,20";
  OnModal<TDefRect>([](TDefRect& form) {
    EXPECT_TRUE(form.rbTri4->isChecked());
    EXPECT_EQ(form.rcL->value(), 30);
    EXPECT_EQ(form.CFond->currentRow(), 0);
    form.chooseColour = [](TColor& c) {
      c = RGB(1, 2, 3);
      return true;
    };
    form.ColorFonte->click();
    form.rbR2->setChecked(true);
    form.CFond->setCurrentRow(15);
    form.rcL->setValue(1024);
    QTest::keyClick(&form, Qt::Key_Return);
  });
  EXPECT_EQ(RunFigureDialog(nullptr, &old), "<<FIG(6,1,2,3,16,2048,20)>>");

  OnModal<TDefRect>([](TDefRect& form) { QTest::keyClick(&form, Qt::Key_Escape); });
  EXPECT_EQ(RunFigureDialog(nullptr, &old), "");
  OnModal<TDefRect>([](TDefRect& form) { form.SpeedButton1->click(); });
  EXPECT_EQ(RunFigureDialog(nullptr, &old), "");
}

TEST(SmallObjectForms, SymbolFormTakesTheCellSizeAndColours) {
  OnModal<TDlgpuce>([](TDlgpuce& form) {
    // Character 74 is row 1, column 10 of the grid.
    QTest::mouseClick(form.Grille, Qt::LeftButton, {}, QPoint(10 * 20 + 5, 20 + 5));
    EXPECT_EQ(form.Grille->CharacterAt(QPoint(10 * 20 + 5, 20 + 5)), 74);
    form.Taille->setValue(24);
    form.Gras->setChecked(true);
    form.ColorGrid1->SetPosition(5);
    form.Valider->click();
  });
  EXPECT_EQ(RunSymbolDialog(nullptr, nullptr), "<<WDG(24,G,5,255,255,255,74)>>");

  // A bold code validated unchanged keeps "G"; a size typed above 70 is 70.
  const std::string bold = "12,G,2,0,0,0,110";
  OnModal<TDlgpuce>([](TDlgpuce& form) {
    EXPECT_TRUE(form.Gras->isChecked());
    form.Taille->selectAll();
    QTest::keyClicks(form.Taille, "95");
    QTest::keyClick(form.Taille, Qt::Key_Tab);
    EXPECT_EQ(form.Taille->value(), 70);
    form.Valider->click();
  });
  EXPECT_EQ(RunSymbolDialog(nullptr, &bold), "<<WDG(70,G,2,0,0,0,110)>>");

  OnModal<TDlgpuce>([](TDlgpuce& form) { form.Annuler->click(); });
  EXPECT_EQ(RunSymbolDialog(nullptr, &bold), "");
}

TEST(SmallObjectForms, InputZoneNameAndDefaultText) {
  TempDir dir;
  const std::string iniFile = dir / "projet.INI";
  WriteBytes(iniFile, "[Zones Editions]\r\nVotre_Nom=Salut\r\n");
  TIniFile32 ini(iniFile);

  // Cancel writes nothing, the INI included; validating writes the default
  // text under the key already there, whatever its case.
  const std::string old = "votre_nom,200";
  OnModal<TDlgPut>([](TDlgPut& form) {
    EXPECT_EQ(form.Entre->text(), "votre_nom");
    EXPECT_EQ(form.Lar->value(), 200);
    EXPECT_EQ(form.Texte->text(), "Salut");
    form.Texte->setText("Bonjour");
    form.Annuler->click();
  });
  EXPECT_EQ(RunInputDialog(nullptr, &old, &ini), "");
  EXPECT_EQ(ReadBytes(iniFile), "[Zones Editions]\r\nVotre_Nom=Salut\r\n");
  OnModal<TDlgPut>([](TDlgPut& form) {
    form.Texte->setText("Bonjour");
    form.Valider->click();
  });
  EXPECT_EQ(RunInputDialog(nullptr, &old, &ini), "<<INP(votre_nom,200)>>");
  EXPECT_EQ(ReadBytes(iniFile), "[Zones Editions]\r\nVotre_Nom=Bonjour\r\n");

  OnModal<TDlgPut>([](TDlgPut& form) {
    form.Entre->setFocus();
    QTest::keyClicks(form.Entre, "Mon Nom");
    EXPECT_EQ(form.Entre->text(), "mon_nom");
    EXPECT_EQ(form.Entre->cursorPosition(), 7);
    form.Texte->insert(QString::fromUtf8("Été"));
    form.Valider->click();
  });
  EXPECT_EQ(RunInputDialog(nullptr, nullptr, &ini), "<<INP(mon_nom,100)>>");
  TIniFile32 reread(iniFile);
  EXPECT_EQ(ReadProfileText(reread, kInputZonesSection, "MON_NOM"), "Été"_a);

  // An empty name: "Saisie", and nothing written.
  const std::string before = ReadBytes(iniFile);
  OnModal<TDlgPut>([](TDlgPut& form) {
    form.Texte->setText("perdu");
    form.Valider->click();
  });
  EXPECT_EQ(RunInputDialog(nullptr, nullptr, &ini), "<<INP(Saisie,100)>>");
  EXPECT_EQ(ReadBytes(iniFile), before);
}

TEST(SmallObjectForms, DllFormCodeHistoryAndExtraFiles) {
  TempDir dir;
  const std::string history = dir / "varnel.idl";
  StoreLists().ExtraFiles.Clear();

  const std::string old = "MYDLL.DLL,MyWin,PLAY FILE.AVI";
  OnModal<TLiasionDll>([](TLiasionDll& form) {
    EXPECT_EQ(form.DllName->currentText(), "MYDLL.DLL");
    EXPECT_EQ(form.DllWin->currentText(), "MyWin");
    EXPECT_EQ(form.Dllcmd->currentText(), "PLAY FILE.AVI");
    form.Valider->click();
  });
  // A missing history file is made on validation.
  EXPECT_EQ(RunDllDialog(nullptr, &old, history), "<<DLL(MYDLL.DLL,MyWin,PLAY FILE.AVI)>>");
  EXPECT_EQ(ReadBytes(history), "[Dll]\r\nDll0=MYDLL\r\n[Win]\r\nWin0=MyWin\r\n[Cmd]\r\nCmd0=PLAY FILE.AVI\r\n");

  OnModal<TLiasionDll>([](TLiasionDll& form) {
    EXPECT_EQ(form.DllName->count(), 1);
    form.DllName->setEditText("c:\\dll\\ext.dll");
    form.DllWin->setEditText("W");
    form.Dllcmd->lineEdit()->setFocus();
    QTest::keyClicks(form.Dllcmd->lineEdit(), "joue,");
    form.Dllcmd->lineEdit()->insert(QString::fromUtf8("é"));
    EXPECT_EQ(form.Dllcmd->currentText(), "joue e");
    form.Valider->click();
  });
  EXPECT_EQ(RunDllDialog(nullptr, nullptr, history), "<<DLL(EXT.DLL,W,joue e)>>");
  EXPECT_GE(StoreLists().ExtraFiles.IndexOf("c:\\dll\\ext.dll"), 0);
  const TDllHistory h = ReadDllHistory(history);
  EXPECT_EQ(h.Dll, (std::vector<std::string>{"MYDLL", "EXT"}));
  EXPECT_EQ(h.Cmd, (std::vector<std::string>{"PLAY FILE.AVI", "joue e"}));

  // "&Ouvrir...": the full path joins the extra files, the name is shown.
  OnModal<TLiasionDll>([](TLiasionDll& form) {
    form.chooseDll = [] { return std::string("/opt/ext/autre.dll"); };
    form.Ouvrir->click();
    EXPECT_EQ(form.DllName->currentText(), "autre.dll");
    form.Annuler->click();
  });
  EXPECT_EQ(RunDllDialog(nullptr, nullptr, history), "");
  EXPECT_GE(StoreLists().ExtraFiles.IndexOf("/opt/ext/autre.dll"), 0);
  StoreLists().ExtraFiles.Clear();
}
