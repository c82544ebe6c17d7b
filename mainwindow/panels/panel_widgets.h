#pragma once
// Small makers shared by the main window's panels: a widget with its object
// name, a flat frame, a bare column or row, a titled strip, a tab control
// over its notebook and a page of it.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>

namespace panel_widgets {

template <class W>
W* Named(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

inline QFrame* FlatFrame(QWidget* parent, const char* name) {
  auto* frame = Named<QFrame>(parent, name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

inline QVBoxLayout* ColumnOf(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

inline QHBoxLayout* RowOf(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// A title strip over a side panel (the rounded title panels of the window).
inline QLabel* TitleStrip(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setContentsMargins(4, 1, 4, 1);
  return label;
}

// A tab control over its notebook: the tab widget carries the tab control's
// name and its page stack the notebook's.
inline QTabWidget* TabsOver(QWidget* parent, const char* name, const char* notebook, QStackedWidget*& stack) {
  auto* tabs = Named<QTabWidget>(parent, name);
  tabs->setDocumentMode(true);
  stack = tabs->findChild<QStackedWidget*>();
  if (stack != nullptr) stack->setObjectName(notebook);
  return tabs;
}

inline QWidget* AddTabPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget();
  page->setObjectName(name);
  tabs->addTab(page, QString::fromUtf8(caption));
  return page;
}

}  // namespace panel_widgets
