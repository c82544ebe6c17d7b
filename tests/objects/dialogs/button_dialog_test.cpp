// The button form and the glyph chooser: codes read into the form and written
// back (through the same steps as the main window's button routine), the
// handlers of the form, the preview, and the chooser's cells.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/button_values.h"
#include "objects/dialogs/glyph_chooser.h"
#include "services/text/qtext.h"

TEST(ButtonValues, CodesReadAndWritten) {
  const struct {
    int kind;
    const char* params;  // nullptr: a new object
    const char* code;
  } cases[] = {
      {kButtonKindCbt, "Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0",
       "<<CBT(Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0)>>"},
      {kButtonKindCbt, "Go^bip.wav,60,20,1,2,3,3,1027,JumpId(`a`)|MADLL.DLL,#105",
       "<<CBT(Go^bip.wav,60,20,1,2,3,3,1027,JumpId(`a`)|MADLL,#105)>>"},
      {kButtonKindBtn, "OK|JumpId(`x|y`)", "<<BTN(OK|JumpId(`x|y`))>>"},
      {kButtonKindBtn, "OK|;", "<<BTN(OK|;)>>"},
      {kButtonKindBtn, "Seul", "<<BTN(Seul|;)>>"},
      // An empty caption and action: a blank and ";".
      {kButtonKindBtn, "|", "<<BTN( |;)>>"},
      {kButtonKindNew, nullptr, "<<BTN( |;)>>"},
      // A check box: a blank standard button.
      {kButtonKindChk, "Case,coche,1,2,3", "<<BTN( |;)>>"},
      {kButtonKindCbt, nullptr, "<<CBT(,50,25,192,192,192,256,257,;|TEBRIX,#0)>>"},
      {kButtonKindCbt, "x,50,25,0,0,0,0,256,a|,", "<<CBT(x,50,25,0,0,0,0,256,a|TEBRIX,#0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    const TButtonValues values = ButtonValuesFromCode(c.kind, c.params != nullptr ? &params : nullptr);
    EXPECT_EQ(BuildButtonCode(values), c.code);
  }
  const std::string aide = "Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0";
  const TButtonValues v = ButtonValuesFromCode(kButtonKindCbt, &aide);
  EXPECT_TRUE(v.Custom);
  EXPECT_EQ(v.Width, 80);
  EXPECT_TRUE(v.Smooth);
  EXPECT_EQ(v.Background, RGB(255, 255, 255));
  EXPECT_TRUE(v.Shadow);
  EXPECT_EQ(v.GlyphPosition, 1);
  EXPECT_EQ(v.TextColour, 1);
  EXPECT_EQ(v.Border, 2);
  EXPECT_EQ(v.Action, "");
  // A standard button's custom fields, if the author switches it.
  const std::string ok = "OK|a";
  const TButtonValues b = ButtonValuesFromCode(kButtonKindBtn, &ok);
  EXPECT_EQ(b.Border, 2);
  EXPECT_FALSE(b.Shadow);
  EXPECT_EQ(b.Background, RGB(192, 192, 192));

  // A custom code longer than 254 characters before ")>>" is refused.
  TButtonValues longOne;
  longOne.Custom = true;
  longOne.Caption = std::string(60, 'c');
  longOne.Tooltip = std::string(80, 't');
  longOne.Action = std::string(70, 'a');
  const std::string fits = BuildButtonCode(longOne);
  EXPECT_EQ(fits.size(), 254u + 3u) << fits;
  longOne.Action += "a";
  EXPECT_EQ(BuildButtonCode(longOne), "");

  const struct {
    const char* glyph;
    int number;
  } glyphs[] = {{"#0", 0}, {"#12", 12}, {"# 3000 ", 3000}, {"", 0}, {"#", 0}, {"#-4", 0}, {"bouton", 0}, {"#x", 0}};
  for (const auto& g : glyphs) EXPECT_EQ(ButtonGlyphNumber(g.glyph), g.number) << g.glyph;
}

TEST(ButtonValues, ChooserCells) {
  const struct {
    int page, x, y, number;
  } cells[] = {
      // "Mini": 40 x 49, 8 a row, 1..39.
      {0, 0, 0, 1}, {0, 319, 0, 8}, {0, 0, 4 * 49, 33}, {0, 6 * 40 + 39, 4 * 49 + 48, 39},
      {0, 7 * 40 + 1, 4 * 49 + 1, 0}, {0, 320, 0, 0}, {0, 0, 245, 0},
      // "Moyen": 50 x 50, 7 a row, 100..138.
      {1, 0, 0, 100}, {1, 349, 0, 106}, {1, 0, 250, 135}, {1, 3 * 50 + 49, 5 * 50 + 49, 138},
      {1, 4 * 50, 5 * 50, 0}, {1, 350, 10, 0},
      // "Textures": 48 x 38, 4 a row, 3000..3023.
      {2, 0, 0, 3000}, {2, 191, 0, 3003}, {2, 0, 5 * 38, 3020}, {2, 191, 6 * 38 - 1, 3023},
      {2, 192, 0, 0}, {2, 0, 6 * 38, 0}, {2, -1, 0, 0},
  };
  for (const auto& c : cells) EXPECT_EQ(GlyphCellNumber(c.page, c.x, c.y), c.number) << c.page << " " << c.x << "," << c.y;
}

namespace {
// What the main window's button routine does with the form.
std::string EditButtonDriver(int kind, const std::string* params, std::function<void(TBTNdlg&)> change) {
  OnModal<TBTNdlg>([change](TBTNdlg& form) {
    if (change) change(form);
    form.Valider->click();
  });
  return RunButtonDialog(nullptr, kind, params);
}
}  // namespace

TEST(ButtonDialog, RoundTripsThroughTheForm) {
  const struct {
    int kind;
    const char* params;
    std::function<void(TBTNdlg&)> change;
    const char* code;
  } cases[] = {
      {kButtonKindCbt, "Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0", nullptr,
       "<<CBT(Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0)>>"},
      {kButtonKindNew, nullptr, nullptr, "<<BTN( |;)>>"},
      {kButtonKindChk, "Case,coche", nullptr, "<<BTN( |;)>>"},
      {kButtonKindBtn, "OK|Exit()", nullptr, "<<BTN(OK|Exit())>>"},
      // The same custom button, built by the author from a new one.
      {kButtonKindNew, nullptr,
       [](TBTNdlg& f) {
         f.cbt->click();
         f.Texte->setText("Aide");
         f.Lar->setValue(80);
         f.W95->setChecked(true);
         f.Hau->setValue(30);
         f.SetFondColour(RGB(255, 255, 255));
         f.position1->setChecked(true);
         f.bordure->setValue(2);
         f.DLL->clear();
         f.NomBitmap->clear();
       },
       "<<CBT(Aide,10080,30,255,255,255,257,258,;|TEBRIX,#0)>>"},
      // A standard button switched to custom keeps its caption and action.
      {kButtonKindBtn, "A|b", [](TBTNdlg& f) { f.cbt->click(); }, "<<CBT(A,50,25,192,192,192,0,258,b|TEBRIX,#0)>>"},
      {kButtonKindCbt, "x,60,25,192,192,192,256,257,;|TEBRIX,#0",
       [](TBTNdlg& f) {
         f.ColorPen->SetPosition(4);
         f.Info_Bulle->setText("bulle");
         f.ombre->setChecked(false);
         f.position3->setChecked(true);
       },
       "<<CBT(x^bulle,60,25,192,192,192,3,1025,;|TEBRIX,#0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string params = c.params != nullptr ? c.params : "";
    EXPECT_EQ(EditButtonDriver(c.kind, c.params != nullptr ? &params : nullptr, c.change), c.code);
  }
  // Enter in the caption validates.
  OnModal<TBTNdlg>([](TBTNdlg& form) {
    form.Texte->setText("Suite");
    QTest::keyClick(form.Texte, Qt::Key_Return);
  });
  EXPECT_EQ(RunButtonDialog(nullptr, kButtonKindNew, nullptr), "<<BTN(Suite|;)>>");
  // Cancelled: nothing.
  OnModal<TBTNdlg>([](TBTNdlg& form) { QTest::keyClick(form.Texte, Qt::Key_Escape); });
  const std::string ok = "OK|a";
  EXPECT_EQ(RunButtonDialog(nullptr, kButtonKindBtn, &ok), "");
  OnModal<TBTNdlg>([](TBTNdlg& form) { form.Annuler->click(); });
  EXPECT_EQ(RunButtonDialog(nullptr, kButtonKindBtn, &ok), "");
}

TEST(ButtonDialog, Handlers) {
  TBTNdlg form(nullptr);
  form.show();
  // Opens on "Bouton déclencheur", page "Standard".
  EXPECT_EQ(form.StyleBouton->currentIndex(), 1);
  EXPECT_EQ(form.Declencheur->currentIndex(), 0);
  EXPECT_FALSE(form.chk->isVisible());
  EXPECT_FALSE(form.bicbt->isVisible());

  // Commas typed become blanks, the caret where it was.
  form.Texte->setFocus();
  QTest::keyClicks(form.Texte, "a,b");
  EXPECT_EQ(form.Texte->text(), "a b");
  EXPECT_EQ(form.Texte->cursorPosition(), 3);
  form.Texte->setCursorPosition(1);
  QTest::keyClicks(form.Texte, ",");
  EXPECT_EQ(form.Texte->text(), "a  b");
  EXPECT_EQ(form.Texte->cursorPosition(), 2);
  form.Info_Bulle->setText("x,y");
  EXPECT_EQ(form.Info_Bulle->text(), "x y");

  // A standard button opens no other inner page.
  form.btn->click();
  form.Declencheur->setCurrentIndex(2);
  EXPECT_EQ(form.Declencheur->currentIndex(), 0);
  form.cbt->click();
  form.Declencheur->setCurrentIndex(2);
  EXPECT_EQ(form.Declencheur->currentIndex(), 2);

  // "Bouton &Custom" clears the glyph; the chooser's number sets it.
  form.NomBitmap->setText("#12");
  form.cbt->click();
  EXPECT_EQ(form.NomBitmap->text(), "#0");
  form.DLL->setText("AUTRE");
  form.chooseGlyph = [] { return 0; };
  form.ChoixBitmap->click();
  EXPECT_EQ(form.DLL->text(), "AUTRE");
  form.chooseGlyph = [] { return 105; };
  form.ChoixBitmap->click();
  EXPECT_EQ(form.DLL->text(), "TEBRIX");
  EXPECT_EQ(form.NomBitmap->text(), "#105");

  form.chooseColour = [](TColor& color) {
    color = RGB(10, 20, 30);
    return true;
  };
  form.Fond->click();
  EXPECT_EQ(form.Values().Background, RGB(10, 20, 30));
  form.chooseColour = [](TColor& color) {
    color = RGB(1, 1, 1);
    return false;
  };
  form.Fond->click();
  EXPECT_EQ(form.Values().Background, RGB(10, 20, 30));

  // "Son": the sound file's name without its folder becomes the tooltip.
  TempDir dir;
  std::ofstream(dir / "bip.wav") << "RIFF";
  OnModal<QFileDialog>([&dir](QFileDialog& dialog) {
    EXPECT_TRUE(dialog.nameFilters().join(";").contains("*.wav"));
    dialog.selectFile(QString::fromStdString(dir / "bip.wav"));
    static_cast<QDialog&>(dialog).accept();
  });
  form.Son->click();
  EXPECT_EQ(form.Info_Bulle->text(), "bip.wav");

  // The macro editor's answer replaces the action.
  form.Macro->setText("Exit()");
  form.editMacro = [](std::string& macro) {
    macro += ";Next()";
    return true;
  };
  form.EditeurMacro->click();
  EXPECT_EQ(form.Macro->text(), "Exit();Next()");
}

TEST(ButtonDialog, Preview) {
  const QSize box(200, 100);
  const auto paint = [&](const TButtonValues& v) {
    QImage image(box, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintButtonPreview(painter, box, v);
    return image;
  };
  TButtonValues standard;
  standard.Caption = "OK";
  const QImage s = paint(standard);
  // (2 + 2) x 7 + 14 = 42 wide, 25 high, centred.
  EXPECT_NE(s.pixelColor(100, 50), QColor(Qt::white));
  EXPECT_EQ(s.pixelColor(100 - 21 - 3, 50), QColor(Qt::white));
  EXPECT_EQ(s.pixelColor(100, 50 - 12 - 3), QColor(Qt::white));

  TButtonValues custom;
  custom.Custom = true;
  custom.Width = 120;
  custom.Height = 40;
  custom.Background = RGB(0, 0, 200);
  custom.Glyph = "#1";
  const QImage withGlyph = paint(custom);
  EXPECT_EQ(withGlyph.pixelColor(100 - 55, 30 + 4), QColor(0, 0, 200));
  custom.Glyph = "#";  // no number: no glyph
  const QImage noGlyph = paint(custom);
  custom.Glyph = "#0";
  EXPECT_EQ(noGlyph, paint(custom));
  EXPECT_NE(withGlyph, noGlyph);
  // A button larger than the box starts at its edge.
  custom.Width = 300;
  EXPECT_EQ(paint(custom).pixelColor(5, 34), QColor(0, 0, 200));
}

TEST(GlyphChooser, PagesCellsAndResult) {
  {
    TDlgBmpDLL chooser(nullptr);
    EXPECT_EQ(chooser.Pages->currentIndex(), 1);  // "Moyen"
    EXPECT_EQ(chooser.Onglets->tabText(0), "Mini");
    EXPECT_EQ(chooser.Sheets[0]->size(), QSize(320, 245));
    EXPECT_EQ(chooser.Sheets[1]->size(), QSize(350, 300));
    EXPECT_EQ(chooser.Sheets[2]->size(), QSize(192, 228));
    // OK without a click: 0.
    OnModal<TDlgBmpDLL>([](TDlgBmpDLL& d) { d.OK->click(); });
    EXPECT_EQ(chooser.Execute(), 0);
  }
  {
    TDlgBmpDLL chooser(nullptr);
    OnModal<TDlgBmpDLL>([](TDlgBmpDLL& d) {
      // Past the last cell of "Mini"'s last row: nothing chosen.
      d.Onglets->setCurrentIndex(0);
      QTest::mouseRelease(d.Sheets[0], Qt::LeftButton, Qt::NoModifier, QPoint(7 * 40 + 5, 4 * 49 + 5));
      EXPECT_EQ(d.Selected(), 0);
      d.Onglets->setCurrentIndex(2);
      EXPECT_EQ(d.Pages->currentIndex(), 2);
      QTest::mouseRelease(d.Sheets[2], Qt::LeftButton, Qt::NoModifier, QPoint(3 * 48 + 5, 5 * 38 + 5));
      EXPECT_EQ(d.Selected(), 3023);
      EXPECT_FALSE(d.Choisie->pixmap().isNull());
      d.OK->click();
    });
    EXPECT_EQ(chooser.Execute(), 3023);
  }
  {
    TDlgBmpDLL chooser(nullptr);
    OnModal<TDlgBmpDLL>([](TDlgBmpDLL& d) {
      QTest::mouseRelease(d.Sheets[1], Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
      EXPECT_EQ(d.Selected(), 100);
      d.Annuler->click();
    });
    EXPECT_EQ(chooser.Execute(), 0);
  }
  // The sheets show the glyphs: the first texture's cell is not the ground.
  const QImage& textures = TGlyphSheet::Picture(2);
  EXPECT_NE(textures.pixelColor(24, 19), QColor(240, 240, 240));
  const QImage& mini = TGlyphSheet::Picture(0);
  EXPECT_NE(mini.pixelColor(20, 24), QColor(240, 240, 240));
  EXPECT_EQ(mini.pixelColor(7 * 40 + 20, 4 * 49 + 24), QColor(240, 240, 240));  // no 40th glyph
}
