#pragma once
// The progress window of a publication: the kind of output, the language,
// the topic in work and a progress bar, with "Annuler". The topic loop runs
// the steps; this window only shows them and passes the click on.
#include <QDialog>
#include <memory>

#include "publish/engine/compile_loop.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QProgressBar;
class QPushButton;
class QFrame;

class QFrame;
class QLabel;

// The frame both publication windows share: a borderless white window of
// 453 x 242 in Tahoma (`fontPixels`), its dark band with the caption, the
// language line under it, the progress bar and "Annuler", centred on the
// screen. Each window connects "Annuler" to its own handler.
struct TPublicationFrame {
  QFrame* Panel = nullptr;
  QLabel* Band = nullptr;
  QLabel* Caption = nullptr;
  QLabel* Language = nullptr;
  QProgressBar* Gauge = nullptr;
  QPushButton* Cancel = nullptr;
};
TPublicationFrame BuildPublicationFrame(QDialog& dialog, const char* objectName, int fontPixels,
                                        const char* captionName, const QString& captionText);

class TdlgCompile : public QDialog {
 public:
  explicit TdlgCompile(TCompileLoop* loop, QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* label_caption = nullptr;
  QLabel* pn_langue = nullptr;
  QLabel* LProjet = nullptr;
  QLabel* LRubrique = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QPushButton* cancelbtn = nullptr;

 // The handler of "Annuler": the loop stops before its next step.
  void CancelBtnClick();

 private:
  TCompileLoop* loop_;
};

// The view the topic loop drives: one window per run, shown application
// modal while the loop turns the event loop.
class TDialogCompileView : public TCompileView {
 public:
  void Open(TCompileLoop& loop, const std::string& caption, const std::string& language,
            const std::string& project) override;
  void SetMaximum(int maximum) override;
  void ShowTopic(const std::string& title) override;
  void StepProgress() override;
  void ResetProgress() override;
  void Close() override;
  TdlgCompile* Dialog() const { return dialog_.get(); }

 private:
  std::unique_ptr<TdlgCompile> dialog_;
};
