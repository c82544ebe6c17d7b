// The web engine is loaded with the first view, long after the application
// was made without asking for shared OpenGL contexts (which would cost every
// start a driver load): this test program links no part of the engine, as
// the program does not, so the view below is the engine's first.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QOpenGLContext>
#include <QPixmap>
#include <QTest>

#include "platform/browser/browser_view.h"
#include "platform/browser/web_host.h"

namespace {

TEST(BrowserFirstUse, AViewMadeAfterTheStartShowsItsPage) {
  EXPECT_FALSE(BrowserModuleLoaded());
  EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "the application made no context at its start";

  QFrame panel;
  panel.resize(320, 240);
  panel.show();
  TWebHost host(&panel);
  int completed = 0;
  host.OnDocumentComplete = [&completed] { ++completed; };
  host.SetHtml(QStringLiteral("<html><body style=\"margin:0;background:#ff0000\"></body></html>"),
               QStringLiteral("file:///"));
  ASSERT_TRUE(host.ViewCreated()) << host.ViewError();
  EXPECT_TRUE(BrowserModuleLoaded());
  EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, 30000));
  // The page reaches the panel's pixels once the engine has drawn a frame.
  const bool red = QTest::qWaitFor(
      [&] {
        const QImage image = panel.grab().toImage();
        return image.pixelColor(160, 120) == QColor(255, 0, 0);
      },
      20000);
  EXPECT_TRUE(red);
}

}  // namespace
