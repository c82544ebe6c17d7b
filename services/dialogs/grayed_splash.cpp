/*
 * Keeps one process-wide overlay and a stack of nested requests. ShowGrayedSplash builds the
 * overlay on first use, pushes the title together with the window that is active at that moment,
 * and covers the main window. HideGrayedSplash pops one entry, raises the window it remembered,
 * and either shows the title below it or frees the overlay when the stack is empty.
 * RestoreGrayedSplash raises the overlay, then the remembered window, then the dialog, in that
 * order. Only showing depends on the INI; hiding and restoring run regardless and do nothing on an
 * empty stack.
 */
#include "services/dialogs/grayed_splash.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"

namespace {

// One nested request: the title it showed and the window that was active before the overlay
// appeared. QPointer becomes null if that window is destroyed meanwhile.
struct TEntry {
  std::string title;
  QPointer<QWidget> form;
};

struct TOverlay {
  QPointer<QWidget> window;
  QLabel* titre = nullptr;
  std::vector<TEntry> stack;
};

// A function-local static, built on the first call and shared by every function here.
TOverlay& Overlay() {
  static TOverlay overlay;
  return overlay;
}

bool Enabled() {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return false;
  // Both keys must be non-zero. Without an application INI the overlay stays off.
  return ini->ReadInteger("CONFIG", "grayedbox", 1) != 0 && ini->ReadInteger("CONFIG", "showgrayedbox", 0) != 0;
}

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "MainForm" && w->isVisible()) return w;
  return nullptr;
}

void Make(TOverlay& o) {
  // Built once and reused until HideGrayedSplash frees it after the last entry.
  if (o.window) return;
  auto* w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  w->setObjectName("GrayedSpash");
  // Closing the window does not delete it, so only HideGrayedSplash frees it.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  // Colour 4210752 ($404040) and the title panel's 2368548 ($242424).
  w->setStyleSheet("QWidget#GrayedSpash { background: #404040; } QLabel#titre { background: #242424; color: white; }");
  w->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  o.titre = new QLabel(w);
  o.titre->setObjectName("titre");
  o.titre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  o.titre->setMargin(10);
  QFont font = o.titre->font();
  font.setPointSize(font.pointSize() + 4);
  font.setBold(true);
  o.titre->setFont(font);
  layout->addWidget(o.titre);
  layout->addStretch();
  // 220 out of 255 is about 86% opaque, so the main window shows faintly through.
  w->setWindowOpacity(220.0 / 255.0);
  o.window = w;
}

}  // namespace

void ShowGrayedSplash(const std::string& title) {
  if (!Enabled()) return;
  TOverlay& o = Overlay();
  Make(o);
  // Pushed before show(), so activeWindow is still the caller's form and not the overlay.
  o.stack.push_back({title, QApplication::activeWindow()});
  o.titre->setText(AnsiToQString(title));
  // Without a visible main form the overlay keeps whatever geometry it had before.
  if (QWidget* main = MainWindow()) o.window->setGeometry(main->frameGeometry());
  o.window->show();
}

void RestoreGrayedSplash(QWidget* dialog) {
  TOverlay& o = Overlay();
  if (o.window) {
    o.window->show();
    o.window->raise();
  }
  // Raised after the overlay and before the dialog, so the dialog ends on top.
  if (!o.stack.empty() && o.stack.back().form) o.stack.back().form->raise();
  if (dialog != nullptr) {
    dialog->show();
    dialog->raise();
  }
}

void HideGrayedSplash() {
  TOverlay& o = Overlay();
  if (o.stack.empty()) return;
  if (o.stack.back().form) o.stack.back().form->raise();
  o.stack.pop_back();
  if (!o.stack.empty()) {
    if (o.titre != nullptr) o.titre->setText(AnsiToQString(o.stack.back().title));
    return;
  }
  // Deleting the parentless overlay also deletes its child label, which is why titre is reset
  // along with it.
  delete o.window.data();
  o.window = nullptr;
  o.titre = nullptr;
}

QWidget* GrayedSplashWindow() { return Overlay().window.data(); }

std::string GrayedSplashTitle() {
  const TOverlay& o = Overlay();
  return o.stack.empty() ? std::string() : o.stack.back().title;
}
