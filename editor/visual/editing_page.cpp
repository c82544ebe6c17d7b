/*
 * Hosts the visual editor's page. The constructor stacks the toolbar, edit and property panels,
 * makes a private temporary folder with an html subfolder, and connects the page host's events to
 * the toolbar and caret handlers. LoadDocument writes the project style sheet and its pictures
 * into that folder when they are stale, wraps the editor HTML in a full page through BuildPage,
 * and loads it from a file there or, failing that, from the string. The edited page is read back
 * through the host and turned into markup by PageToMarkup, which GetMarkup and GetLoadedMarkup
 * share.
 */
#include "editor/visual/editing_page.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/visual/design_host.h"
#include "topic/markup/image_topic.h"
#include "platform/vcl/atomic_file.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/toolbox_project.h"
#include "styles/model/html_css.h"

namespace {

// Each panel gets an object name, so style sheets and lookups by name can find it; the parent owns
// it.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}

// A file of the page's folder as the address the browser reads.
std::string FileUrl(const QString& path) { return QStringToAnsi(QUrl::fromLocalFile(path).toString()); }

}  // namespace

// Only the edit panel stretches (factor 1); the two bars keep their natural heights, with no
// margins or spacing between the three.
TEditeurSemantique::TEditeurSemantique(QWidget* owner, const QString& temporaryRoot) : QWidget(owner) {
  setObjectName("EditeurSemantique");
  setWindowFlag(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  barre = MakePanel(this, "barre");
  pn_edit = MakePanel(this, "pn_edit");
  barre_bottom = MakePanel(this, "barre_bottom");
  barre_bottom->hide();  // shown by the element at the caret
  layout->addWidget(barre);
  layout->addWidget(pn_edit, 1);
  layout->addWidget(barre_bottom);

  // The private folder of this editor: the page, the project style sheet and
  // its pictures. Without one the page loads without the project sheet.
  const QString root = temporaryRoot.isEmpty() ? QDir::tempPath() : temporaryRoot;
  // QTemporaryDir replaces the trailing XXXXXX with a unique suffix and removes the folder and its
  // content when temp_ is destroyed.
  temp_ = std::make_unique<QTemporaryDir>(root + QStringLiteral("/varnel-editeur-XXXXXX"));
  // The folder alone is not enough: the page and sheet are written to its html subfolder, so
  // failing to make that subfolder also counts as having no folder.
  if (!temp_->isValid() || !QDir(temp_->path()).mkpath(QStringLiteral("html"))) {
    qWarning("Editeur visuel : aucun dossier temporaire (%s) ; la page n'aura pas la feuille de style du projet",
             qPrintable(temp_->errorString()));
    // With temp_ empty, HtmlFolder returns an empty string, LoadProjectCss does nothing and
    // LoadDocument loads the page from memory.
    temp_.reset();
  }
  host_ = std::make_unique<TkaskMshtml>(pn_edit);
  // This id names the page file, its style sheet file and the body's id, so all three follow from
  // one value.
  host_->DocumentId = "WYSIWYG-editeur";
  lsign = new QComboBox(barre);
  lsign->setObjectName("lsign");
  BuildToolbar();
  BuildPropertyBar();
  // The page keeps the keyboard: the bars take the focus only when clicked,
  // so that no field of theirs is the window's first focus.
  for (QFrame* bar : {barre, barre_bottom})
    for (QWidget* child : bar->findChildren<QWidget*>())
      if (child->focusPolicy() != Qt::NoFocus) child->setFocusPolicy(Qt::ClickFocus);
  // The document's events: each comes with the page's snapshot taken after it.
  host_->OnKeyUp = [this] { DocumentKeyUp(); };
  // A mouse release only refreshes the toolbar, while keys, clicks and double clicks go through
  // their handlers. Any bookmark change rebuilds the list and ignores the names passed.
  host_->OnMouseUp = [this] { UpdateToolbar(); };
  host_->OnClick = [this] { DocumentClick(); };
  host_->OnDblClick = [this] { DocumentDblClick(); };
  host_->OnBookmarks = [this](const std::vector<std::string>&) { RefreshBookmarkList(); };
}

// Key handling is turned off first, while the page host still exists. The host is then destroyed
// before the temporary folder that holds its page.
TEditeurSemantique::~TEditeurSemantique() {
  FormDeactivate();
  host_.reset();
}

// Example: a folder at /tmp/varnel-editeur-ab12cd gives /tmp/varnel-editeur-ab12cd/html/.
QString TEditeurSemantique::HtmlFolder() const {
  return temp_ ? temp_->path() + QStringLiteral("/html/") : QString();
}

void TEditeurSemantique::LoadProjectCss() {
  if (!StyleSheetStale || !temp_) return;
  // The flag is cleared before writing, so a sheet that fails to be written is not tried again
  // until StyleSheetStale is set anew. Without a folder the flag stays set.
  StyleSheetStale = false;
  const std::string folder = QStringToAnsi(HtmlFolder());
  THtmlCss& sheet = GlobalStyleSheet();
  try {
    // Written as <folder>WYSIWYG-editeur.css, the same address BuildPage links to.
    sheet.SaveToFileThemed(folder + host_->DocumentId + ".css");
  } catch (const std::exception& e) {
    qWarning("Editeur visuel : feuille de style non écrite : %s", e.what());
  }
  const TStringList& pictures = sheet.Images();
  for (int i = 0; i < pictures.Count(); ++i) {
    const std::string& name = pictures[i];
    // Empty names and any name holding ".." are skipped, so a picture is only written below the
    // html folder.
    if (name.empty() || name.find("..") != std::string::npos) continue;
    const std::string source = ToolboxProject().ResolvePicture(name);
    // A picture the toolbox project cannot resolve to an existing file is left out of the page.
    if (!FileExists(source)) continue;
    try {
      // A subfolder named in the picture's path is created before the copy.
      ForceFolder(ExtractFilePath(folder + name));
      CopyFileKeepDate(source, folder + name);
    } catch (const std::exception&) {
      // A picture that cannot be copied only misses from the page.
    }
  }
}

std::string TEditeurSemantique::BuildPage(const std::string& html) const {
  const QString folder = HtmlFolder();
  const std::string id = host_->DocumentId;
  // Without a folder the page has no base address and no project sheet, so relative picture paths
  // do not resolve. The design sheet from the work folder is linked in every case.
  const std::string base = folder.isEmpty() ? std::string() : FileUrl(folder);
  const std::string sheet = folder.isEmpty() ? std::string() : FileUrl(folder + AnsiToQString(id) + ".css");
  const std::string design = FileUrl(AnsiToQString(WorkFolder() + "SYSTEM.VRN/VISUAL-DESIGN/default.css"));
  // Matching ignores case. A blank right after the end of a shared block becomes &nbsp;, so it
  // stays visible after the block.
  std::string body = ReplaceAllNoCase(html, "vr=\"end-partage\"></span></div> ", "vr=\"end-partage\"></span></div>&nbsp;");
  if (body.empty()) body = " ";
  std::string page;
  // The extra 1024 bytes leave room for the fixed head written below.
  page.reserve(body.size() + 1024);
  // The page declares windows-1252, the single-byte encoding of the ANSI strings it is built from.
  page += "<html><head><meta charset=\"windows-1252\">";
  if (!base.empty()) page += "<base href=\"" + base + "\">";
  if (!sheet.empty()) page += "<link href=\"" + sheet + "\" rel=\"stylesheet\" type=\"text/css\" media=\"screen\" />\r\n";
  page += "<link href=\"" + design + "\" rel=\"stylesheet\" type=\"text/css\" media=\"screen\" />\r\n";
  page += "<style type=\"text/css\">";
  page +=
      "body {background-color:#fff;background-image:url(none);overflow:auto;overflow-x:auto;overflow-y:auto;"
      "Margin:0.5em; Border-Top-Width:1px; Border-Right-Width:1px; Border-Bottom-Width:1px; "
      "Border-Left-Width:1px; Border-Color:#C4C4C4; Border-Style:solid;}";
  page += ".p-center {text-align:center}\r\n.p-right {text-align:right}\r\n.p-justify {text-align:justify}\r\n";
  page += "</style></head><body id=\"" + id + "\">";
  page += body;
  page += "</body></html>";
  return page;
}

int TEditeurSemantique::LoadDocument(const std::string& html) {
  // The property bar is hidden, and the typed word and element editing are reset, before the new
  // page replaces the old one.
  barre_bottom->hide();
  // A new page: the first word typed starts at its beginning.
  TypedWordStart = -1;
  EditingElement = false;
  LoadProjectCss();
  const std::string page = BuildPage(html);
  const QString folder = HtmlFolder();
  if (!folder.isEmpty()) {
    const QString file = folder + AnsiToQString(host_->DocumentId) + QStringLiteral(".html");
    TAtomicFile out;
    TAtomicFileOptions options;
    options.Sync = false;  // a page of this run only
    // The page is loaded from the file only when open, write and commit all succeed; the
    // generation returned is the host's.
    if (out.Open(file.toStdString(), options) && out.Write(page) && out.Commit()) return host_->LoadFile(file);
    qWarning("Editeur visuel : la page n'a pas pu être écrite dans %s", qPrintable(folder));
  }
  // Used when there is no folder or the write failed: the same page string is loaded from memory.
  return host_->LoadHtml(AnsiToQString(page));
}

bool TEditeurSemantique::Unchanged() {
  std::string html;
  // Asked afresh, so that keys typed just before are seen.
  return host_->GetEditedHtml(html) && !host_->Snapshot().Changed;
}

std::string TEditeurSemantique::PageToMarkup(std::string html) const {
  // The nesting the browser leaves when the caret leaves a condition block.
  html = ReplaceAllNoCase(html, "contentEditable=\"false\" vr=\"if\"></span></div></span></span></div>",
                          "contentEditable=\"false\" vr=\"if\"></span></div>");
  // HtmlToMarkup uses IsTopicTitle to decide which links are written as topic jumps.
  return HtmlToMarkup(html, IsTopicTitle);
}

bool TEditeurSemantique::GetMarkup(std::string& markup) {
  std::string html;
  // On failure the markup argument is left untouched.
  if (!host_->GetEditedHtml(html)) return false;
  markup = PageToMarkup(std::move(html));
  return true;
}

bool TEditeurSemantique::GetLoadedMarkup(std::string& markup) {
  std::string html;
  if (!host_->GetLoadedHtml(html)) return false;
  markup = PageToMarkup(std::move(html));
  return true;
}

void TEditeurSemantique::SetEditingEnabled(bool enabled) {
  // The toolbar's enabled state stands for the whole editor. A call with the current state does
  // nothing; otherwise the bar and the host's view, when there is one, follow it.
  if (enabled == barre->isEnabled()) return;
  barre->setEnabled(enabled);
  if (QWidget* view = host_->View()) view->setEnabled(enabled);
  update();
}

bool TEditeurSemantique::EditingEnabled() const { return barre->isEnabled(); }
