#pragma once
// The progress window of a PDF publication: the topic being laid out, the
// picture being written and a bar, with "Annuler". The publication runs on
// the main thread and hands events to this window between its steps, so the
// click is seen at the next topic or picture.
#include <QDialog>
#include <string>

#include "publish/pdf/pdf_publication.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class TLog;

class TdlgCompilePdf : public QDialog, public TPdfProgress {
 public:
  explicit TdlgCompilePdf(QWidget* parent = nullptr);
  ~TdlgCompilePdf() override;

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "Publication PDF"
  QLabel* LRubrique = nullptr;
  QLabel* ChangeLabel = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QPushButton* cancelbtn = nullptr;
  QLabel* pn_langue = nullptr;

  // The log that "Annuler" writes "Interruption volontaire" to; may be null.
  TLog* Log = nullptr;

  void CancelBtnClick();

  // TPdfProgress.
  void Start(int maximum) override;
  void ShowTopic(const std::string& name) override;
  void ShowImageProgress(const std::string& file, int total, int index) override;
  void ShowLinking() override;
  void ProcessMessages() override;
  bool Cancelled() const override { return cancelled_; }
  void ShowError(const std::string& text) override;
  void Finish() override;

  // The last error shown (for tests).
  std::string LastError;

 private:
  bool cancelled_ = false;
};

// Installs the window as the PDF publication's progress window.
void InstallPdfProgressWindow();
