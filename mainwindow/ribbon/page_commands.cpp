#include "mainwindow/ribbon/page_commands.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "mainwindow/ribbon/ribbon_page.h"

TPageGroup AddPageGroup(TeCustomForm* page, QHBoxLayout* pageRow, const QString& caption) {
  TPageGroup group;
  group.Panel = new TRoundedPanel(caption, page);
  group.Row = new QHBoxLayout(group.Panel);
  group.Row->setContentsMargins(4, 2, 4, TRoundedPanel::kCaptionHeight + 2);
  group.Row->setSpacing(2);
  pageRow->addWidget(group.Panel);
  return group;
}

QToolButton* AddPageButton(TeCustomForm* page, const TPageGroup& group, const char* name, const QString& caption,
                           const QString& hint, const QString& letters, std::function<void()> click) {
  auto* button = new QToolButton(group.Panel);
  button->setObjectName(name);
  button->setText(caption.isEmpty() ? hint.section(' ', 0, 1) : caption);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  group.Row->addWidget(button);
  QObject::connect(button, &QToolButton::clicked, page, [click] {
    if (click) click();
  });
  if (!letters.isEmpty())
    page->AddKeyTip(button, letters, [click](QWidget*) {
      if (click) click();
    });
  return button;
}
