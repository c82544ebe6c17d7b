/*
 * TRibbonRow lays out a page's groups in one horizontal layout and fills them with tool buttons
 * and check boxes. Each new group gets a grid that Place fills two rows at a time. Each control's
 * click is wired to its handler. When letters are given, the same handler is also registered as a
 * key tip on the page the row was built for.
 */
#include "mainwindow/ribbon/ribbon_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolButton>

#include "mainwindow/ribbon/ribbon_page.h"

TRibbonRow::TRibbonRow(TeCustomForm* page) : page_(page), row_(new QHBoxLayout(page)) {
  row_->setContentsMargins(4, 2, 4, 2);
  row_->setSpacing(4);
  // The stretch is kept last: AddGroup inserts before it (count() - 1), so groups pack to the left
  // and the free room stays at the right.
  row_->addStretch();
}

void TRibbonRow::Place(QWidget* holder, QWidget* control) {
  if (auto* grid = dynamic_cast<QGridLayout*>(holder->layout())) {
    const int count = grid->count();
    // Fills column by column: with 3 controls already placed, the fourth goes to row 1, column 1
    // (3 % 2, 3 / 2), and the fifth to row 0, column 2.
    grid->addWidget(control, count % 2, count / 2);
  } else if (holder->layout() != nullptr) {
    holder->layout()->addWidget(control);
  }
}

TRibbonGroup* TRibbonRow::AddGroup(const char* name, const QString& caption) {
  auto* group = new TRibbonGroup(caption, page_);
  group->setObjectName(name);
  // The controls stand in two rows, column after column, so that their
  // captions keep their room on a window of ordinary width.
  auto* inside = new QGridLayout(group);
  // The bottom margin keeps the controls clear of the caption strip that TRibbonGroup paints along
  // its bottom edge.
  inside->setContentsMargins(4, 2, 4, TRibbonGroup::kCaptionHeight + 2);
  inside->setSpacing(2);
  row_->insertWidget(row_->count() - 1, group);
  return group;
}

void TRibbonRow::MoveToLeft(TRibbonGroup* group) {
  if (row_->indexOf(group) == 0) return;
  row_->removeWidget(group);
  row_->insertWidget(0, group);
}

QToolButton* TRibbonRow::AddButton(QWidget* group, const char* name, const QString& caption,
                                   const QString& hint, const QString& letters, std::function<void()> click,
                                   bool toggle) {
  auto* button = new QToolButton(group);
  button->setObjectName(name);
  // With an empty caption the hint becomes the visible text.
  button->setText(caption.isEmpty() ? hint : caption);
  // Alt with a letter belongs to the key tips, not to the caption's underlined letter.
  button->setShortcut(QKeySequence());
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setCheckable(toggle);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Place(group, button);
  // The connection's context is the page, so it is dropped when the page is destroyed.
  QObject::connect(button, &QToolButton::clicked, page_, [click] {
    if (click) click();
  });
  if (!letters.isEmpty()) {
    // The key tip has already inverted a toggle's state when this runs.
    page_->AddKeyTip(button, letters, [click](QWidget*) {
      if (click) click();
    });
  }
  return button;
}

QCheckBox* TRibbonRow::AddCheck(QWidget* group, const char* name, const QString& caption, const QString& hint,
                                const QString& letters, std::function<void()> changed) {
  auto* box = new QCheckBox(caption, group);
  box->setObjectName(name);
  box->setShortcut(QKeySequence());
  box->setToolTip(hint);
  Place(group, box);
  QObject::connect(box, &QCheckBox::clicked, page_, [changed] {
    if (changed) changed();
  });
  // click() inverts the box and emits clicked, so `changed` runs through the connection above
  // rather than being called directly.
  if (!letters.isEmpty()) page_->AddKeyTip(box, letters, [box](QWidget*) { box->click(); });
  return box;
}
