/*
 * Implements the topic search dialog and the functions that run it on a list of titles or on an
 * outline. TFindRubrique keeps its own copy of the titles. SetSorted rebuilds the list from that
 * copy, either sorted case-insensitively or in the given order, and resets the search position.
 * Typing lowers the search text and searches from the top, while "Suivant" continues after the
 * last hit and wraps around. The dialog has its own caption bar and can be moved by dragging it
 * through drag_.
 */
#include "editor/dialogs/topic_choosers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/caption_bar.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

TFindRubrique::TFindRubrique(QWidget* owner, std::vector<std::string> titles) : QDialog(owner), titles_(std::move(titles)) {
  setObjectName("FindRubrique");
  auto* layout = new QVBoxLayout(this);
  const TCaptionBar bar = AddCaptionBar(this, layout, "X", 0);
  thecaption = bar.caption;
  thecaption->setText(QString::fromUtf8("      Rechercher une rubrique"));
  fermer = bar.close;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(10, 6, 10, 0);
  auto* searchRow = new QHBoxLayout();
  recherche = new QLineEdit(this);
  recherche->setObjectName("recherche");
  searchRow->addWidget(recherche, 1);
  suivant = new QPushButton("Suivant", this);
  suivant->setObjectName("suivant");
  suivant->setAutoDefault(false);
  searchRow->addWidget(suivant);
  body->addLayout(searchRow);
  liste = new QListWidget(this);
  liste->setObjectName("liste");
  liste->setMinimumSize(320, 300);
  body->addWidget(liste, 1);
  auto* row = new QHBoxLayout();
  trier = new QCheckBox("Trier les rubriques", this);
  trier->setObjectName("trier");
  trier->setChecked(true);
  row->addWidget(trier);
  row->addStretch();
  valider = new QPushButton("Valider", this);
  valider->setObjectName("valider");
  annuler = new QPushButton("Annuler", this);
  annuler->setObjectName("annuler");
  annuler->setAutoDefault(false);
  row->addWidget(valider);
  row->addWidget(annuler);
  body->addLayout(row);
  layout->addLayout(body);

  // Matches the "Trier" box, which starts checked; toggled does not fire for that initial state.
  SetSorted(true);
  // textEdited is emitted only for user edits, so the setText below does not re-enter this
  // handler; the caret is restored because setText moves it to the end.
  connect(recherche, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The search field holds lower case only.
    const QString lower = AnsiToQString(AnsiLowerCase(QStringToAnsi(text)));
    if (lower != text) {
      const int caret = recherche->cursorPosition();
      recherche->setText(lower);
      recherche->setCursorPosition(caret);
    }
    SearchFrom(0);
  });
  connect(suivant, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(trier, &QCheckBox::toggled, this, [this](bool on) { SetSorted(on); });
  connect(valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(fermer, &QToolButton::clicked, this, [this] { done(2); });
  connect(liste, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
  CenterControlOnMouse(this);
}

// stable_sort keeps titles that compare equal ignoring case in their original order. lastHit_ = -1
// makes the next FindNext start at row 0.
void TFindRubrique::SetSorted(bool sorted) {
  std::vector<std::string> shown = titles_;
  if (sorted)
    std::stable_sort(shown.begin(), shown.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  liste->clear();
  for (const std::string& title : shown) liste->addItem(AnsiToQString(title));
  lastHit_ = -1;
}

// Both sides are lowered, so the match is a case-insensitive substring match, and empty text
// matches the first row checked. Rows are tried with wrap-around: with 5 rows and from 3, the
// order is 3, 4, 0, 1, 2. With no match, the selection and lastHit_ stay as they were and the
// result is false.
bool TFindRubrique::SearchFrom(int from) {
  const std::string text = AnsiLowerCase(QStringToAnsi(recherche->text()));
  const int count = liste->count();
  if (count == 0) return false;
  if (from < 0 || from >= count) from = 0;
  for (int n = 0; n < count; ++n) {
    const int i = (from + n) % count;
    if (AnsiLowerCase(QStringToAnsi(liste->item(i)->text())).find(text) != std::string::npos) {
      liste->setCurrentRow(i);
      lastHit_ = i;
      return true;
    }
  }
  return false;
}

// After a hit on the last row, lastHit_ + 1 equals the row count, so SearchFrom goes back to row
// 0.
void TFindRubrique::FindNext() { SearchFrom(lastHit_ + 1); }

// Empty when there is no current item or the current item is not selected.
std::string TFindRubrique::Chosen() const {
  const QListWidgetItem* item = liste->currentItem();
  return item != nullptr && item->isSelected() ? QStringToAnsi(item->text()) : std::string();
}

void TFindRubrique::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TFindRubrique::mousePressEvent(QMouseEvent* event) {
  drag_.Press(this, event);
  QDialog::mousePressEvent(event);
}

void TFindRubrique::mouseMoveEvent(QMouseEvent* event) {
  drag_.Move(this, event);
  QDialog::mouseMoveEvent(event);
}

std::string ChooseTopic(QWidget* owner, const std::vector<std::string>& titles) {
  TFindRubrique dialog(owner, titles);
  if (dialog.exec() != 1) return {};
  return dialog.Chosen();
}

// Takes outline items 2 to ItemCount inclusive, leaving out item 1.
std::string ChooseTopic(QWidget* owner, const TOutline& outline) {
  std::vector<std::string> titles;
  for (int i = 2; i <= outline.ItemCount(); ++i) titles.push_back(outline.Items(i)->Text());
  return ChooseTopic(owner, titles);
}

// Keeps only titles whose GetTopicStyle is 2 and puts the popup message in the caption, with the
// same leading spaces as the default caption.
std::string ChoosePopupTopic(QWidget* owner, const TOutline& outline) {
  std::vector<std::string> titles;
  for (int i = 2; i <= outline.ItemCount(); ++i) {
    const std::string& title = outline.Items(i)->Text();
    if (GetTopicStyle(title) == 2) titles.push_back(title);
  }
  TFindRubrique dialog(owner, titles);
  dialog.thecaption->setText(AnsiToQString("      " + MsgReferencePopup()));
  if (dialog.exec() != 1) return {};
  return dialog.Chosen();
}
