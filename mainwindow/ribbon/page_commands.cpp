/*
 * Builds the ribbon pages' groups and buttons. AddPageGroup creates a captioned panel with a grid
 * and appends it to the page's row. TPageGroup::Add fills that grid two rows per column.
 * AddPageButton makes a flat text-only button, places it with Add, and wires its click and its key
 * tip to the same action.
 */
#include "mainwindow/ribbon/page_commands.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "mainwindow/ribbon/ribbon_page.h"

TPageGroup AddPageGroup(TeCustomForm* page, QHBoxLayout* pageRow, const QString& caption) {
  TPageGroup group;
  // The caption's "&" marks its key letter; the strip shows the text alone.
  group.Panel = new TRibbonGroup(QString(caption).remove(QLatin1Char('&')), page);
  group.Grid = new QGridLayout(group.Panel);
  // The extra bottom margin leaves room for the group's caption below the controls.
  group.Grid->setContentsMargins(4, 2, 4, TRibbonGroup::kCaptionHeight + 2);
  group.Grid->setSpacing(1);
  pageRow->addWidget(group.Panel);
  return group;
}

void TPageGroup::Add(QWidget* control, int span) {
  // A wide control starts at the top of a column. With Count 3 and span 2, Count becomes 4, so the
  // control goes to row 0, column 2, spans two rows, and Count ends at 6.
  if (span > 1 && Count % 2 != 0) ++Count;
  Grid->addWidget(control, Count % 2, Count / 2, span, 1);
  Count += span;
  control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QToolButton* AddPageButton(TeCustomForm* page, TPageGroup& group, const char* name, const QString& caption,
                           const QString& hint, const QString& letters, std::function<void()> click) {
  auto* button = new QToolButton(group.Panel);
  button->setObjectName(name);
  // An empty caption shows the hint's first two space-separated words.
  button->setText(caption.isEmpty() ? hint.section(' ', 0, 1) : caption);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  group.Add(button);
  QObject::connect(button, &QToolButton::clicked, page, [click] {
    // An empty click function makes the button do nothing.
    if (click) click();
  });
  if (!letters.isEmpty())
    page->AddKeyTip(button, letters, [click](QWidget*) {
      if (click) click();
    });
  return button;
}
