/*
 * Keeps one frameless, translucent tool window over the visible main window, showing a title,
 * together with a stack of (title, window active at the time) pairs. ShowGrayedSplash creates the
 * overlay on first use, pushes a pair and raises it. HideGrayedSplash brings back the window
 * remembered last, pops its pair, then shows the title below or deletes the overlay when the stack
 * is empty. Showing and restoring the overlay happen only while Active() holds, but hiding pops
 * whatever was pushed.
 */
#include "services/windows/grayed_splash.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>
#include <vector>

#include "services/text/qtext.h"
#include "services/windows/window_routines.h"

namespace {

class TGrayedSpash : public QWidget {
 public:
  // Tool window, no frame, never takes focus and is shown without activation: covering the main
  // window does not take the keyboard from the dialog in front of it.
  TGrayedSpash() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("GrayedSpash");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet("QWidget#GrayedSpash { background: rgb(64,64,64); }");
    titre = new QLabel(this);
    titre->setObjectName("titre");
    titre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titre->setMargin(10);
    titre->setStyleSheet("background: rgb(36,36,36); color: white;");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titre);
    layout->addStretch();
  }
  QLabel* titre = nullptr;
};

bool enabled = false;
// Freed with the last hide; never by a static destructor, which would run
// after the application is gone.
QPointer<TGrayedSpash> overlay;
std::vector<std::pair<std::string, QPointer<QWidget>>> stack;

// The first visible QMainWindow in the order Qt lists top-level widgets. When there is none, the
// overlay keeps the geometry it already had.
QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) return w;
  return nullptr;
}

bool Active() { return enabled && IsWindowAlphaAvailable(); }

// The QPointer reads null once the remembered window is destroyed, and then nothing is raised; a
// null active window pushed by ShowGrayedSplash gives the same.
void RaiseTop() {
  if (!stack.empty() && stack.back().second) {
    stack.back().second->show();
    stack.back().second->raise();
  }
}

}  // namespace

void SetGrayedSplashEnabled(bool on) { enabled = on; }
bool GrayedSplashEnabled() { return enabled; }

void ShowGrayedSplash(const std::string& title) {
  if (!Active()) return;
  if (!overlay) overlay = new TGrayedSpash;
  // QApplication::activeWindow() may be null; the pair is pushed all the same, so every show still
  // matches one hide.
  stack.emplace_back(title, QApplication::activeWindow());
  overlay->titre->setText(AnsiToQString(title));
  if (QWidget* main = MainWindow()) overlay->setGeometry(main->frameGeometry());
  SetWindowAlpha(overlay, 220);
  overlay->show();
  overlay->raise();
}

void RestoreGrayedSplash(QWidget* dialog) {
  if (Active() && overlay) {
    overlay->show();
    overlay->raise();
    RaiseTop();
  }
  if (dialog) {
    dialog->show();
    dialog->raise();
  }
}

void HideGrayedSplash() {
  if (stack.empty()) return;
  // The window that was active when this level was shown is brought back in front before its pair
  // is dropped.
  RaiseTop();
  stack.pop_back();
  if (!stack.empty()) {
    if (overlay) overlay->titre->setText(AnsiToQString(stack.back().first));
  } else {
    // Deleting through the QPointer clears it, so the next show builds a new overlay.
    delete overlay.data();
  }
}

QWidget* GrayedSplash() { return overlay; }
// Empty while no overlay exists.
std::string GrayedSplashTitle() { return overlay ? QStringToAnsi(overlay->titre->text()) : std::string(); }
