#include "mainwindow/help_window.h"

#include <QFrame>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/net/universal_browser.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

THelpWindow::THelpWindow(std::string helpFolder, std::function<void(TUniversalBrowser*)> linkHandler)
    : folder_(std::move(helpFolder)), linkHandler_(std::move(linkHandler)) {}

THelpWindow::~THelpWindow() {
  browser_.reset();
  window_.reset();
}

std::string THelpWindow::PageAddress(const std::string& page) const {
  std::string name = page;
  std::string anchor;
  const std::size_t hash = name.find('#');
  if (hash != std::string::npos) {
    anchor = name.substr(hash);
    name.erase(hash);
  }
  while (!name.empty() && (name[0] == '/' || name[0] == '\\')) name.erase(0, 1);
  const std::string file = folder_ + NormalizeSeparators(name);
  if (!name.empty() && name.find("..") == std::string::npos && FileExists(file)) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(FsPath(file).string()));
    if (anchor.size() > 1) url.setFragment(AnsiToQString(anchor.substr(1)));
    return QStringToAnsi(url.toString(QUrl::FullyEncoded));
  }
  const std::string notice = "<html><head><meta charset=\"utf-8\"><title>Aide</title></head><body>"
                             "<p>Page d'aide introuvable : " +
                             AnsiToUtf8(page.empty() ? std::string("(aucune)") : page) + "</p></body></html>";
  return "data:text/html;charset=utf-8," +
         QUrl::toPercentEncoding(QString::fromStdString(notice)).toStdString();
}

void THelpWindow::Show(const std::string& address) {
  if (!window_) {
    window_ = std::make_unique<QWidget>();
    window_->setObjectName("FAideVarnel");
    window_->setWindowTitle("Aide de Varnel");
    // Closing the main window ends the program even while the help is open.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    window_->resize(820, 640);
    auto* panel = new QFrame(window_.get());
    panel->setObjectName("pn_aide_varnel");
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    browser_ = std::make_unique<TUniversalBrowser>();
    browser_->RecordLinks = true;
    browser_->OnBeforeNavigate = [this](TUniversalBrowser* sender) {
      if (linkHandler_) linkHandler_(sender);
    };
    browser_->CreateIEBrowser(panel);
  }
  browser_->Navigate(address);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void THelpWindow::ShowTopic(const std::string& page) { Show(PageAddress(page)); }

void THelpWindow::ShowContext(int) { ShowContents(); }

void THelpWindow::ShowSearch() { ShowContents(); }

void THelpWindow::ShowContents() { ShowTopic(kMainHelpPage); }

void THelpWindow::ShowIndex() { ShowContents(); }
