#include "mainwindow/ribbon/ribbon.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QTabBar>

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
  const int index = tabs_->addTab(caption);
  tabs_->setTabData(index, keyLetter);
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
