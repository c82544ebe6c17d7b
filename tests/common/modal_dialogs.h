#pragma once
// Answering a modal dialog from a test: the action runs on the dialog of that
// class as soon as it is the active modal window (looked for from the event
// loop that the dialog's exec() runs), so that a test fills and clicks it as
// the author would. A dialog that never comes leaves the action unrun.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class D>
void OnModalTry(std::function<void(D&)> action, int left) {
  if (auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget())) {
    action(*dialog);
    return;
  }
  if (left > 0) QTimer::singleShot(5, [action, left] { OnModalTry<D>(action, left - 1); });
}

template <class D>
void OnModal(std::function<void(D&)> action, int tries = 1000) {
  QTimer::singleShot(0, [action, tries] { OnModalTry<D>(action, tries); });
}
