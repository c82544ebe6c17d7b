// The compile log in the main window's log panel: the browser is made when
// the panel is first shown, the page written topic by topic is shown with one
// section per topic and scrolled to its end, and hiding frees the browser.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QVariant>
#include <QWebEngineView>
#include <cstdlib>

#include "common/test_support.h"
#include "mainwindow/log_viewer.h"
#include "platform/browser/web_host.h"
#include "project/object/compile_log.h"
#include "services/text/encoding.h"

namespace {

QVariant Evaluate(QWebEngineView* view, const QString& script) {
  QVariant result;
  bool done = false;
  view->page()->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
  return result;
}

TEST(LogPanelViewer, ShowsTheLogPageWithOneSectionPerTopic) {
  TempDir dir;
  QFrame panel;
  panel.resize(900, 700);
  panel.show();
  auto owned = std::make_unique<TLogPanelViewer>(&panel);
  TLogPanelViewer* viewer = owned.get();
  TLog log;
  log.SetViewer(std::move(owned));
  EXPECT_FALSE(viewer->IsVisible());
  EXPECT_EQ(viewer->Browser(), nullptr) << "made when first shown";
  log.SetViewerVisible(true);
  ASSERT_FALSE(viewer->Disabled());
  ASSERT_NE(viewer->Browser(), nullptr);
  EXPECT_TRUE(viewer->IsVisible());

  const std::vector<std::string> titles = {"Bienvenue", "Premiers pas", Utf8ToAnsi("Créer un projet"),
                                           Utf8ToAnsi("Écrire une rubrique"), Utf8ToAnsi("À propos")};
  log.OutputKind = "HTML";
  log.StartLog(dir / "Exemple.TBX");
  for (const std::string& title : titles) {
    log.BeginTopic(title);
    log.AddComponentEntry("Tableau", 12);
    if (title == "Premiers pas") log.AddTopicError(Utf8ToAnsi("Lien vers une rubrique absente : \"Nulle part\""));
    log.EndTopic();
  }
  log.FinishLog();

  QWebEngineView* view = viewer->Browser()->View();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !viewer->IsBusy() && Evaluate(view, QStringLiteral("document.getElementById('endlog') !== null")).toBool();
      },
      20000));
  EXPECT_EQ(Evaluate(view, QStringLiteral("document.querySelectorAll('div.topic').length")).toInt(),
            static_cast<int>(titles.size()));
  EXPECT_EQ(Evaluate(view, QStringLiteral("document.querySelectorAll('#error-list li').length")).toInt(), 1);
  EXPECT_EQ(Evaluate(view, QStringLiteral("document.querySelector('div.topic h2').textContent")).toString(),
            QStringLiteral("Bienvenue"));
  // The accented titles read as the author wrote them.
  EXPECT_EQ(Evaluate(view, QStringLiteral("document.querySelectorAll('div.topic h2')[4].textContent")).toString(),
            QStringLiteral("À propos"));

  // For a look at the page: VARNEL_SCREENSHOTS=<folder>.
  if (const char* folder = std::getenv("VARNEL_SCREENSHOTS")) {
    QTest::qWait(300);
    view->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/compile_log.png"));
  }

  log.SetViewerVisible(false);
  EXPECT_EQ(viewer->Browser(), nullptr);
  EXPECT_FALSE(viewer->IsVisible());
}

}  // namespace
