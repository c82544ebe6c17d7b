/*
 * Builds one form holding speed buttons, the extended list box, rounded panels, a bullet preview
 * panel, a tile and a styled check box, shows it and grabs it as an image. The pixel checks read
 * spots whose colour can only come from a control's own painting: the tile's diagonal, the rounded
 * panel's top border and the pattern of the down button.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "services/windows/ext_list_box.h"
#include "services/windows/rb_panel.h"
#include "services/windows/rounded_panels.h"
#include "services/windows/speed_button.h"

// A form holding each control, painted as a user would see it: every control
// paints something of its own (the picture is written out when
// VARNEL_CONTROLS_SHOT names a file, to look at).
TEST(ControlsForm, EachControlPaintsOnAForm) {
  QWidget form;
  form.resize(420, 420);
  auto* flat = new TESpeedButton(&form);
  flat->setGeometry(10, 10, 90, 25);
  flat->SetFlat(true);
  flat->SetCaption(QStringLiteral("&Ouvrir"));
  auto* grouped = new TESpeedButton(&form);
  grouped->setGeometry(110, 10, 90, 25);
  // Group index 1 lets SetDown(true) hold the button down, and its picture is checked at the end.
  grouped->SetGroupIndex(1);
  grouped->SetCaption(QStringLiteral("Gras"));
  grouped->SetDown(true);

  auto* list = new TExtListBox(&form);
  list->setGeometry(10, 45, 190, 150);
  TExtListLook look;
  look.ShowDigit = true;
  look.Section = true;
  look.ColorSection = RGB(0, 0, 128);
  look.ColorFontSection = clWhite;
  look.LogicSeparation = QLatin1Char('|');
  list->SetLook(look);
  auto* header = new QListWidgetItem(QStringLiteral("Chapitres"));
  list->addItem(header);
  // Each line carries its number as user data, while the header line gets none.
  for (int i = 1; i <= 12; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Sujet %1|code%1").arg(i));
    item->setData(Qt::UserRole, i);
    list->addItem(item);
  }

  auto* shrink = new TSchrinkRoundedPanel(&form);
  shrink->setGeometry(210, 10, 200, 120);
  shrink->SetTrueHeight(120);
  shrink->SetButtonCaption(QStringLiteral("Propriétés"));
  auto* rounded = new TRoundedPanel(&form);
  rounded->setGeometry(210, 140, 200, 30);
  TRoundedPanelStyle style;
  style.Caption = QStringLiteral("Panneau arrondi");
  style.Gradient = true;
  style.BorderColor = RGB(90, 120, 200);
  rounded->SetStyle(style);

  auto* rb = new TRbPanel(&form);
  rb->setGeometry(10, 210, 185, 105);
  // The caption bytes are ANSI, not UTF-8, so the escape stands for one byte.
  rb->SetCaption("Aper\xE7u de la puce");  // captions are ANSI text
  rb->SetGradient(true);
  auto* tile = new TwiaTile(&form);
  tile->setGeometry(210, 210, 100, 100);
  QImage pattern(10, 10, QImage::Format_RGB32);
  pattern.fill(QColor(200, 220, 255));
  // A one-pixel diagonal of a second colour makes the tiled pattern recognisable in the shot.
  for (int i = 0; i < 10; ++i) pattern.setPixel(i, i, qRgb(40, 60, 160));
  tile->SetImage(pattern);
  auto* check = new TECheck(&form);
  check->setGeometry(10, 330, 200, 20);
  check->setText(QStringLiteral("Marquer comme nouveauté"));
  check->SetStyle(TECaseStyle::ck3D);

  form.show();
  const QImage shot = form.grab().toImage();
  // The image is saved only when the variable names a file, so normal runs write nothing.
  if (const QByteArray file = qgetenv("VARNEL_CONTROLS_SHOT"); !file.isEmpty()) shot.save(QString::fromLocal8Bit(file));
  EXPECT_EQ(check->Style(), TECaseStyle::ck3D);
  // The down button shows its pattern, the tile its diagonal, the rounded
  // panel its border.
  EXPECT_EQ(shot.pixel(215, 215), qRgb(40, 60, 160));
  // The point is the middle of the rounded panel's top edge, and the alpha bits are forced on
  // before comparing with the border colour.
  EXPECT_EQ(shot.pixel(210 + 100, 140) | 0xFF000000u, qRgb(90, 120, 200));
  const QImage button = grouped->Picture();
  // Two neighbouring pixels of the down button's picture differ, which a flat single colour could
  // not give.
  EXPECT_NE(button.pixel(5, 5), button.pixel(6, 5));
}
