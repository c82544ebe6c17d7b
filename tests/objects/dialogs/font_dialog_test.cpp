// The text enrichment form: an old parameter text read into the form and
// written back, the direct font carried through unchanged, the CSS class asked
// of the project for an old run, the layouts, the character grid and the
// keys. The round trips go through a driver that does what the main window's
// font routine does with the form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/modal_dialogs.h"
#include "objects/dialogs/font_dialog.h"
#include "objects/dialogs/font_values.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"

namespace {
// The project's answer to "which class has these declarations".
struct TRecordingCssLinks : TCssToolboxLinks {
  std::vector<std::string> asked;
  TRecordingCssLinks() { SetCssToolboxLinks(this); }
  ~TRecordingCssLinks() override { SetCssToolboxLinks(nullptr); }
  std::string AddCssClass(const TStringList& declarations) override {
    asked.push_back(declarations.Text());
    return declarations.Count() == 0 ? std::string() : "c1";
  }
};

class WithAppIni {
 public:
  explicit WithAppIni(const std::string& text) {
    ini.SetText(text);
    SetAppIni(&ini);
  }
  ~WithAppIni() { SetAppIni(nullptr); }
  TIniFile32 ini{""};
};

// What the main window's font routine does: read the old parameter text,
// ask the project for the class of an old direct font, run the form, build
// the spec and keep it as "Fonte Util.".
std::string EditFontRunDriver(const std::string* params) {
  TFontRunValues values = DecodeFontRunParams(params != nullptr ? *params : std::string());
  if (values.CssClass.empty()) values.CssClass = CssToolboxLinks().AddCssClass(FontCssDeclarations(values));
  TDlgFonteHLP form(nullptr);
  form.Load(values, params != nullptr);
  if (form.exec() != 1) return {};
  const TFontRunValues chosen = form.Values();
  const std::string spec = BuildFontSpec(chosen);
  if (params == nullptr) return spec;
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("CONFIG", "Fonte Util.", spec + ":");
  return spec + ":" + chosen.Text;
}
}  // namespace

TEST(FontRunValues, DecodeAndBuild) {
  WithAppIni app("[STYLES]\r\nTitre=Georgia,14,$0000FF,GU\r\n");
  const struct {
    const char* params;
    TFontRunValues expected;
    const char* spec;
  } cases[] = {
      {"cls.Verdana,12,-,GI:abc", {"abc", "cls", "Verdana", 12, -1, true, true, false, false}, "cls.Verdana,12,-,GI"},
      {"Arial,10,1,-:x", {"x", "", "Arial", 10, 0, false, false, false, false}, "Arial,10,$000000,-"},
      {"-,-,-,-:", {"", "", "", 0, -1, false, false, false, false}, "-,-,-,-"},
      {"Titre:t", {"t", "", "Georgia", 14, 0xFF, true, false, true, false}, "Georgia,14,$0000FF,GU"},
      {"cls.Titre:t", {"t", "cls", "Georgia", 14, 0xFF, true, false, true, false}, "cls.Georgia,14,$0000FF,GU"},
      // A style with no definition reads as every field default.
      {"Inconnu:t", {"t", "", "", 0, -1, false, false, false, false}, "-,-,-,-"},
      // A size that is not a number keeps the spin's value.
      {"Arial,abc,-,S:t", {"t", "", "Arial", 10, -1, false, false, false, true}, "Arial,10,-,S"},
      {"Arial,12pt,$ABCDEF,-:t", {"t", "", "Arial", 12, 0xABCDEF, false, false, false, false}, "Arial,12,$ABCDEF,-"},
      {"cls.-,-,-,-:t", {"t", "cls", "", 0, -1, false, false, false, false}, "cls.-,-,-,-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    const TFontRunValues v = DecodeFontRunParams(c.params);
    EXPECT_EQ(v.Text, c.expected.Text);
    EXPECT_EQ(v.CssClass, c.expected.CssClass);
    EXPECT_EQ(v.FontName, c.expected.FontName);
    EXPECT_EQ(v.Size, c.expected.Size);
    EXPECT_EQ(v.Color, c.expected.Color);
    EXPECT_EQ(v.Bold, c.expected.Bold);
    EXPECT_EQ(v.Italic, c.expected.Italic);
    EXPECT_EQ(v.Underline, c.expected.Underline);
    EXPECT_EQ(v.StrikeOut, c.expected.StrikeOut);
    EXPECT_EQ(BuildFontSpec(v), c.spec);
  }
  // The font field is cut to 32 characters, the class included.
  TFontRunValues longName;
  longName.CssClass = "classe";
  longName.FontName = std::string(40, 'F');
  EXPECT_EQ(BuildFontSpec(longName), "classe." + std::string(25, 'F') + ",10,$000000,-");
}

TEST(FontRunValues, CssDeclarationsOfADirectFont) {
  EXPECT_EQ(FontCssDeclarations(DecodeFontRunParams("Arial,10,1,-:x")).Text(),
            "Font-family=Arial\r\nFont-size=10pt\r\ncolor=#000\r\n");
  EXPECT_EQ(FontCssDeclarations(DecodeFontRunParams("Verdana,-,$563412,GIUS:x")).Text(),
            "Font-family=Verdana\r\nFont-weight=bold\r\nFont-style=italic\r\n"
            "text-decoration=underline line-through\r\ncolor=#123456\r\n");
  EXPECT_EQ(FontCssDeclarations(DecodeFontRunParams("-,-,-,S:x")).Text(), "text-decoration=line-through\r\n");
  EXPECT_EQ(CssShortColour(RGB(0xFF, 0x00, 0xCC)), "#F0C");
  EXPECT_EQ(CssShortColour(RGB(0xFF, 0x01, 0xCC)), "#FF01CC");
}

TEST(FontDialog, RoundTripsThroughTheForm) {
  const struct {
    const char* params;
    std::function<void(TDlgFonteHLP&)> change;
    const char* result;
    std::vector<std::string> asked;  // the declarations the project was asked for
  } cases[] = {
      {"cls.Verdana,12,-,GI:abc", nullptr, "cls.Verdana,12,-,GI:abc", {}},
      {"Arial,10,1,-:x", nullptr, "c1.Arial,10,$000000,-:x",
       {"Font-family=Arial\r\nFont-size=10pt\r\ncolor=#000\r\n"}},
      // A font the system lacks, a size below the spin's range: kept.
      {"cls.PoliceAbsente,4,$0000FF,U:y", nullptr, "cls.PoliceAbsente,4,$0000FF,U:y", {}},
      {"-,-,-,-:z", nullptr, "-,-,-,-:z", {""}},
      {"cls.Verdana,12,-,GI:abc",
       [](TDlgFonteHLP& f) {
         f.cUnder->setChecked(true);
         f.texte->setText("abcd");
         f.css->setCurrentText("autre");
       },
       "autre.Verdana,12,-,GIU:abcd", {}},
      {"cls.Arial,12,-,-:t",
       [](TDlgFonteHLP& f) {
         f.TaiDef->setChecked(false);
         f.ListTaille->setValue(14);
         f.ColDef->setChecked(false);
         f.SetColorValue(RGB(1, 2, 3));
       },
       "cls.Arial,14,$030201,-:t", {}},
      {"cls.Arial,12,$FF,-:t", [](TDlgFonteHLP& f) { f.PolDef->setChecked(true); }, "cls.-,12,$0000FF,-:t", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    WithAppIni app("");
    TRecordingCssLinks links;
    const auto change = c.change;
    OnModal<TDlgFonteHLP>([change](TDlgFonteHLP& form) {
      // The preview is drawn on the way, as when the author looks at it.
      form.Pages->setCurrentIndex(1);
      if (change) change(form);
      form.UpdatePreview();
      form.Valider->click();
    });
    const std::string params = c.params;
    EXPECT_EQ(EditFontRunDriver(&params), c.result);
    EXPECT_EQ(links.asked, c.asked);
    const std::string result = c.result;
    EXPECT_EQ(app.ini.ReadString("CONFIG", "Fonte Util.", ""), result.substr(0, result.find(':') + 1));
  }
}

TEST(FontDialog, CancelWritesNothing) {
  for (const int key : {int(Qt::Key_Escape), 0}) {
    WithAppIni app("[CONFIG]\r\nFonte Util.=Arial,10,1,-:\r\n");
    const std::string before = app.ini.GetText();
    TRecordingCssLinks links;
    OnModal<TDlgFonteHLP>([key](TDlgFonteHLP& form) {
      form.cGras->setChecked(true);
      if (key != 0)
        QTest::keyClick(form.texte, Qt::Key(key));
      else
        form.Bar.close->click();
    });
    const std::string params = "cls.Arial,10,-,-:x";
    EXPECT_EQ(EditFontRunDriver(&params), "");
    EXPECT_EQ(app.ini.GetText(), before);
  }
}

TEST(FontDialog, EnterInTheTextValidates) {
  WithAppIni app("");
  TRecordingCssLinks links;
  OnModal<TDlgFonteHLP>([](TDlgFonteHLP& form) { QTest::keyClick(form.texte, Qt::Key_Return); });
  const std::string params = "cls.Arial,10,-,-:x";
  EXPECT_EQ(EditFontRunDriver(&params), "cls.Arial,10,-,-:x");
}

TEST(FontDialog, Layouts) {
  {
    // Without parameter text: a font choice only.
    TDlgFonteHLP form(nullptr);
    form.Load(DecodeFontRunParams("Arial,10,1,-:"), false);
    form.show();
    EXPECT_EQ(form.Bar.caption->text(), QString::fromUtf8("Sélection d'une fonte"));
    EXPECT_FALSE(form.ptexte->isVisible());
    EXPECT_FALSE(form.pFonte->isVisible());
  }
  {
    TDlgFonteHLP withText(nullptr);
    withText.Load(DecodeFontRunParams("Arial,10,1,-:du texte"));
    withText.show();
    TDlgFonteHLP empty(nullptr);
    empty.Load(DecodeFontRunParams("Arial,10,1,-:"));
    empty.show();
    EXPECT_EQ(withText.Bar.caption->text(), QString::fromUtf8(" Enrichissement de texte"));
    EXPECT_TRUE(withText.texte->isVisible());
    EXPECT_FALSE(withText.pFonte->isVisible());
    EXPECT_FALSE(empty.ptexte->isVisible());
    EXPECT_LT(empty.height(), withText.height());
    EXPECT_EQ(withText.width(), 390);

    // The character grid: 8 x 28 cells from 32 to 255, the form 546 wide.
    withText.BtnCaractere->click();
    EXPECT_TRUE(withText.Caracteres->isVisible());
    EXPECT_EQ(withText.width(), 546);
    EXPECT_EQ(withText.Caracteres->rowCount(), 28);
    EXPECT_EQ(withText.Caracteres->columnCount(), 8);
    EXPECT_EQ(QStringToAnsi(withText.Caracteres->item(27, 7)->text()), "\xFF");
    withText.texte->setCursorPosition(2);
    Q_EMIT withText.Caracteres->cellClicked(4, 1);  // 32 + 8 x 4 + 1 = "A"
    EXPECT_EQ(withText.texte->text(), "duA texte");
    withText.BtnCaractere->click();
    EXPECT_FALSE(withText.Caracteres->isVisible());
    EXPECT_EQ(withText.width(), 390);
  }
}

TEST(FontDialog, PreviewFieldAndStyleButtons) {
  TDlgFonteHLP form(nullptr);
  form.Load(DecodeFontRunParams("Arial,12,$0000FF,G:"));
  form.show();
  form.Pages->setCurrentIndex(1);
  EXPECT_EQ(form.Apercu->text(), " aZeRtY");
  EXPECT_EQ(form.Apercu->font().pointSize(), 12);
  EXPECT_TRUE(form.Apercu->font().bold());
  EXPECT_EQ(form.Apercu->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  form.TaiDef->setChecked(true);
  form.UpdatePreview();
  EXPECT_EQ(form.Apercu->font().pointSize(), 10);
  EXPECT_EQ(form.Values().Size, 0);

  form.chooseField = [](std::string& markup) {
    markup = "[#DATE]";
    return true;
  };
  form.texte->setText("ab");
  form.texte->setCursorPosition(1);
  form.BtnChamp->click();
  EXPECT_EQ(form.texte->text(), "a[#DATE]b");

  std::vector<std::string> edited;
  form.editRule = [&edited](const std::string& selector) {
    edited.push_back(selector);
    return false;
  };
  form.css->setCurrentText("");
  form.EditerStyle->click();
  form.css->setCurrentText("note");
  form.EditerStyle->click();
  EXPECT_EQ(edited, std::vector<std::string>{".note"});
  // Without the main window the editor is not on its first view.
  EXPECT_FALSE(form.NouveauStyle->isEnabled());

  const struct {
    const char* name;
    const char* selector;
  } selectors[] = {{"note", ".note"}, {".note", ".note"}, {"#zone", "#zone"}, {"BODY", "BODY"}, {"", ""}};
  for (const auto& s : selectors) EXPECT_EQ(ClassRuleSelector(s.name), s.selector);
}
