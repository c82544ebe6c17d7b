// The colour picker: its colour arithmetic, the web colours read from the
// picture, the channel boxes, the personal slots, and what the shared colour
// routines leave in the application INI when the author confirms or cancels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "objects/dialogs/colour_dialog.h"
#include "objects/dialogs/colour_values.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/windows/window_routines.h"

namespace {
// Reads the file in binary, so the CR LF line ends are compared byte for byte. The settings tests
// use it to show that a cancelled picker leaves the INI exactly as written.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An application INI on disk, installed for one test.
class WithIniFile {
 public:
  // The member order matters here: dir is declared before path, so the temporary folder exists
  // before path is built from it. The text is written in binary, which keeps kSettings' CR LF as
  // given. Only then is the file opened and installed as the application INI.
  explicit WithIniFile(const std::string& text) : path(dir / "varnel.ini") {
    std::ofstream(path, std::ios::binary) << text;
    ini = std::make_unique<TIniFile32>(path);
    SetAppIni(ini.get());
  }
  // The body runs before the members are destroyed (ini, then path, then dir), so the application
  // INI is uninstalled before the TIniFile32 it points to is deleted.
  ~WithIniFile() { SetAppIni(nullptr); }
  TempDir dir;
  std::string path;
  std::unique_ptr<TIniFile32> ini;
};

// Sends only a release, with no press first. The default point (3, 3) lands inside even a small
// swatch.
void Release(QWidget* widget, Qt::MouseButton button, QPoint at = QPoint(3, 3)) {
  QTest::mouseRelease(widget, button, Qt::NoModifier, at);
}

// Slot B is unreadable on purpose: the tests check that "zz" survives both a cancel and a confirm.
// lastcolor=255 is the colour the picker shows as the previous one.
const char kSettings[] =
    "[CONFIG]\r\nlastcolor=255\r\ndecimalcolor=1\r\n"
    "[Couleurs personnelles]\r\nColorA=FF0000\r\nColorB=zz\r\nColorC=00FF00\r\n";
}  // namespace

// Example for the first variant row: intensity 0 and index 0 add 2 x 0 + 64 = 64, so 100 becomes
// 164. In the darker row, intensity 10 with index 0 subtracts 84, so 100 becomes 16. With RGB(200,
// 10, 100), intensity 64 and index 2 shift by 224: lighter gives 255, 234, 255 (clamped), and
// darker floors every channel to 0.
TEST(ColourValues, Arithmetic) {
  // The variants: 2 x intensity + 64, + 32, + 96 on each channel, kept in 0..255.
  const struct {
    TColor color;
    int intensity, index;
    bool lighter;
    TColor expected;
  } variants[] = {
      {RGB(100, 100, 100), 0, 0, true, RGB(164, 164, 164)},  {RGB(100, 100, 100), 0, 1, true, RGB(132, 132, 132)},
      {RGB(100, 100, 100), 0, 2, true, RGB(196, 196, 196)},  {RGB(100, 100, 100), 10, 0, false, RGB(16, 16, 16)},
      {RGB(200, 10, 100), 64, 2, true, RGB(255, 234, 255)},  {RGB(200, 10, 100), 64, 2, false, RGB(0, 0, 0)},
      {RGB(250, 0, 128), 0, 1, true, RGB(255, 32, 160)},
  };
  for (const auto& v : variants)
    EXPECT_EQ(ColourVariant(v.color, v.intensity, v.index, v.lighter), v.expected) << v.color << " " << v.index;

  // The hexadecimal hint is #RRGGBB. The decimal hint is the TColor integer itself, where red is
  // the low byte, so it reads 0xEFAB12.
  EXPECT_EQ(ColourHint(RGB(0x12, 0xAB, 0xEF), false), "#12ABEF");
  EXPECT_EQ(ColourHint(RGB(0x12, 0xAB, 0xEF), true), std::to_string(0xEFAB12));
  EXPECT_EQ(ChannelText(255, false), "FF");
  EXPECT_EQ(ChannelText(7, false), "07");
  EXPECT_EQ(ChannelText(7, true), "7");

  // Decimal text above 255 is clamped to 255. Empty or unreadable text reads 0, in either base.
  const struct {
    const char* text;
    bool decimal;
    int expected;
  } channels[] = {{"300", true, 255}, {"255", true, 255}, {"12", true, 12}, {"", true, 0},   {"ab", true, 0},
                  {"FF", false, 255}, {"1f", false, 31},  {"G", false, 0},  {"999", true, 255}};
  for (const auto& c : channels) EXPECT_EQ(ReadChannel(c.text, c.decimal), c.expected) << c.text;

  // A slot's text is the TColor integer in hexadecimal, so "FF" is pure red and "FF0000" is blue.
  // More than six digits, a sign or a "$" makes the slot unreadable.
  const struct {
    const char* value;
    std::optional<TColor> expected;
  } personal[] = {{"FF0000", 0xFF0000}, {"0a0B0c", 0x0A0B0C}, {"FF", 0xFF},         {"", std::nullopt},
                  {"zz", std::nullopt}, {"12345678", std::nullopt}, {"$FF", std::nullopt}, {"-1", std::nullopt}};
  for (const auto& p : personal) EXPECT_EQ(ReadPersonalColour(p.value), p.expected) << p.value;
  // RGB(1, 2, 0xAB) is 0xAB0201: the text is written high byte first, giving "AB0201".
  EXPECT_EQ(PersonalColourText(RGB(1, 2, 0xAB)), "AB0201");
  // The slots run from ColorA to ColorP, sixteen in all, so ColorP is index 15 and ColorQ names
  // none.
  EXPECT_EQ(PersonalSlotOf("ColorP"), 15);
  EXPECT_EQ(PersonalSlotOf("ColorQ"), -1);
  EXPECT_EQ(PersonalSlotName(0), "ColorA");
}

// Six levels per channel (0, 51, ..., 255) give 6 x 6 x 6 = 216 distinct colours, which is what
// the set's size checks.
TEST(ColourPicker, WebColoursAreReadAtTheCellCentreAndFollowThePointer) {
  TkaskColor picker(nullptr);
  picker.show();
  std::set<TColor> seen;
  for (int row = 0; row < kWebRows; ++row)
    for (int column = 0; column < kWebColumns; ++column) {
      const TColor c = picker.WebColour(column, row);
      EXPECT_EQ(c, WebColourAt(column, row));
      for (const int channel : {GetRValue(c), GetGValue(c), GetBValue(c)}) EXPECT_EQ(channel % 51, 0);
      seen.insert(c);
    }
  EXPECT_EQ(seen.size(), 216u);

  // Hovering over the cell (3, 2) shows the marker 2 pixels outside its corner.
  QMouseEvent move(QEvent::MouseMove, QPointF(3 * kWebCell + 4, 2 * kWebCell + 6), QPointF(), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  // The move event is sent directly to the web picture, so no real pointer is needed.
  QApplication::sendEvent(picker.Web, &move);
  EXPECT_TRUE(picker.Marqueur->isVisible());
  // The marker sits in the picture's parent, so its position is the picture's own position plus
  // the cell corner, less 2 pixels.
  EXPECT_EQ(picker.Marqueur->pos(), picker.Web->pos() + QPoint(3 * kWebCell - 2, 2 * kWebCell - 2));
  EXPECT_EQ(picker.Marqueur->Colour(), WebColourAt(3, 2));
  // The picker starts in decimal display, so the marker's hint is the integer.
  EXPECT_EQ(picker.Marqueur->toolTip().toStdString(), std::to_string(WebColourAt(3, 2)));

  // A left release on a cell takes that cell's colour as the current one.
  Release(picker.Web, Qt::LeftButton, QPoint(3 * kWebCell + 4, 2 * kWebCell + 6));
  EXPECT_EQ(picker.GetColor(), WebColourAt(3, 2));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(picker.Web, &leave);
  EXPECT_FALSE(picker.Marqueur->isVisible());
}

TEST(ColourPicker, ChannelBoxesHintsAndVariants) {
  TkaskColor picker(nullptr);
  picker.show();
  // 0x12 is 18 and 0xAB is 171 in the decimal boxes.
  picker.SetColor(RGB(0x12, 0x34, 0xAB));
  EXPECT_EQ(picker.Rouge->text(), "18");
  EXPECT_EQ(picker.Bleu->text(), "171");
  EXPECT_EQ(picker.Couleur->toolTip().toStdString(), std::to_string(RGB(0x12, 0x34, 0xAB)));

  // Hexadecimal display: the boxes are converted, every hint is #RRGGBB.
  picker.Decimal->click();
  EXPECT_FALSE(picker.GetDecimal());
  EXPECT_EQ(picker.Rouge->text(), "12");
  EXPECT_EQ(picker.Vert->text(), "34");
  EXPECT_EQ(picker.Bleu->text(), "AB");
  EXPECT_EQ(picker.Couleur->toolTip(), "#1234AB");
  EXPECT_EQ(picker.Presets[0]->toolTip(), "#73C6EF");
  picker.Decimal->click();
  EXPECT_EQ(picker.Bleu->text(), "171");

  // A value typed above 255 shows 255; the colour follows the boxes.
  picker.Vert->setFocus();
  picker.Vert->selectAll();
  // selectAll comes first so that "300" replaces the old text instead of adding to it; the box
  // then clamps it.
  QTest::keyClicks(picker.Vert, "300");
  EXPECT_EQ(picker.Vert->text(), "255");
  EXPECT_EQ(picker.GetColor(), RGB(0x12, 255, 0xAB));

  // Enter in a box moves to the next one and keeps the picker open.
  QTest::keyClick(picker.Vert, Qt::Key_Return);
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(picker.focusWidget(), picker.Bleu);
  QTest::keyClick(picker.Bleu, Qt::Key_Return);
  EXPECT_EQ(picker.focusWidget(), picker.Rouge);

  // With intensity 10, the lighter index 0 adds 84 (100 becomes 184) and index 1 adds 52 (152).
  // The darker index 2 subtracts 116, which floors at 0.
  picker.SetColor(RGB(100, 100, 100));
  picker.Intensite->setValue(10);
  EXPECT_EQ(picker.Clair[0]->Colour(), RGB(184, 184, 184));
  EXPECT_EQ(picker.Fonce[2]->Colour(), RGB(0, 0, 0));
  Release(picker.Clair[1], Qt::LeftButton);
  EXPECT_EQ(picker.GetColor(), RGB(152, 152, 152));
  // Preset 13 is white.
  Release(picker.Presets[13], Qt::LeftButton);
  EXPECT_EQ(picker.GetColor(), RGB(255, 255, 255));
}

TEST(ColourPicker, PersonalSlots) {
  TkaskColor picker(nullptr);
  picker.show();
  TStringList loaded;
  loaded.SetText("ColorA=FF0000\r\nColorB=zz\r\nColorC=\r\nColorD=0000FF\r\nAutre=123456\r\n");
  // Slots follow their names A to P. ColorA's 0xFF0000 is blue and ColorD's 0x0000FF is red. The
  // line "Autre" names no slot and is ignored, and the first slot starts selected.
  picker.LoadCustomColors(loaded);
  EXPECT_EQ(picker.Perso[0]->Colour(), RGB(0, 0, 255));
  EXPECT_EQ(picker.Perso[1]->Colour(), 0);  // not hexadecimal: black
  EXPECT_EQ(picker.Perso[2]->Colour(), 0);
  EXPECT_EQ(picker.Perso[3]->Colour(), RGB(255, 0, 0));
  EXPECT_EQ(picker.SelectedSlot(), 0);
  EXPECT_TRUE(picker.Perso[0]->Outlined());

  // A right release only selects the slot; a left one also takes its colour.
  picker.SetColor(RGB(1, 2, 3));
  Release(picker.Perso[3], Qt::RightButton);
  EXPECT_EQ(picker.SelectedSlot(), 3);
  EXPECT_FALSE(picker.Perso[0]->Outlined());
  EXPECT_EQ(picker.GetColor(), RGB(1, 2, 3));
  picker.Preferee->click();
  EXPECT_EQ(picker.Perso[3]->Colour(), RGB(1, 2, 3));
  // The outline is the colour less 64 on each channel, floored. RGB(1, 2, 3) gives black, while
  // RGB(200, 100, 90) further down gives RGB(136, 36, 26).
  EXPECT_EQ(picker.Perso[3]->OutlineColour(), 0);  // 64 darker, floored
  // RGB(1, 2, 3) is the integer 0x030201, hence "030201" under the slot's own name, ColorD.
  EXPECT_EQ(picker.CustomColors.Values("ColorD"), "030201");
  EXPECT_EQ(picker.CustomColors.Values("ColorB"), "zz");  // untouched

  Release(picker.Perso[0], Qt::LeftButton);
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 255));
  // The black slot of the presets behaves as a slot but is not kept.
  picker.SetColor(RGB(200, 100, 90));
  Release(picker.Noir, Qt::RightButton);
  picker.Preferee->click();
  EXPECT_EQ(picker.Noir->Colour(), RGB(200, 100, 90));
  EXPECT_EQ(picker.Noir->OutlineColour(), RGB(136, 36, 26));
  // The count is unchanged: the black preset writes no line of its own.
  EXPECT_EQ(picker.CustomColors.Count(), loaded.Count());
}

TEST(ColourPicker, EnterValidatesAndEscapeCancels) {
  {
    TkaskColor picker(nullptr);
    OnModal<TkaskColor>([](TkaskColor& p) {
      p.Preferee->setFocus();
      // Return validates even while the focus is on a push button.
      QTest::keyClick(&p, Qt::Key_Return);
    });
    EXPECT_TRUE(picker.Execute());
  }
  {
    TkaskColor picker(nullptr);
    OnModal<TkaskColor>([](TkaskColor& p) { QTest::keyClick(&p, Qt::Key_Escape); });
    EXPECT_FALSE(picker.Execute());
  }
  {
    TkaskColor picker(nullptr);
    OnModal<TkaskColor>([](TkaskColor& p) { p.Bar.close->click(); });
    EXPECT_FALSE(picker.Execute());
  }
}

// Every change inside the picker here (preferred slot, display base, a colour from the platform's
// dialog) stays in memory. done(2) is not a confirmation, so ChooseColor returns false and both
// the colour and the file are left as they were.
TEST(ChooseColorSettings, CancelAfterPreferredAndANewCustomColourLeavesTheFileAsItWas) {
  WithIniFile app(kSettings);
  const std::string before = FileBytes(app.path);
  OnModal<TkaskColor>([](TkaskColor& picker) {
    picker.SetColor(RGB(10, 20, 30));
    picker.Preferee->click();
    picker.Decimal->click();
    // "Autres couleurs...": a new custom colour in the platform's dialog.
    OnModal<QColorDialog>([](QColorDialog& dialog) {
      QColorDialog::setCustomColor(5, QColor(1, 2, 3));
      dialog.setCurrentColor(QColor(40, 50, 60));
      dialog.accept();
    });
    picker.Autres->click();
    EXPECT_EQ(picker.GetColor(), RGB(40, 50, 60));
    // The platform's custom slot 5 maps to ColorF, and QColor(1, 2, 3) is written as "030201".
    EXPECT_EQ(picker.CustomColors.Values("ColorF"), "030201");
    picker.done(2);
  });
  TColor color = RGB(1, 1, 1);
  EXPECT_FALSE(ChooseColor(color));
  EXPECT_EQ(color, RGB(1, 1, 1));
  EXPECT_EQ(FileBytes(app.path), before);
}

TEST(ChooseColorSettings, ValidatingWritesEverySettingAndKeepsAnUnreadableSlot) {
  WithIniFile app(kSettings);
  OnModal<TkaskColor>([](TkaskColor& picker) {
    EXPECT_EQ(picker.Precedente->Colour(), 255);
    EXPECT_EQ(picker.Perso[1]->Colour(), 0);
    // A right release selects slot 4 (ColorE) without taking its colour, so Preferee stores the
    // new colour there.
    Release(picker.Perso[4], Qt::RightButton);
    picker.SetColor(RGB(0xAA, 0xBB, 0xCC));
    picker.Preferee->click();
    picker.Decimal->click();
    picker.Valider->click();
  });
  TColor color = 0;
  ASSERT_TRUE(ChooseColor(color));
  EXPECT_EQ(color, RGB(0xAA, 0xBB, 0xCC));
  TIniFile32 written(app.path);
  // lastcolor holds the TColor as an integer, and decimalcolor follows the toggle made before
  // validating.
  EXPECT_EQ(written.ReadInteger("CONFIG", "lastcolor", -1), RGB(0xAA, 0xBB, 0xCC));
  EXPECT_FALSE(written.ReadBool("CONFIG", "decimalcolor", true));
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorA", ""), "FF0000");
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorB", ""), "zz");
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorE", ""), "CCBBAA");
  EXPECT_TRUE(app.ini->AutoSave);
}

TEST(StandardColourDialog, SharesThePersonalColours) {
  WithIniFile app(kSettings);
  const std::string before = FileBytes(app.path);
  // The platform's first custom colour is saved before the dialog runs, to check that a cancel
  // restores it.
  const QColor outside = QColorDialog::customColor(0);
  // Cancelled: nothing written, the platform's colours put back.
  OnModal<QColorDialog>([](QColorDialog& dialog) {
    // While the dialog is open, the platform's slot 0 shows ColorA, the blue 0xFF0000.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0, 0, 255));
    QColorDialog::setCustomColor(2, QColor(9, 9, 9));
    dialog.reject();
  });
  TColor color = RGB(5, 5, 5);
  EXPECT_FALSE(ChooseStandardColor(nullptr, color, app.ini.get()));
  EXPECT_EQ(color, RGB(5, 5, 5));
  EXPECT_EQ(FileBytes(app.path), before);
  EXPECT_EQ(QColorDialog::customColor(0), outside);

  // Confirmed: the changed slot is written, the unreadable one kept.
  OnModal<QColorDialog>([](QColorDialog& dialog) {
    QColorDialog::setCustomColor(2, QColor(9, 8, 7));
    dialog.setCurrentColor(QColor(90, 80, 70));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseStandardColor(nullptr, color, app.ini.get()));
  EXPECT_EQ(color, RGB(90, 80, 70));
  TIniFile32 written(app.path);
  // The platform's slot 2 is ColorC. QColor(9, 8, 7) is RGB(9, 8, 7), written "070809". The
  // standard dialog leaves lastcolor untouched.
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorC", ""), "070809");
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorB", ""), "zz");
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorA", ""), "FF0000");
  EXPECT_EQ(written.ReadString("CONFIG", "lastcolor", ""), "255");
}
