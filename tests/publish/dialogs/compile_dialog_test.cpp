/*
 * Runs CompileProject with a TDialogCompileView installed as the compile view, using topic writers
 * derived from TTitleTopicWriter that record, at each topic page, what the window or the greying
 * overlay shows at that moment. One test cancels from inside the run and checks the partial
 * record, the RunCompleted count, the freed window and the log entry; another checks the overlay
 * for the whole of a complete run. A third builds the dialog alone with no compile loop.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "common/test_support.h"
#include "tests/publish/fake_publish_project.h"
#include "project/object/compile_log.h"
#include "publish/dialogs/compile_dialog.h"
#include "publish/engine/publish_driver.h"
#include "services/text/qtext.h"
#include "services/windows/grayed_splash.h"

namespace {

// Clicks "Annuler" on the window after the first topic, as the author would:
// the click is an event handled between two steps.
class ClickingWriter : public TTitleTopicWriter {
 public:
  explicit ClickingWriter(TDialogCompileView& view) : view_(view) {}
  bool CompileTopicPage(TPublishRun& run, int position) override {
    TdlgCompile* dialog = view_.Dialog();
    // The label is turned into a std::string with QStringToAnsi so it can be compared with the
    // expected byte strings; with no dialog the entry is "no window".
    seen.push_back(dialog ? QStringToAnsi(dialog->LRubrique->text()) : "no window");
    // The click is posted with a zero delay rather than made at once, so this page still finishes
    // and the cancel arrives through the event loop; the test expects only two recorded titles.
    if (dialog && dialog->isVisible() && position == 3) QTimer::singleShot(0, dialog->cancelbtn, &QPushButton::click);
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
  std::vector<std::string> seen;

 private:
  TDialogCompileView& view_;
};

}  // namespace

TEST(CompileDialog, AnnulerStopsTheRunBetweenTopics) {
  TempDir dir;
  FakePublishProject project(dir.Path());
  TDialogCompileView view;
  // The view is installed through SetCompileView, so CompileProject opens its window through the
  // same view that ClickingWriter reads.
  TInstalled<TCompileView> installed(CompileView, SetCompileView, &view);
  ClickingWriter writer(view);
  TPublishRun run(project);
  // These are the same state flags as the greying test, where three topic pages are written; here
  // the cancel cuts the record to two.
  run.State.OutputHtml = true;
  run.State.PagesByName = true;
  run.State.NoContentsPage = true;
  CompileProject(run, writer, "", 0);
  EXPECT_EQ(writer.seen, std::vector<std::string>({"Accueil", "Caf\xE9 cr\xE8me"}));
  // A cancelled run leaves RunCompleted at 0; the complete run below ends with 1.
  EXPECT_EQ(run.RunCompleted, 0);
  EXPECT_EQ(view.Dialog(), nullptr);  // freed at the end of the loop
  EXPECT_TRUE(project.LogHas("Interruption volontaire"));
}

TEST(CompileDialog, ShowsTheRunAndItsProgress) {
  TCompileLoop* none = nullptr;
  // With a null loop, the cancel button has nothing to stop, which the click at the end relies on.
  TdlgCompile dialog(none);
  EXPECT_EQ(dialog.size(), QSize(453, 242));
  EXPECT_EQ(dialog.cancelbtn->text(), QString::fromUtf8("Annuler"));
  EXPECT_FALSE(dialog.LProjet->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.Gauge1->size(), QSize(400, 20));
  dialog.cancelbtn->click();  // no loop: nothing happens
}

// The main window stays greyed out under the window while the topics are
// written, and no longer once the run is over.
TEST(CompileDialog, GreysTheMainWindowWhileItIsUp) {
  TempDir dir;
  FakePublishProject project(dir.Path());
  TDialogCompileView view;
  TInstalled<TCompileView> installed(CompileView, SetCompileView, &view);
  struct OverlayWriter : TTitleTopicWriter {
    std::vector<std::string> seen;
    bool CompileTopicPage(TPublishRun& run, int position) override {
      // The title is recorded only when the overlay exists and is visible, else "none", so each
      // entry shows the greying at that page.
      seen.push_back(GrayedSplash() && GrayedSplash()->isVisible() ? GrayedSplashTitle() : "none");
      return TTitleTopicWriter::CompileTopicPage(run, position);
    }
  } writer;
  // The overlay is switched on only around this run and off again after it.
  SetGrayedSplashEnabled(true);
  TPublishRun run(project);
  run.State.OutputHtml = true;
  run.State.PagesByName = true;
  run.State.NoContentsPage = true;
  CompileProject(run, writer, "", 0);
  SetGrayedSplashEnabled(false);
  EXPECT_EQ(writer.seen, std::vector<std::string>({"Publication", "Publication", "Publication"}));
  EXPECT_EQ(GrayedSplash(), nullptr);
  EXPECT_EQ(run.RunCompleted, 1);
}
