/*
 * Builds the frame shared by the publication windows, the compile progress dialog and
 * TDialogCompileView, which the topic loop drives. BuildPublicationFrame lays out fixed-geometry
 * children on a fixed-size frameless dialog and returns pointers to them, which each dialog copies
 * into its own named members. The view owns one TdlgCompile per Open, greys the main window while
 * it is up and forwards gauge and topic updates, each of which does nothing when no dialog is
 * open. The cancel button only tells the loop to cancel; stopping and calling Close are left to
 * the loop.
 */
#include "publish/dialogs/compile_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "services/text/qtext.h"
#include "services/windows/grayed_splash.h"

TPublicationFrame BuildPublicationFrame(QDialog& dialog, const char* objectName, int fontPixels,
                                        const char* captionName, const QString& captionText) {
  dialog.setObjectName(objectName);
  dialog.setWindowTitle("Publication");
  dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Every child below has absolute geometry inside this size, so changing it means moving them
  // all.
  dialog.setFixedSize(453, 242);
  QFont font("Tahoma");
  font.setPixelSize(fontPixels);
  // The callers' font sizes differ, 16 pixels for the compile window and 14 for the PDF window;
  // children built later copy this font.
  dialog.setFont(font);
  dialog.setStyleSheet("QDialog { background: white; }");

  TPublicationFrame f;
  // Children hang off the panel, which hangs off the dialog, so Qt deletes them with it; the
  // returned struct holds non-owning pointers.
  f.Panel = new QFrame(&dialog);
  f.Panel->setObjectName("Panel1");
  f.Panel->setGeometry(0, 0, 453, 242);
  f.Panel->setStyleSheet("QFrame#Panel1 { background: white; }");

  f.Band = new QLabel(f.Panel);
  f.Band->setObjectName("Image1");
  f.Band->setGeometry(0, 0, 453, 76);
  f.Band->setStyleSheet("background: rgb(0,45,93);");

  // Placed at y 20 inside the 76-pixel band, with a transparent background so the band shows
  // through.
  f.Caption = new QLabel(captionText, f.Panel);
  f.Caption->setObjectName(captionName);
  f.Caption->setGeometry(12, 20, 430, 36);
  QFont captionFont("Tahoma");
  captionFont.setPixelSize(21);
  captionFont.setBold(true);
  f.Caption->setFont(captionFont);
  f.Caption->setStyleSheet("color: white; background: transparent;");

  f.Language = new QLabel(f.Panel);
  f.Language->setObjectName("pn_langue");
  // Sits right under the band, from y 76 to 96, in the same dark colour.
  f.Language->setGeometry(0, 76, 453, 20);
  f.Language->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  f.Language->setStyleSheet("color: white; font-weight: bold; background: rgb(0,45,93);");

  f.Gauge = new QProgressBar(f.Panel);
  f.Gauge->setObjectName("Gauge1");
  f.Gauge->setGeometry(26, 166, 400, 20);
  f.Gauge->setTextVisible(false);

  f.Cancel = new QPushButton(QString::fromUtf8("Annuler"), f.Panel);
  f.Cancel->setObjectName("cancelbtn");
  f.Cancel->setGeometry(176, 200, 100, 28);

  // Centring relies on the fixed size set above.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  return f;
}

TdlgCompile::TdlgCompile(TCompileLoop* loop, QWidget* parent) : QDialog(parent), loop_(loop) {
  // The caption starts empty; Open fills it.
  const TPublicationFrame frame = BuildPublicationFrame(*this, "dlgCompile", 16, "label_caption", QString());
  Panel1 = frame.Panel;
  Image1 = frame.Band;
  label_caption = frame.Caption;
  pn_langue = frame.Language;
  Gauge1 = frame.Gauge;
  cancelbtn = frame.Cancel;

  LProjet = new QLabel(Panel1);
  LProjet->setObjectName("LProjet");
  LProjet->setGeometry(10, 104, 433, 24);
  LProjet->setAlignment(Qt::AlignCenter);
  // Created hidden: Open sets its text but never shows it.
  LProjet->setVisible(false);

  LRubrique = new QLabel(Panel1);
  LRubrique->setObjectName("LRubrique");
  LRubrique->setGeometry(10, 132, 433, 24);
  LRubrique->setAlignment(Qt::AlignCenter);
  // A bold copy of the dialog's Tahoma 16, shared by both labels.
  QFont bold = font();
  bold.setBold(true);
  LRubrique->setFont(bold);
  LProjet->setFont(bold);

  connect(cancelbtn, &QPushButton::clicked, this, &TdlgCompile::CancelBtnClick);
}

void TdlgCompile::CancelBtnClick() {
  // With a null loop the click has no effect.
  if (loop_) loop_->Cancel();
}

void TDialogCompileView::Open(TCompileLoop& loop, const std::string& caption, const std::string& language,
                              const std::string& project) {
  // Replaces any earlier dialog; the dialog keeps a pointer to the loop, so the loop must outlive
  // it until Close.
  dialog_ = std::make_unique<TdlgCompile>(&loop);
  // The main window greys out under the window for as long as it is up.
  ShowGrayedSplash(QStringToAnsi(dialog_->windowTitle()));
  dialog_->label_caption->setText(AnsiToQString(caption));
  dialog_->pn_langue->setText(AnsiToQString(language));
  dialog_->LProjet->setText(AnsiToQString(project));
  // Modal for the application while the loop turns the events: the steps
  // run between clicks, and nothing else starts meanwhile.
  dialog_->setWindowModality(Qt::ApplicationModal);
  // show rather than exec: Open returns at once and the loop goes on running its steps.
  dialog_->show();
}

void TDialogCompileView::SetMaximum(int maximum) {
  // Negative maxima become 0; a 0 to 0 range makes QProgressBar show its busy indicator.
  if (dialog_) dialog_->Gauge1->setRange(0, std::max(maximum, 0));
}

void TDialogCompileView::ShowTopic(const std::string& title) {
  if (dialog_) dialog_->LRubrique->setText(AnsiToQString(title));
}

void TDialogCompileView::StepProgress() {
  // Not clamped here; QProgressBar ignores a value beyond its maximum.
  if (dialog_) dialog_->Gauge1->setValue(dialog_->Gauge1->value() + 1);
}

void TDialogCompileView::ResetProgress() {
  if (dialog_) dialog_->Gauge1->setValue(0);
}

void TDialogCompileView::Close() {
  if (!dialog_) return;
  // The grey splash goes last, so the main window stays greyed until the dialog is gone; Close
  // with no dialog does nothing.
  dialog_->hide();
  dialog_.reset();
  HideGrayedSplash();
}
