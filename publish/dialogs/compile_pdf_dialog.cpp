/*
 * A PDF publication progress window, reached by the publication through the TPdfProgress
 * interface. InstallPdfProgressWindow registers a factory that makes a fresh dialog for each
 * publication, wired to the open project's log. The dialog greys the main window from construction
 * to destruction; Start shows it application-modal, and the publication then reports topics and
 * pictures and calls ProcessMessages so that a cancel click can be handled. Cancelled() returns
 * the flag that click sets, while ShowError and Finish only hide the window.
 */
#include "publish/dialogs/compile_pdf_dialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "project/object/compile_log.h"
#include "publish/dialogs/compile_dialog.h"
#include "services/messages/message_table.h"
#include "project/object/vr_project.h"
#include "services/text/qtext.h"
#include "services/windows/grayed_splash.h"
#include "services/windows/message_box.h"

TdlgCompilePdf::TdlgCompilePdf(QWidget* parent) : QDialog(parent) {
  const TPublicationFrame frame =
      BuildPublicationFrame(*this, "dlgCompilePdf", 14, "Label1", QString::fromUtf8("Publication PDF"));
  Panel1 = frame.Panel;
  Image1 = frame.Band;
  Label1 = frame.Caption;
  pn_langue = frame.Language;
  Gauge1 = frame.Gauge;
  cancelbtn = frame.Cancel;
  // The language shows only when a project with a file is open, and the trailing space keeps it
  // off the right edge.
  if (TkaskVrProject* project = VrProject(); project != nullptr && !project->ProjectFile.empty())
    pn_langue->setText(AnsiToQString(project->GetCurrentLanguage() + " "));

  LRubrique = new QLabel(Panel1);
  LRubrique->setObjectName("LRubrique");
  LRubrique->setGeometry(10, 108, 433, 24);
  LRubrique->setAlignment(Qt::AlignCenter);
  QFont bold = font();
  bold.setBold(true);
  LRubrique->setFont(bold);

  // Shows the picture file passed to ShowImageProgress.
  ChangeLabel = new QLabel(Panel1);
  ChangeLabel->setObjectName("ChangeLabel");
  ChangeLabel->setGeometry(10, 136, 433, 22);
  ChangeLabel->setAlignment(Qt::AlignCenter);

  connect(cancelbtn, &QPushButton::clicked, this, &TdlgCompilePdf::CancelBtnClick);

  // Greying starts here rather than in Start and ends only in the destructor.
  ShowGrayedSplash(QStringToAnsi(windowTitle()));
}

TdlgCompilePdf::~TdlgCompilePdf() { HideGrayedSplash(); }

void TdlgCompilePdf::CancelBtnClick() {
  // The publication logs the interruption itself when it stops; the log
  // given here is for a window used on its own.
  if (Log != nullptr && Log->CurrentSection != nullptr) Log->AddTopicError(MsgUserAbort());
  // The window stays open: the publication polls Cancelled between its steps.
  cancelled_ = true;
  setResult(QDialog::Rejected);
}

void TdlgCompilePdf::Start(int maximum) {
  // At least 1, so the bar never drops into its busy indicator.
  Gauge1->setRange(0, std::max(maximum, 1));
  Gauge1->setValue(0);
  setWindowModality(Qt::ApplicationModal);
  show();
  // Lets the window paint before the first long step.
  ProcessMessages();
}

void TdlgCompilePdf::ShowTopic(const std::string& name) {
  LRubrique->setText(AnsiToQString(name));
  // Each topic moves one step, stopping at the maximum.
  if (Gauge1->value() < Gauge1->maximum()) Gauge1->setValue(Gauge1->value() + 1);
}

void TdlgCompilePdf::ShowImageProgress(const std::string& file, int total, int index) {
  ChangeLabel->setText(AnsiToQString(file));
  // Pictures reuse the gauge with their own range; example: total 0 and index 3 give range 0 to 1
  // and value 1.
  Gauge1->setRange(0, std::max(total, 1));
  Gauge1->setValue(std::clamp(index, 0, std::max(total, 1)));
  ProcessMessages();
}

void TdlgCompilePdf::ShowLinking() {
  LRubrique->setText(AnsiToQString(MsgLinkingPdf()));
  ChangeLabel->setVisible(true);
}

void TdlgCompilePdf::ProcessMessages() { QCoreApplication::processEvents(); }

void TdlgCompilePdf::ShowError(const std::string& text) {
  LastError = text;
  if (isVisible()) hide();
  // Under the offscreen platform no message box blocks the run, and the text stays in LastError.
  if (QGuiApplication::platformName() != "offscreen") ShowMessageDlg(text, mtError, mbOK);
}

void TdlgCompilePdf::Finish() { hide(); }

void InstallPdfProgressWindow() {
  // Each publication gets a window of its own, writing to the open project's log.
  class TPdfProgressWindows final : public TPdfProgressFactory {
   public:
    std::unique_ptr<TPdfProgress> MakeProgress() override {
      auto dialog = std::make_unique<TdlgCompilePdf>();
      // A non-owning pointer; it stays null without an open project, and then a cancel logs
      // nothing.
      if (TkaskVrProject* project = VrProject(); project != nullptr) dialog->Log = project->Log.get();
      return dialog;
    }
  };
  // Static, so the pointer given to the factory registry stays valid for the rest of the program.
  static TPdfProgressWindows windows;
  SetPdfProgressFactory(&windows);
}
