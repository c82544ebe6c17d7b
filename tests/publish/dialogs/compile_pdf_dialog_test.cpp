// The PDF publication's progress window: what it shows, and "Annuler" clicked
// while a publication runs stops it with nothing written.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/test_support.h"
#include "publish/dialogs/compile_pdf_dialog.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"

namespace {

// A project of three topics whose second topic's rendering clicks "Annuler".
class ClickingSource : public TPdfSource {
 public:
  // Keeps the dialog so that reading a topic can press its cancel button in the middle of the
  // publication.
  explicit ClickingSource(TdlgCompilePdf& dialog) : dialog_(dialog) {}
  // "Projet" sits at level 1 and the other three at level 2; the test expects only "Un" and "Deux"
  // to be read, so "Projet" is never read.
  std::vector<TPdfTopicEntry> Topics() override { return {{"Projet", 1}, {"Un", 2}, {"Deux", 2}, {"Trois", 2}}; }
  bool ReadTopic(const std::string& title, std::string& markup) override {
    read.push_back(title);
    // The click comes during the read of "Deux", so the publication stops after it and "Trois" is
    // never read.
    if (title == "Deux") dialog_.cancelbtn->click();
    markup = "Texte de " + title;
    return true;
  }
  std::string GlobalPage(const std::string&) override { return {}; }
  std::vector<std::string> GeneratedTopics() override { return {}; }
  // With no log, the run has nowhere to report, so the test judges only by the outcome and the
  // file.
  TLog* Log() override { return nullptr; }
  std::string ProgramVersion() override { return "1.0"; }
  std::vector<std::string> read;

 private:
  TdlgCompilePdf& dialog_;
};

}  // namespace

TEST(CompilePdfDialog, ShowsTopicsPicturesAndLinking) {
  TdlgCompilePdf dialog;
  EXPECT_EQ(dialog.cancelbtn->text(), QString::fromUtf8("Annuler"));
  EXPECT_EQ(dialog.Label1->text(), QString::fromUtf8("Publication PDF"));
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Publication"));
  // Start(3) shows the dialog; the first ShowTopic then moves the gauge to 1.
  dialog.Start(3);
  EXPECT_TRUE(dialog.isVisible());
  dialog.ShowTopic("Caf\xE9");
  EXPECT_EQ(dialog.LRubrique->text(), QString::fromUtf8("Café"));
  EXPECT_EQ(dialog.Gauge1->value(), 1);
  // Image progress takes over the gauge with its own total of 10 and position 4.
  dialog.ShowImageProgress("image.png", 10, 4);
  EXPECT_EQ(dialog.ChangeLabel->text(), QString::fromUtf8("image.png"));
  EXPECT_EQ(dialog.Gauge1->maximum(), 10);
  EXPECT_EQ(dialog.Gauge1->value(), 4);
  dialog.ShowLinking();
  EXPECT_EQ(dialog.LRubrique->text(), QString::fromUtf8("Liaison du fichier Pdf..."));
  EXPECT_FALSE(dialog.Cancelled());
  dialog.Finish();
  EXPECT_FALSE(dialog.isVisible());
}

TEST(CompilePdfDialog, AnnulerStopsThePublicationWithNothingWritten) {
  TempDir dir;
  TdlgCompilePdf dialog;
  ClickingSource source(dialog);
  TpdfParam param;
  param.FileName = dir / "sortie.pdf";
  // The dialog is passed as the progress window, so its cancel flag is the one set from ReadTopic.
  const TPdfOutcome outcome = PublishPdfRun(param, source, &dialog);
  EXPECT_TRUE(dialog.Cancelled());
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_EQ(source.read, std::vector<std::string>({"Un", "Deux"}));
  // Cancelling leaves no output file at the requested path.
  EXPECT_FALSE(FileExists(param.FileName));
  EXPECT_FALSE(dialog.isVisible());
}
