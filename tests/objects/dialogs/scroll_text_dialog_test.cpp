// The special text form: codes read into the form and written back through
// EditSpecialText, its handlers, and what it refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>

#include "common/modal_dialogs.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/scroll_text_dialog.h"
#include "services/text/qtext.h"
#include "topic/markup/screen_metrics.h"
#include "topic/markup/topic_context.h"

namespace {

// Reports an 800-pixel-wide screen, so a code whose width equals the screen width can be checked
// against it below.
class TWideScreen : public TScreenMetrics {
 public:
  int ScreenWidth() override { return 800; }
};

// Opens the form through EditSpecialText on `params`, lets `fill` act on it,
// then presses "&Valider".
std::string Edit(const std::string& params, std::function<void(TDlgScrol&)> fill = {}) {
  // The handler is registered before EditSpecialText opens the form: it acts on the open form,
  // then validates it, so the call returns the written code rather than waiting for a user.
  OnModal<TDlgScrol>([fill](TDlgScrol& form) {
    if (fill) fill(form);
    form.Valider->click();
  });
  // No parent widget; the result is the full <<SCR(...)>> markup, or an empty string when the form
  // is cancelled, as the last test shows.
  return EditSpecialText(nullptr, params);
}

// Every field of each code, trailing comma and link field included, must come back byte for byte
// inside <<SCR( )>> after the form is validated unchanged.
TEST(SpecialTextForm, CodesGoThroughTheFormUnchanged) {
  TWideScreen screen;
  // The metrics are process-wide; they are reset at the end so later tests do not inherit the
  // 800-pixel screen.
  SetScreenMetrics(&screen);
  const char* const codes[] = {
      "100,Texte,Arial,8,0,1,0,255,255,255,0,16,9,",
      "120x40,Un\xA7 deux~trois,Arial,33292,257,$102030:2,309,1,2,3,4,216,58,JumpId(`a`,`b`)",
      "100,D\xE9" "file,Arial,12,0,1013,1,0,0,0",
      "0x30,a,Arial,8,256,1,2,255,255,255,6,-1,-1,",
      "300,b,Arial,10,0,2005,3,9,9,9,2,-2,-2,",
  };
  for (const char* params : codes) {
    SCOPED_TRACE(params);
    EXPECT_EQ(Edit(params), "<<SCR(" + std::string(params) + ")>>");
  }
  // The width of the screen is shown and written as 0.
  EXPECT_EQ(Edit("800,a,Arial,8,0,1,0,255,255,255,0,16,9,"), "<<SCR(0,a,Arial,8,0,1,0,255,255,255,0,16,9,)>>");
  // Leaving the pointer set would leave later tests with a metrics object that no longer exists
  // once this test returns.
  SetScreenMetrics(nullptr);
}

TEST(SpecialTextForm, FieldsFilledByTheAuthor) {
  // An empty code is passed, so the form is reset with default values before each field is set as
  // an author would.
  const std::string code = Edit("", [](TDlgScrol& form) {
    form.Load(TSpecialTextValues());
    form.Largeur->setValue(200);
    form.Hauteur->setValue(60);
    form.Texte->setPlainText(QString::fromUtf8("Bonjour, vous\nSuite"));
    form.Taille->setCurrentText(QStringLiteral("12"));
    form.DecNegatif->setChecked(true);
    form.Decalage->setValue(3);
    form.Gras->setChecked(true);
    form.Droite->setChecked(true);
    form.Ombre->setChecked(true);
    form.ColorPen->SetPosition(13);
    form.Degrade->setChecked(true);
    form.BordHaut->setChecked(false);
    form.BordBas->setChecked(false);
    form.BordGauche->setChecked(false);
    form.CouleurDB->setCurrentIndex(7);  // palette index 8
    form.Epaisseur->setValue(4);
    form.Lien->setText(QStringLiteral("JumpId(`x`)"));
  });
  // In the written text, the comma inside "Bonjour, vous" is replaced by another byte so it cannot
  // split the fields, and the line break becomes "~".
  EXPECT_EQ(code, "<<SCR(200x60,Bonjour\xA7 vous~Suite,Arial,33292,256,1013,259,255,255,255,4,216,58,JumpId(`x`))>>");
}

TEST(SpecialTextForm, ScrollingDisablesWhatAFixedTextAloneHas) {
  TDlgScrol form(nullptr);
  form.Droite->setChecked(true);
  form.Decalage->setValue(10);
  form.Hauteur->setValue(30);
  // Turning scrolling on forces left alignment, zeroes and disables the height and offset, and
  // disables the "Autre" button and the link; turning it off enables alignment and height again.
  form.Deroulant->setChecked(true);
  EXPECT_TRUE(form.Gauche->isChecked());
  EXPECT_FALSE(form.Centre->isEnabled());
  EXPECT_FALSE(form.Droite->isEnabled());
  EXPECT_FALSE(form.Hauteur->isEnabled());
  EXPECT_EQ(form.Hauteur->value(), 0);
  EXPECT_EQ(form.Decalage->value(), 0);
  EXPECT_FALSE(form.Autre->isEnabled());
  EXPECT_FALSE(form.Lien->isEnabled());
  form.Deroulant->setChecked(false);
  EXPECT_TRUE(form.Droite->isEnabled());
  EXPECT_TRUE(form.Hauteur->isEnabled());
  // Only the standard frame has its colour panel.
  form.CadrePlein->setChecked(true);
  EXPECT_TRUE(form.PanelCadre->isHidden());
  form.CadreStandard->setChecked(true);
  EXPECT_FALSE(form.PanelCadre->isHidden());
}

TEST(SpecialTextForm, ButtonsFillTheForm) {
  TDlgScrol form(nullptr);
  form.Load(TSpecialTextValues());
  // These callbacks stand in for the colour, field, macro and bitmap pickers, so each button click
  // completes without user input.
  form.chooseColour = [](TColor& color) {
    color = 0x336699;
    return true;
  };
  form.chooseField = [](std::string& markup) {
    markup = "<<FLD(date)>>";
    return true;
  };
  form.editMacro = [](std::string& macro) {
    macro += ";Next()";
    return true;
  };
  form.addBitmap = [](std::string& name) {
    name = "fond.bmp";
    return true;
  };
  form.Lien->setText(QStringLiteral("Prev()"));
  // The macro editor receives the current link text and its edited result replaces it: "Prev()"
  // becomes "Prev();Next()".
  form.MacroCommandes->click();
  EXPECT_EQ(form.Lien->text(), QStringLiteral("Prev();Next()"));
  form.Champ->click();
  EXPECT_EQ(form.Texte->toPlainText(), QStringLiteral("<<FLD(date)>>"));
  form.Texte->clear();
  form.Caracteres->click();
  EXPECT_FALSE(form.GrilleCar->isHidden());
  EXPECT_GE(form.width(), 576);
  // The grid starts at character 32 with eight cells per row: 0xE9 - 32 = 201 gives row 25, column
  // 1.
  QTest::mouseClick(form.GrilleCar->viewport(), Qt::LeftButton, {},
                    form.GrilleCar->visualRect(form.GrilleCar->model()->index((0xE9 - 32) / 8, (0xE9 - 32) % 8)).center());
  EXPECT_EQ(form.Texte->toPlainText(), QString::fromUtf8("é"));
  form.Caracteres->click();
  EXPECT_TRUE(form.GrilleCar->isHidden());
  form.Autre->click();
  form.Fond->click();
  form.AjoutBmp->click();
  EXPECT_EQ(form.ListeBmp->currentText(), QStringLiteral("fond.bmp"));
  std::string error;
  // The bitmap follows the text after "<" in upper case, and the chosen colour 0x336699 appears
  // twice: as $336699:0, and split low byte first as 153,102,51.
  EXPECT_EQ(form.Code(error), "<<SCR(100,\xE9<FOND.BMP,Arial,8,0,$336699:0,0,153,102,51,0,16,9,Prev();Next())>>");
  EXPECT_EQ(error, "");
  const QImage preview = form.PreviewImage();
  // The preview is as wide as the width field, 100 here.
  EXPECT_EQ(preview.width(), 100);
  EXPECT_GT(preview.height(), 0);
}

TEST(SpecialTextForm, AMissingBitmapShowsEmpty) {
  TDlgScrol form(nullptr);
  // ABSENT.BMP is not in the list, so the list shows its empty entry instead of the name.
  form.Load(ReadSpecialTextParams("100,a<ABSENT.BMP,Arial,8", 1024, DefaultTopicContext()));
  EXPECT_EQ(form.ListeBmp->currentText(), QStringLiteral("( vide )"));
}

TEST(SpecialTextForm, AWrongSizeKeepsTheFormOpen) {
  TDlgScrol form(nullptr);
  // "12,5" is not accepted as a size, so Code returns an empty string and fills the error.
  form.Taille->setCurrentText(QStringLiteral("12,5"));
  std::string error;
  EXPECT_EQ(form.Code(error), "");
  EXPECT_FALSE(error.empty());
  bool told = false;
  // Catches the message box that validation opens on the bad size; rejecting it closes only that
  // box.
  OnModal<QDialog>([&told](QDialog& box) {
    told = true;
    box.reject();
  });
  form.show();
  form.Valider->click();
  EXPECT_TRUE(told);
  EXPECT_TRUE(form.isVisible()) << "the form stays open";
  // With the same bad size, the preview is a null image, and the error pointer is passed to
  // receive the reason.
  EXPECT_TRUE(form.PreviewImage(&error).isNull());
  // Cancelled: an empty text.
  OnModal<TDlgScrol>([](TDlgScrol& f) { f.Annuler->click(); });
  EXPECT_EQ(EditSpecialText(nullptr, "100,a,Arial,8"), "");
}

}  // namespace

namespace {

TEST(SpecialTextForm, PagesAreDrawn) {
  TDlgScrol form(nullptr);
  form.Load(ReadSpecialTextParams("220x50,Bienvenue~dans l'aide,Arial,14,256,1013,2,255,255,200,2,16,9,", 1024,
                                  DefaultTopicContext()));
  form.show();
  // Pictures are saved only when this variable is set; otherwise the test only checks that every
  // page grabs to a non-null image.
  const char* shots = std::getenv("VARNEL_SHOT_DIR");
  const QString dir = shots != nullptr ? QString::fromLocal8Bit(shots) : QString();
  for (int page = 0; page < form.Notebook->count(); ++page) {
    form.Notebook->setCurrentIndex(page);
    const QImage shot = form.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty()) shot.save(dir + QStringLiteral("/scroll_text_%1.png").arg(page));
  }
  form.Caracteres->click();
  if (!dir.isEmpty()) form.grab().save(dir + QStringLiteral("/scroll_text_characters.png"));
}

}  // namespace
