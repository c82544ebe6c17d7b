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

TdlgCompile::TdlgCompile(TCompileLoop* loop, QWidget* parent) : QDialog(parent), loop_(loop) {
  setObjectName("dlgCompile");
  setWindowTitle("Publication");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(453, 242);
  QFont font("Tahoma");
  font.setPixelSize(16);
  setFont(font);
  setStyleSheet("QDialog { background: white; }");

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 453, 242);
  Panel1->setStyleSheet("QFrame#Panel1 { background: white; }");

  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 453, 76);
  Image1->setStyleSheet("background: rgb(0,45,93);");

  label_caption = new QLabel(Panel1);
  label_caption->setObjectName("label_caption");
  label_caption->setGeometry(12, 20, 430, 36);
  QFont captionFont("Tahoma");
  captionFont.setPixelSize(21);
  captionFont.setBold(true);
  label_caption->setFont(captionFont);
  label_caption->setStyleSheet("color: white; background: transparent;");

  pn_langue = new QLabel(Panel1);
  pn_langue->setObjectName("pn_langue");
  pn_langue->setGeometry(0, 76, 453, 20);
  pn_langue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pn_langue->setStyleSheet("color: white; font-weight: bold; background: rgb(0,45,93);");

  LProjet = new QLabel(Panel1);
  LProjet->setObjectName("LProjet");
  LProjet->setGeometry(10, 104, 433, 24);
  LProjet->setAlignment(Qt::AlignCenter);
  LProjet->setVisible(false);

  LRubrique = new QLabel(Panel1);
  LRubrique->setObjectName("LRubrique");
  LRubrique->setGeometry(10, 132, 433, 24);
  LRubrique->setAlignment(Qt::AlignCenter);
  QFont bold = font;
  bold.setBold(true);
  LRubrique->setFont(bold);
  LProjet->setFont(bold);

  Gauge1 = new QProgressBar(Panel1);
  Gauge1->setObjectName("Gauge1");
  Gauge1->setGeometry(26, 166, 400, 20);
  Gauge1->setTextVisible(false);

  cancelbtn = new QPushButton(QString::fromUtf8("Annuler"), Panel1);
  cancelbtn->setObjectName("cancelbtn");
  cancelbtn->setGeometry(176, 200, 100, 28);
  connect(cancelbtn, &QPushButton::clicked, this, &TdlgCompile::CancelBtnClick);

  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void TdlgCompile::CancelBtnClick() {
  if (loop_) loop_->Cancel();
}

void TDialogCompileView::Open(TCompileLoop& loop, const std::string& caption, const std::string& language,
                              const std::string& project) {
  dialog_ = std::make_unique<TdlgCompile>(&loop);
  // The main window greys out under the window for as long as it is up.
  ShowGrayedSplash(QStringToAnsi(dialog_->windowTitle()));
  dialog_->label_caption->setText(AnsiToQString(caption));
  dialog_->pn_langue->setText(AnsiToQString(language));
  dialog_->LProjet->setText(AnsiToQString(project));
  // Modal for the application while the loop turns the events: the steps
  // run between clicks, and nothing else starts meanwhile.
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->show();
}

void TDialogCompileView::SetMaximum(int maximum) {
  if (dialog_) dialog_->Gauge1->setRange(0, std::max(maximum, 0));
}

void TDialogCompileView::ShowTopic(const std::string& title) {
  if (dialog_) dialog_->LRubrique->setText(AnsiToQString(title));
}

void TDialogCompileView::StepProgress() {
  if (dialog_) dialog_->Gauge1->setValue(dialog_->Gauge1->value() + 1);
}

void TDialogCompileView::ResetProgress() {
  if (dialog_) dialog_->Gauge1->setValue(0);
}

void TDialogCompileView::Close() {
  if (!dialog_) return;
  dialog_->hide();
  dialog_.reset();
  HideGrayedSplash();
}
