/*
 * Shows the project log in a panel through an embedded web host. The host is built when the panel
 * is shown and destroyed when it is hidden. A host that cannot be built disables the viewer for
 * good. Its context menu saves or prints the current project's log.
 */
#include "mainwindow/log_viewer.h"

#include <QAction>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include "platform/browser/web_host.h"
#include "project/object/vr_project.h"
#include "services/files/paths.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"

TLogPanelViewer::TLogPanelViewer(QWidget* panel) : panel_(panel) {}

TLogPanelViewer::~TLogPanelViewer() = default;

void TLogPanelViewer::SetVisible(bool visible) {
  if (disabled_ || panel_ == nullptr) return;
  if (!visible) {
    panel_->hide();
    // Hiding destroys the host, so the next show builds a new one with no page loaded until
    // Navigate is called.
    browser_.reset();
    return;
  }
  if (!browser_) {
    try {
      browser_ = std::make_unique<TWebHost>(panel_);
      QWidget* view = browser_->ViewWidget();
      // A host without a view is handled like a host that could not be built.
      if (view == nullptr) throw std::runtime_error("no view");
      view->setContextMenuPolicy(Qt::ActionsContextMenu);
      auto* save = new QAction(QStringLiteral("Enregistrer sous..."), view);
      auto* print = new QAction(QStringLiteral("Imprimer..."), view);
      view->addAction(save);
      view->addAction(print);
      // The project is looked up when the action fires, so it follows the project open at that
      // time.
      QObject::connect(save, &QAction::triggered, [] {
        if (TkaskVrProject* project = VrProject(); project != nullptr && project->Log) project->Log->SaveLogAs();
      });
      QObject::connect(print, &QAction::triggered, [] {
        if (TkaskVrProject* project = VrProject(); project != nullptr && project->Log) project->Log->PrintLog();
      });
    } catch (const std::exception&) {
      browser_.reset();
      // Once disabled, every later SetVisible returns at once and the panel stays hidden.
      disabled_ = true;
      panel_->hide();
      return;
    }
  }
  panel_->show();
  browser_->ResizeToPanel();
}

bool TLogPanelViewer::IsVisible() const {
  return !disabled_ && panel_ != nullptr && browser_ != nullptr && panel_->isVisible();
}

void TLogPanelViewer::Navigate(const std::string& file) {
  // Nothing happens while hidden or when the file does not exist.
  if (browser_ && FileExists(file)) browser_->Navigate(QUrl::fromLocalFile(AnsiToQString(file)).toString());
}

bool TLogPanelViewer::IsBusy() const { return browser_ && browser_->IsBusy(); }

void TLogPanelViewer::Print() {
  if (browser_) browser_->Print();
}

std::string TLogPanelViewer::AskSaveFile(const std::string& folder) {
  const QString file = QFileDialog::getSaveFileName(panel_, QString(), AnsiToQString(folder), QStringLiteral("*.htm"));
  if (file.isEmpty()) return {};
  std::string name = QStringToAnsi(file);
  // ".htm" is added only without an extension: "log" becomes "log.htm", while "log.txt" stays as
  // it is.
  if (ExtractFileExt(name).empty()) name += ".htm";
  return name;
}
