#include "mainwindow/ribbon/ribbon.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>

TRibbon::TRibbon(QWidget* mainForm, QWidget* hostPanel) : mainForm_(mainForm), host_(hostPanel) {
  form_ = new QWidget(host_);
  form_->setObjectName("FRibbon");
  form_->setAutoFillBackground(true);
  tabs_ = new QTabBar(form_);
  tabs_->setObjectName("tabRibbon");
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setMouseTracking(true);
  tabs_->installEventFilter(this);
  page_ = new QFrame(form_);
  page_->setObjectName("ActivePage");
  page_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this] { ShowPage(); });
  // The product tab carries the product's name; the project tabs come with a project.
  AddTab("Varnel", "W");
  SelectTab(0);
  height_ = host_->height() - 2;
  host_->installEventFilter(this);
  Layout();
  form_->show();
}

TRibbon::~TRibbon() {
  if (host_) host_->removeEventFilter(this);
  delete form_.data();
}

int TRibbon::TabRowHeight() const { return tabs_->sizeHint().height() + 2; }

void TRibbon::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Layout();
}

void TRibbon::SetHoverActivation(bool on) { hover_ = on; }

void TRibbon::AddTab(const QString& caption, const QString& keyLetter) {
  auto* page = new QWidget(page_);
  page->setObjectName(QStringLiteral("page%1").arg(pages_.size()));
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 2, 4, 2);
  row->addStretch();
  page->hide();
  pages_.push_back(page);
  const int index = tabs_->addTab(caption);
  tabs_->setTabData(index, keyLetter);
  Layout();
}

QToolButton* TRibbon::AddButton(int tab, const char* name, const QString& caption, const QString& hint,
                                std::function<void()> handler) {
  if (tab < 0 || tab >= static_cast<int>(pages_.size())) return nullptr;
  QWidget* page = pages_[static_cast<std::size_t>(tab)];
  auto* button = new QToolButton(page);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  row->insertWidget(row->count() - 1, button);
  QObject::connect(button, &QToolButton::clicked, this, [handler] {
    if (handler) handler();
  });
  return button;
}

void TRibbon::SetTabShown(int tab, bool shown) {
  if (tab < 0 || tab >= tabs_->count()) return;
  if (!shown && tabs_->currentIndex() == tab) tabs_->setCurrentIndex(0);
  tabs_->setTabVisible(tab, shown);
}

void TRibbon::ShowPage() {
  for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(static_cast<int>(i) == tabs_->currentIndex());
}

void TRibbon::SelectTab(int index) {
  if (!tabs_->isEnabled() || index == tabs_->currentIndex()) return;
  tabs_->setCurrentIndex(index < 0 ? 0 : (index >= tabs_->count() ? tabs_->count() - 1 : index));
}

int TRibbon::ActiveTab() const { return tabs_->currentIndex(); }

void TRibbon::Layout() {
  form_->setGeometry(1, 1, host_->width() - 2, height_ < 0 ? 0 : height_);
  const int tabHeight = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, form_->width(), tabHeight);
  page_->setGeometry(1, tabHeight + 1, form_->width() - 2, form_->height() - tabHeight - 2);
  page_->setVisible(form_->height() > tabHeight + 2);
  for (QWidget* page : pages_) page->setGeometry(0, 0, page_->width(), page_->height());
  ShowPage();
  form_->raise();
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) {
    Layout();
  } else if (watched == tabs_) {
    if (event->type() == QEvent::Enter) {
      Expand();
    } else if (event->type() == QEvent::MouseMove && hover_) {
      const int index = tabs_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (index >= 0 && tabs_->isTabVisible(index)) SelectTab(index);
    }
  }
  return QObject::eventFilter(watched, event);
}
