#pragma once
// Small makers shared by the main window's panels: every widget gets the
// object name the rest of the window and the language file know it by.
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <utility>

namespace panel_build {

template <class W, class... Args>
W* Make(QWidget* parent, const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

inline QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Make<QFrame>(parent, name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

inline QVBoxLayout* Column(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

inline QHBoxLayout* Row(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// A title strip over a side panel (the rounded title panels of the window).
inline QLabel* Title(QWidget* parent, const char* name, const char* text) {
  auto* label = Make<QLabel>(parent, name, QString::fromUtf8(text));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setContentsMargins(4, 1, 4, 1);
  return label;
}

inline QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
  auto* button = Make<QToolButton>(parent, name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// A tab control over its notebook: the tab widget carries the tab control's
// name and its page stack the notebook's.
inline QTabWidget* Tabs(QWidget* parent, const char* name, const char* notebook, QStackedWidget*& stack) {
  auto* tabs = Make<QTabWidget>(parent, name);
  tabs->setDocumentMode(true);
  stack = tabs->findChild<QStackedWidget*>();
  if (stack != nullptr) stack->setObjectName(notebook);
  return tabs;
}

inline QWidget* AddPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget();
  page->setObjectName(name);
  tabs->addTab(page, QString::fromUtf8(caption));
  return page;
}

}  // namespace panel_build
