#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/test_support.h"
#include "platform/vcl/dialogs.h"
#include "project/object/project_window.h"
#include "publish/dialogs/command_line_form.h"

namespace {

TProgramCall Shell(const std::string& script) { return {"/bin/sh", {"-c", script}, {}}; }

// Acts on the window once `ready` holds, as the author would, checking
// between events; gives up after a long while so a broken window cannot
// hang the tests.
void WhenReady(TFCommandLine& window, std::function<bool()> ready, std::function<void()> act) {
  auto* timer = new QTimer(&window);
  auto turns = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, &window, [=, &window] {
    if (!ready() && ++*turns < 3000) return;
    timer->stop();
    act();
    (void)window;
  });
  timer->start(10);
}

}  // namespace

TEST(CommandLineForm, LinesShownInOrderAndAGoodRunClosesWithOk) {
  TempDir dir;
  const std::string flag = dir / "suite";
  TFCommandLine window;
  window.SetTitle("Demo > HtmlHelp");
  // The program waits, after its first line, for the test to have looked.
  window.SetCommand(Shell("echo un; while [ ! -e '" + flag + "' ]; do sleep 0.01; done; echo 'deux caf\xE9'; "
                          "echo '  trois  '"));  // arguments in the system code page
  EXPECT_EQ(window.Label1->text(), QStringLiteral("Demo > HtmlHelp"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Demo > HtmlHelp"));
  EXPECT_TRUE(ProjectWindow().IdleAttached);
  bool idleDuringRun = true;
  WhenReady(window, [&] { return !window.Outcome().Lines.empty(); }, [&] {
    idleDuringRun = ProjectWindow().IdleAttached;
    WriteBytes(flag, "");
  });
  EXPECT_EQ(window.Execute(), mrOk);
  EXPECT_EQ(window.Memo1->toPlainText(), QString::fromUtf8("un\ndeux café\ntrois"));
  EXPECT_FALSE(idleDuringRun);  // the main window's idle work waits for the program
  EXPECT_TRUE(ProjectWindow().IdleAttached);
}

TEST(CommandLineForm, AFailedRunStaysOpenOnItsLinesUntilClosed) {
  TFCommandLine window;
  window.SetCommand(Shell("echo debut; echo 'html/a.htm: error: balise inconnue'; echo fin"));
  bool stayed = false;
  QString shown;
  WhenReady(
      window, [&] { return !window.IsRunning() && !window.Outcome().Lines.empty() && window.isVisible(); },
      [&] {
        // The end came and the window is still there: the author reads, then closes.
        QTimer::singleShot(100, &window, [&] {
          stayed = window.isVisible();
          shown = window.Memo1->toPlainText();
          window.BtnAnnuler->click();
        });
      });
  EXPECT_EQ(window.Execute(), mrCancel);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(shown.startsWith("debut\nhtml/a.htm: error: balise inconnue\nfin")) << shown.toStdString();
  EXPECT_TRUE(window.Outcome().ErrorMark);
}

TEST(CommandLineForm, AnnulerEndsTheProgramAndTheWindowCannotBeClosedOtherwiseMeanwhile) {
  TFCommandLine window;
  window.SetCommand(Shell("echo attente; sleep 60"));
  bool refused = false;
  WhenReady(window, [&] { return !window.Outcome().Lines.empty(); }, [&] {
    window.close();  // refused while the program runs
    static_cast<QDialog&>(window).reject();  // Esc: refused too
    refused = window.isVisible() && window.IsRunning();
    window.BtnAnnuler->click();
  });
  EXPECT_EQ(window.Execute(), mrCancel);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(window.Outcome().End.Killed);
  EXPECT_FALSE(window.IsRunning());
}

TEST(CommandLineForm, UnseenWindowKeepsItsTimeLimitAndCloses) {
  TConsoleOutcome outcome;
  int top = 0;
  // The window is looked at while it runs.
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFCommandLine*>(w); form != nullptr && form->isVisible()) top = form->y();
  });
  probe.start(10);
  EXPECT_FALSE(RunConsoleCommand("pdftk", Shell("echo x; sleep 60"), false, DefaultConsoleJudge, &outcome, 300));
  EXPECT_LT(top, -4000);
  EXPECT_TRUE(outcome.End.TimedOut);
  EXPECT_FALSE(outcome.Failure.empty());

  EXPECT_TRUE(RunConsoleCommand("pdftk", Shell("echo fait"), false, DefaultConsoleJudge, &outcome));
  EXPECT_EQ(outcome.Lines, std::vector<std::string>({"fait"}));
}

TEST(CommandLineForm, EmptyCommandIsRefused) {
  try {
    RunConsoleCommand("vide", {"", {}, {}}, true);
    FAIL() << "an empty command must be refused";
  } catch (const EConsoleError& e) {
    EXPECT_STREQ(e.what(), "No Commandline to execute");
  }
}

TEST(CommandLineForm, ManyLinesGoInBetweenOtherEventsAndAllArrive) {
  TFCommandLine window;
  window.SetCommand({"seq", {"20000"}, {}});
  // A timer sees the memo part filled: the window handled events while the
  // lines were still going in.
  bool seenPartly = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const int blocks = window.Memo1->document()->blockCount();
    if (blocks > 1 && blocks < 20000) seenPartly = true;
  });
  tick.start(0);
  EXPECT_EQ(window.Execute(), mrOk);
  EXPECT_TRUE(seenPartly);
  EXPECT_EQ(window.Memo1->document()->blockCount(), 20000);
  EXPECT_EQ(window.Memo1->document()->lastBlock().text(), QStringLiteral("20000"));
}
