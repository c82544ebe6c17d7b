#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "services/windows/small_panels.h"

// The information panel: a light yellow face with a black outline over a grey
// shadow moved by (2, 2), both the panel's size less 2, whatever its size;
// the corners the shapes leave stay as they were.
TEST(InfoPanel, FaceOverShadowAtThePanelsSizeLessTwo) {
  TInfoPanel panel;
  EXPECT_EQ(panel.size(), QSize(175, 60));
  EXPECT_EQ(panel.Caption(), QStringLiteral(" "));
  EXPECT_EQ(panel.BackColor(), RGB(128, 128, 128));
  EXPECT_EQ(panel.FirstColor(), RGB(255, 255, 128));
  EXPECT_EQ(panel.BorderColor(), clBlack);
  const QRgb none = qRgb(0, 200, 0), grey = qRgb(128, 128, 128), face = qRgb(255, 255, 128), line = qRgb(0, 0, 0);
  const struct {
    QSize size;
    int x, y;
    QRgb colour;
  } cases[] = {
      {{175, 60}, 0, 0, line},    {{175, 60}, 172, 57, line}, {{175, 60}, 5, 5, face},
      {{175, 60}, 174, 59, grey}, {{175, 60}, 173, 30, grey}, {{175, 60}, 174, 1, none},
      {{175, 60}, 1, 59, none},   {{100, 40}, 97, 37, line},  {{100, 40}, 99, 39, grey},
      {{2, 2}, 0, 0, none},
  };
  for (const auto& c : cases) {
    QImage image(c.size, QImage::Format_RGB32);
    image.fill(none);
    QPainter painter(&image);
    PaintInfoPanel(painter, c.size, TInfoPanelColours());
    painter.end();
    EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << c.size.width() << " " << c.x << "," << c.y;
  }
}

TEST(SmallPanels, TheSmallLabelIsEightPointArialAndTheEmptyPanelBlank) {
  TSmallTranspLabel label;
  EXPECT_EQ(label.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(label.font().pointSize(), 8);
  EXPECT_FALSE(label.autoFillBackground());
  TEmptyPanel panel;
  EXPECT_EQ(panel.Caption(), QStringLiteral(" "));
}
