/*
 * Builds and drives the frameless one-line input dialog. The constructor lays out the caption bar,
 * prompt, edit, check box and Ok. It wires Ok and Enter in the edit to result 1, X to result 2,
 * and the help icon to the help topic. The key and show handlers keep the keyboard on the edit,
 * and the mouse handlers let the caption bar drag the window. InputTextDialog fills the dialog,
 * runs it modally and reads the text back only when the result is 1.
 */
#include "services/dialogs/input_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

TDlgInput::TDlgInput(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgInput");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("QDialog#DlgInput { border: 1px solid #50607a; }");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 8);

  auto* bar = new QWidget(this);
  bar->setObjectName("captionbar");
  // The caption colour 1093012: $10AD94, blue first, so red 94, green AD, blue 10.
  bar->setStyleSheet("background: #94ad10; color: white;");
  bar->setAutoFillBackground(true);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(6, 2, 2, 2);
  thecaption = new QLabel(bar);
  thecaption->setObjectName("thecaption");
  QFont bold = thecaption->font();
  bold.setBold(true);
  thecaption->setFont(bold);
  barLayout->addWidget(thecaption, 1);
  aide = new QToolButton(bar);
  aide->setObjectName("aide");
  aide->setText("?");
  aide->setToolTip(QString::fromUtf8("Aide sur les signets"));
  aide->setAutoRaise(true);
  barLayout->addWidget(aide);
  closeButton = new QToolButton(bar);
  closeButton->setObjectName("X");
  closeButton->setText("X");
  closeButton->setAutoRaise(true);
  barLayout->addWidget(closeButton);
  layout->addWidget(bar);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(10, 6, 10, 0);
  Invite = new QLabel(this);
  Invite->setObjectName("Invite");
  body->addWidget(Invite);
  Texte = new QLineEdit(this);
  Texte->setObjectName("Texte");
  Texte->setMinimumWidth(320);
  body->addWidget(Texte);
  auto* row = new QHBoxLayout();
  news = new QCheckBox(QString::fromUtf8("Marquer comme nouveauté"), this);
  news->setObjectName("news");
  row->addWidget(news);
  row->addStretch();
  okButton = new QPushButton("Ok", this);
  okButton->setObjectName("Ok");
  row->addWidget(okButton);
  body->addLayout(row);
  layout->addLayout(body);

  // Result 1 is the only one InputTextDialog accepts. Result 2, or any other way of closing,
  // leaves the caller's text untouched.
  connect(okButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(closeButton, &QToolButton::clicked, this, [this] { done(2); });
  connect(Texte, &QLineEdit::returnPressed, this, [this] { done(1); });
  connect(aide, &QToolButton::clicked, this, [this] {
    // The topic is pushed, shown and popped, so the help's topic stack is left as it was found.
    // Nothing happens without a help object or with an empty HelpPage.
    if (TkaskF1* help = HelpTopics(); help != nullptr && !HelpPage.empty()) {
      help->PushTopic(HelpPage);
      help->ShowTopic();
      help->PopTopic();
    }
  });
}

void TDlgInput::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape are settled by the shared helper first; a key it takes goes no further.
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  // Typing goes to the edit, also while no control of the dialog holds the
  // keyboard (a window that was never activated).
  if (!event->text().isEmpty() && event->text().at(0).isPrint() && !Texte->hasFocus()) {
    Texte->setFocus(Qt::OtherFocusReason);
    // The same event is forwarded, so the first character typed lands in the edit instead of being
    // lost to the focus change.
    QApplication::sendEvent(Texte, event);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDlgInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activateWindow();
  Texte->setFocus(Qt::ActiveWindowFocusReason);
  // Once on screen the dialog asks for the keyboard again: a display without
  // a window manager activates no window by itself.
  QTimer::singleShot(0, this, [this] {
    activateWindow();
    Texte->setFocus(Qt::ActiveWindowFocusReason);
  });
}

void TDlgInput::mousePressEvent(QMouseEvent* event) {
  // The caption bar moves the dialog.
  QWidget* at = childAt(event->position().toPoint());
  // Only a press on the bar itself or on its caption label starts a drag. The help and X buttons
  // are children of the bar, so childAt returns them instead and they stay plain clicks.
  dragging_ = at != nullptr && (at->objectName() == "captionbar" || at == thecaption);
  // Stores the pointer's offset from the frame's top-left. Example: a press at global (500,300)
  // with the frame at (400,250) keeps (100,50); a move to (520,310) then puts the dialog at
  // (420,260).
  dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TDlgInput::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - dragFrom_);
  QDialog::mouseMoveEvent(event);
}

bool InputTextDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                     const std::string& helpPage, int maxLength, std::string& text) {
  TDlgInput dialog(owner);
  dialog.HelpPage = helpPage;
  dialog.aide->setVisible(!helpPage.empty());
  // Only the exact text "!" offers the check box and starts the edit empty; any other text is
  // placed in the edit for editing.
  const bool newsBox = text == "!";
  dialog.news->setVisible(newsBox);
  dialog.Texte->setText(newsBox ? QString() : AnsiToQString(text));
  dialog.thecaption->setText(AnsiToQString(caption));
  dialog.setWindowTitle(AnsiToQString(caption));
  dialog.Invite->setText(AnsiToQString(prompt));
  // Zero or a negative length keeps QLineEdit's own limit.
  if (maxLength > 0) dialog.Texte->setMaxLength(maxLength);
  // The size is settled before centring, so CenterControlOnMouse works with the final frame.
  dialog.adjustSize();
  CenterControlOnMouse(&dialog);
  dialog.Texte->setFocus();
  if (dialog.exec() != 1) return false;
  text = QStringToAnsi(dialog.Texte->text());
  // The marker is prepended only when the box was both offered and ticked.
  if (newsBox && dialog.news->isChecked()) text = std::string(1, '\x05') + text;
  return true;
}
