/*
 * Shows the program's help in a window built on first use, with a browser inside it. Page names
 * become file addresses, or a "data:" notice for a missing page, through PageAddress. The index
 * and search pages are generated as HTML, written into a temporary folder and shown as files.
 * Contents, index and search buttons on the bar call the same methods the help hook exposes. Links
 * the browser intercepts are passed to the handler given at construction.
 */
#include "mainwindow/help_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/net/universal_browser.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_pages.h"

THelpWindow::THelpWindow(std::string helpFolder, std::function<void(TUniversalBrowser*)> linkHandler)
    : folder_(std::move(helpFolder)), linkHandler_(std::move(linkHandler)) {}

THelpWindow::~THelpWindow() {
  // The browser is released before the window whose panel holds its view.
  browser_.reset();
  window_.reset();
}

std::string THelpWindow::PageAddress(const std::string& page) const {
  std::string name = page;
  std::string anchor;
  // "html/a.htm#top" splits into "html/a.htm" and "#top", and the '#' is kept in the anchor.
  const std::size_t hash = name.find('#');
  if (hash != std::string::npos) {
    anchor = name.substr(hash);
    name.erase(hash);
  }
  while (!name.empty() && (name[0] == '/' || name[0] == '\\')) name.erase(0, 1);
  const std::string file = folder_ + NormalizeSeparators(name);
  // Empty names, names holding "..", and names with no file all get the notice.
  if (!name.empty() && name.find("..") == std::string::npos && FileExists(file)) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(FsPath(file).string()));
    // An anchor of "#" alone adds no fragment.
    if (anchor.size() > 1) url.setFragment(AnsiToQString(anchor.substr(1)));
    return QStringToAnsi(url.toString(QUrl::FullyEncoded));
  }
  // The notice repeats the asked name, or "(aucune)" for an empty one, and is percent-encoded into
  // the address.
  const std::string notice = "<html><head><meta charset=\"utf-8\"><title>Aide</title></head><body>"
                             "<p>Page d'aide introuvable : " +
                             AnsiToUtf8(page.empty() ? std::string("(aucune)") : page) + "</p></body></html>";
  return "data:text/html;charset=utf-8," +
         QUrl::toPercentEncoding(QString::fromStdString(notice)).toStdString();
}

void THelpWindow::MakeWindow() {
  window_ = std::make_unique<QWidget>();
  window_->setObjectName("FAideVarnel");
  window_->setWindowTitle("Aide de Varnel");
  // Closing the main window ends the program even while the help is open.
  window_->setAttribute(Qt::WA_QuitOnClose, false);
  window_->resize(820, 640);
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget(window_.get());
  bar->setObjectName("barre_aide");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 4, 4, 4);
  // Each button is a child of the bar and runs its action when clicked; the bar is the
  // connection's context, so the connection ends with it.
  auto button = [bar, row](const char* name, const QString& caption, std::function<void()> action) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(b, &QToolButton::clicked, bar, [action = std::move(action)] { action(); });
    row->addWidget(b);
    return b;
  };
  button("btn_sommaire", QString::fromUtf8("Sommaire"), [this] { ShowContents(); });
  button("btn_index", QString::fromUtf8("Index"), [this] { ShowIndex(); });
  search_ = new QLineEdit(bar);
  search_->setObjectName("edit_recherche");
  search_->setPlaceholderText(QString::fromUtf8("Rechercher dans l'aide…"));
  search_->setClearButtonEnabled(true);
  row->addWidget(search_, 1);
  // Pressing Enter in the field and the search button both search the field's current text.
  QObject::connect(search_, &QLineEdit::returnPressed, bar, [this] { Search(search_->text()); });
  button("btn_rechercher", QString::fromUtf8("Rechercher"), [this] { Search(search_->text()); });
  layout->addWidget(bar);
  auto* panel = new QFrame(window_.get());
  panel->setObjectName("pn_aide_varnel");
  layout->addWidget(panel, 1);
  browser_ = std::make_unique<TUniversalBrowser>();
  browser_->RecordLinks = true;
  // The handler is called only when one was given at construction.
  browser_->OnBeforeNavigate = [this](TUniversalBrowser* sender) {
    if (linkHandler_) linkHandler_(sender);
  };
  browser_->CreateIEBrowser(panel);
}

void THelpWindow::Show(const std::string& address) {
  // The window is built once; later calls reuse it and only navigate.
  if (!window_) MakeWindow();
  browser_->Navigate(address);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void THelpWindow::ShowMadePage(const char* fileName, const QString& html) {
  // One temporary folder serves all generated pages for the window's lifetime, so each search
  // overwrites the previous "recherche.htm".
  if (!madePages_) madePages_ = std::make_unique<QTemporaryDir>();
  if (!madePages_->isValid()) {
    // When no temporary folder can be made, the contents page is shown instead.
    Show(PageAddress(kContentsPage));
    return;
  }
  const std::string file = QStringToAnsi(madePages_->filePath(QString::fromLatin1(fileName)));
  const QByteArray bytes = html.toUtf8();
  try {
    // The page is written as UTF-8; if writing fails, the contents page is shown instead.
    WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const std::exception&) {
    Show(PageAddress(kContentsPage));
    return;
  }
  Show(QStringToAnsi(QUrl::fromLocalFile(madePages_->filePath(QString::fromLatin1(fileName))).toString(QUrl::FullyEncoded)));
}

void THelpWindow::ShowTopic(const std::string& page) { Show(PageAddress(page)); }

void THelpWindow::ShowContext(int context) {
  const QString page = HelpContextPage(folder_, context);
  ShowTopic(page.isEmpty() ? std::string(kContentsPage) : page.toStdString());
}

namespace {
std::function<QString(const QString&)> PageUrlMaker(const std::string& folder) {
  return [folder](const QString& page) {
    // Builds absolute file addresses of help pages for the links inside generated pages.
    return QUrl::fromLocalFile(QString::fromStdString(FsPath(folder).string()) + page).toString(QUrl::FullyEncoded);
  };
}
}  // namespace

void THelpWindow::ShowSearch() {
  ShowMadePage("recherche.htm", HelpSearchHtml({}, QString(), PageUrlMaker(folder_)));
  // The field exists here because ShowMadePage went through Show, which builds the window.
  search_->setFocus();
  search_->selectAll();
}

void THelpWindow::Search(const QString& query) {
  const std::vector<THelpPage> pages = ReadHelpPages(folder_);
  ShowMadePage("recherche.htm", HelpSearchHtml(pages, query, PageUrlMaker(folder_)));
  // The field is updated only when the query came from elsewhere, so typing in it is not
  // disturbed.
  if (search_ != nullptr && search_->text() != query) search_->setText(query);
}

void THelpWindow::ShowContents() { ShowTopic(kContentsPage); }

void THelpWindow::ShowIndex() { ShowMadePage("index.htm", HelpIndexHtml(ReadHelpPages(folder_), PageUrlMaker(folder_))); }
