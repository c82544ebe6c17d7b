/*
 * Checks TUniversalBrowser: the way BeforeNavigate cancels links to the vadude: and vrscript:
 * schemes and reports them to the owner, how every call behaves when no engine exists, falling
 * back from the second engine to the default one, reloading when the engine is switched, and
 * creating the view late when the panel is hidden. The first tests call BeforeNavigate and the
 * other methods directly, with no page. BrowserFixture shows a real panel with the default engine,
 * records each OnBeforeNavigate and OnDocumentComplete call, and waits on those records with
 * QTest::qWaitFor while pages written to a temporary folder load by file URL.
 */
#include "editor/net/universal_browser.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/browser/web_host.h"

namespace {

// One direct call of BeforeNavigate: the URL, the RecordLinks setting, the expected return value,
// the CurrentUrl that should follow, and how many times the handler should run.
struct InterceptCase {
  const char* url;
  bool recordLinks;
  bool cancelled;
  const char* currentUrlAfter;  // CurrentUrl starts as "start"
  int handlerCalls;
};

// The interceptor alone, without a browser: its handler is called at once.
TEST(UniversalBrowserTest, InterceptsOnlyTheSystemSchemesAtTheStart) {
  // Only a URL that starts with exactly "vadude:" or "vrscript:" is cancelled, and it goes into
  // CurrentUrl only when RecordLinks is on. Any other non-empty URL still reaches the handler
  // once, but an empty one does not.
  const InterceptCase cases[] = {
      {"vadude:CSS", true, true, "vadude:CSS", 1},
      {"vadude:CSS", false, true, "start", 1},
      {"vrscript:demo", true, true, "vrscript:demo", 1},
      {"VADUDE:CSS", true, false, "start", 1},  // the letters are compared exactly
      {"Vrscript:demo", true, false, "start", 1},
      {"http://example.org/vadude:CSS", true, false, "start", 1},
      {" vadude:CSS", true, false, "start", 1},
      {"vadude", true, false, "start", 1},
      {"", true, false, "start", 0},  // nothing at all, not even the handler
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A fresh browser for each case, so CurrentUrl and LinkIntercepted cannot carry over from an
    // earlier case.
    TUniversalBrowser browser;
    browser.CurrentUrl = "start";
    browser.RecordLinks = c.recordLinks;
    int calls = 0;
    std::string seen;
    browser.OnBeforeNavigate = [&](TUniversalBrowser* sender) {
      EXPECT_EQ(sender, &browser);
      // While the handler runs, LinkIntercepted holds the result that BeforeNavigate is about to
      // return.
      EXPECT_EQ(sender->LinkIntercepted, c.cancelled);
      ++calls;
      seen = sender->CurrentUrl;
    };
    EXPECT_EQ(browser.BeforeNavigate(c.url), c.cancelled);
    EXPECT_EQ(browser.CurrentUrl, c.currentUrlAfter);
    EXPECT_EQ(calls, c.handlerCalls);
    // Once BeforeNavigate returns, the flag is clear again, so it can be true only inside the
    // handler.
    EXPECT_FALSE(browser.LinkIntercepted);
    if (calls > 0) {
      // The handler already sees the CurrentUrl that was recorded for this URL.
      EXPECT_EQ(seen, c.currentUrlAfter);
    }
  }
}

TEST(UniversalBrowserTest, WithoutBrowserEverythingAnswersEmpty) {
  TUniversalBrowser browser;
  EXPECT_FALSE(browser.MozillaAvailable);
  EXPECT_FALSE(browser.UsesIE());
  // With no engine, Navigate still records a non-empty URL in CurrentUrl, and an empty URL leaves
  // it alone. GetLocationUrl stays empty and the other calls do nothing.
  browser.Navigate("file:///nowhere.htm");
  EXPECT_EQ(browser.CurrentUrl, "file:///nowhere.htm");
  browser.Navigate("");
  EXPECT_EQ(browser.CurrentUrl, "file:///nowhere.htm");
  EXPECT_EQ(browser.GetLocationUrl(), "");
  EXPECT_FALSE(browser.IsBusy());
  browser.Refresh();
  browser.GoBack();
  browser.GoForward();
  browser.Print();
  browser.ResizeToPanel();
  EXPECT_FALSE(browser.UsesIE());
}

TEST(UniversalBrowserTest, SecondEngineFallsBackToTheDefaultOne) {
  QFrame panel;
  TUniversalBrowser browser;
  // Because the second engine is not there, asking for it creates the default engine, so UsesIE
  // turns true, and FreeBrowser drops that engine again.
  browser.CreateMozillaBrowser(&panel);
  EXPECT_TRUE(browser.UsesIE());
  browser.FreeBrowser();
  EXPECT_FALSE(browser.UsesIE());
}

// A page on disk with links to the system's schemes and an ordinary one.
std::string WritePage(const TempDir& dir, const std::string& name, const std::string& title) {
  const std::string path = dir / name;
  // Two links point to the system schemes and one is a relative link to other.htm, which a test
  // writes before it follows that link.
  WriteBytes(path,
             "<html><head><title>" + title +
                 "</title></head><body>"
                 "<a id='help' href='vadude:CSS'>aide</a> "
                 "<a id='script' href='vrscript:demo'>script</a> "
                 "<a id='next' href='other.htm'>suite</a></body></html>");
  return path;
}

std::string FileUrl(const std::string& path) {
  // The URL is built the way the engine reports it, so it can be compared directly with
  // GetLocationUrl.
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

void RunScript(TUniversalBrowser& browser, const QString& script) {
  // runJavaScript returns before the script runs, so callers wait on the recorded calls
  // afterwards.
  browser.Host()->View()->page()->runJavaScript(script);
}

struct BrowserFixture : ::testing::Test {
  BrowserFixture() {
    panel.setFrameStyle(QFrame::Box | QFrame::Plain);
    panel.setLineWidth(3);
    panel.resize(400, 300);
    // The panel is shown before CreateIEBrowser; the hidden-panel test below shows that a hidden
    // panel would hold back creating the view.
    panel.show();
    browser.RecordLinks = true;
    // Each handler call appends the URL and the intercept flag in order, which gives the sequence
    // checked at the end of the link test.
    browser.OnBeforeNavigate = [this](TUniversalBrowser* sender) {
      handled.push_back(sender->CurrentUrl);
      intercepted.push_back(sender->LinkIntercepted);
    };
    browser.OnDocumentComplete = [this](TUniversalBrowser*) { ++completed; };
    browser.CreateIEBrowser(&panel);
  }
  bool WaitCompleted(int n) {
    // True once n documents have completed and the engine is idle; false after 20 seconds, so the
    // ASSERT around it stops the test.
    return QTest::qWaitFor([&] { return completed >= n && !browser.IsBusy(); }, 20000);
  }

  TempDir dir;
  QFrame panel;
  // Members are destroyed in reverse order, so the browser goes before the panel that holds it,
  // and the panel before the folder.
  TUniversalBrowser browser;
  std::vector<std::string> handled;
  std::vector<bool> intercepted;
  int completed = 0;
};

TEST_F(BrowserFixture, LinkToTheSystemSchemesIsCancelledAndReachesTheOwnerOnce) {
  const std::string url = FileUrl(WritePage(dir, "page.htm", "Page"));
  browser.Navigate(url);
  ASSERT_TRUE(WaitCompleted(1));
  EXPECT_EQ(browser.GetLocationUrl(), url);
  // The first Navigate also goes through BeforeNavigate, where it is not cancelled.
  ASSERT_EQ(handled.size(), 1u);  // the ordinary navigation reaches the owner too
  EXPECT_EQ(handled[0], url);

  RunScript(browser, "document.getElementById('help').click();");
  ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, 10000));
  EXPECT_EQ(handled[1], "vadude:CSS");
  EXPECT_EQ(browser.CurrentUrl, "vadude:CSS");

  // A script that sets the address is intercepted like a click.
  RunScript(browser, "location.href = 'vrscript:demo';");
  ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 3; }, 10000));
  EXPECT_EQ(handled[2], "vrscript:demo");

  // The pause lets any late handler call or document completion arrive before the counts are
  // checked.
  QTest::qWait(300);
  EXPECT_EQ(handled.size(), 3u);
  EXPECT_EQ(completed, 1) << "a cancelled navigation is no new document";
  EXPECT_EQ(browser.GetLocationUrl(), url) << "the page shown stays";

  // An ordinary link is followed.
  WritePage(dir, "other.htm", "Autre");
  RunScript(browser, "document.getElementById('next').click();");
  ASSERT_TRUE(WaitCompleted(2));
  EXPECT_EQ(browser.GetLocationUrl(), FileUrl(dir / "other.htm"));
  // CurrentUrl still holds the last intercepted URL, because a link that is followed is not
  // recorded.
  EXPECT_EQ(browser.CurrentUrl, "vrscript:demo") << "followed links are not recorded";
  // The initial load, the two cancelled scheme links, then the link that was followed.
  EXPECT_EQ(intercepted, (std::vector<bool>{false, true, true, false}));
}

TEST_F(BrowserFixture, SwitchingTheEngineReloadsTheSamePageWithOneCompletion) {
  const std::string url = FileUrl(WritePage(dir, "page.htm", "Page"));
  browser.Navigate(url);
  ASSERT_TRUE(WaitCompleted(1));
  TWebHost* before = browser.Host();
  browser.SwitchEngine();
  EXPECT_NE(browser.Host(), before);
  // With no second engine, the switch builds a new host of the default kind and loads the same URL
  // in it.
  EXPECT_TRUE(browser.UsesIE());
  ASSERT_TRUE(WaitCompleted(2));
  QTest::qWait(300);
  // The switch adds exactly one completion, the reload, and the pause makes sure no second one
  // follows.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(browser.GetLocationUrl(), url);
  EXPECT_EQ(browser.CurrentUrl, url);
}

TEST(UniversalBrowserTest, BrowserInAHiddenPanelWaitsUntilThePanelShows) {
  TempDir dir;
  const std::string url = FileUrl(WritePage(dir, "page.htm", "Page"));
  QFrame panel;
  panel.resize(300, 200);
  TUniversalBrowser browser;
  int completed = 0;
  browser.OnDocumentComplete = [&](TUniversalBrowser*) { ++completed; };
  browser.CreateIEBrowser(&panel);
  browser.Navigate(url);
  // The URL is kept while no view exists, and GetLocationUrl already reports it.
  EXPECT_FALSE(browser.Host()->ViewCreated()) << "no web engine before it is needed";
  EXPECT_EQ(browser.GetLocationUrl(), url);
  panel.show();
  // Showing the panel creates the view at once, and the pending URL then loads.
  EXPECT_TRUE(browser.Host()->ViewCreated());
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed == 1; }, 20000));
  EXPECT_EQ(browser.GetLocationUrl(), url);
  // The view fills the panel inset by at least one pixel.
  EXPECT_EQ(browser.Host()->View()->geometry(), panel.rect().adjusted(1, 1, -1, -1));
}

}  // namespace
