// The main window's views: the topic views' tabs (entered and left), the
// global view's tabs, the splitter and buttons between the two sides, the
// window's resize, and the "Html" view's page list and browser history.
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

#include "editor/net/universal_browser.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/splitter.h"
#include "mainwindow/topic_preview_pane.h"
#include "project/store/outline.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "topic/display/topic_layout.h"
#include "topic/markup/image_topic.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "publish/help/output_opening.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "platform/vcl/sysutils.h"
#include "services/toolbox/page_names.h"

namespace {
constexpr int kEditTab = 0;
constexpr int kPreviewTab = 1;
constexpr int kHtmlTab = 2;
constexpr int kPdfTab = 3;
constexpr int kSharedNavPage = 1;  // "Partage" of the navigation tabs
constexpr int kNavigatorPage = 0;  // "Navigateur" of the global view
constexpr int kLibraryPage = 1;    // "Bibliothèques"
// The splitter leaves this much of the window to the topic view.
constexpr int kSplitterMargin = 18;
}  // namespace

// ==================================================================== the topic views

void TMainForm::FlatpageChange() {
  const int next = editorViews_.Flatpage->currentIndex();
  if (Project) Project->SetEditorActive(next == kEditTab && editorViews_.TabEdition->currentIndex() == 0);
  if (next != kEditTab) {
    if (!PreviewBrowser) SetupPreviewBrowser();
    ShowPreviewEngine();
  }
  if (next == kHtmlTab && globalView_.FlatNav->currentIndex() == kSharedNavPage) {
    // Shared contents have no page of their own: the view shown so far stays.
    const QSignalBlocker quiet(editorViews_.Flatpage);
    editorViews_.Flatpage->setCurrentIndex(CurrentView == kHtmlTab ? kEditTab : CurrentView);
    VrMessageBox().ShowInfo("L'aper\xE7u Html n'est pas disponible pour le contenu partag\xE9");
    return;
  }
  const bool changed = next != CurrentView;
  FreePdfViewer();
  PreviousView = CurrentView;
  ViewSwitching = true;
  HideTopicTitleStrip();
  if (next == kEditTab && Project && changed) Project->TrimWorkingSet();
  // A call for the tab already shown (a project opened, the options changed)
  // enters it again without leaving it.
  if (changed) MultiVueChanging(next);
  CurrentView = next;
  editorViews_.bookpage->setCurrentIndex(next);
  if (next == kPdfTab) {
    ShowPdfPreview();
  } else if (next == kHtmlTab && Project && !Project->CurrentTopic.empty()) {
    Project->SaveCurrentTopicIfOpen();
    tree_.IndexRubrique->setEnabled(false);
    ShowHtmlPreview(true);
    tree_.IndexRubrique->setEnabled(true);
  } else if (next != kHtmlTab) {
    htmlView_.VoirSourceHtml->setChecked(false);
    htmlView_.classHtml->setCurrentIndex(0);
  }
  ViewSwitching = false;
}

void TMainForm::MultiVueChanging(int next) {
  SaveFootnotes();
  if (CurrentView == kPreviewTab && Project && ProjectIsOpen && globalView_.FlatNav->currentIndex() != kSharedNavPage) {
    // The preview draws the tree's topic without the project showing it (a
    // window started on the preview has shown none): the view entered next
    // edits or publishes the topic the tree shows, not an empty editor.
    const int line = SelectedEntry();
    if (line >= 2 && line <= Outline().ItemCount() && Outline().Items(line)->Text() != Project->CurrentTopic)
      Project->ShowTopicAt(line);
  }
  const bool topic = Project && !Project->CurrentTopic.empty();
  if (CurrentView == kHtmlTab) {
    // What the author sees of the topic elsewhere is the text of the editor.
    LoadPreviewFromEditor();
    // The browser is made again: the page shown goes with the old one.
    SetupPreviewBrowser();
  }
  if (CurrentView == kEditTab || (CurrentView == kHtmlTab && topic)) {
    // What was typed is stored before another view shows the topic.
    int line = 0, index = 0;
    editorViews_.Page->getCursorPosition(&line, &index);
    editorViews_.Page->setCursorPosition(line, index);
    SetLinkMode(false);
    if (Project && ProjectIsOpen && globalView_.FlatNav->currentIndex() != kSharedNavPage)
      Project->SaveCurrentTopicIfOpen();
    if (next == kPreviewTab && ProjectIsOpen) RefreshCurrentTopic();
  }
}

// ==================================================================== the "A" view

void TMainForm::SetPreviewLook(bool on) {
  if (MainTopic == nullptr) return;
  MainTopic->NoDesignMarks = on;
  MainTopic->PaintState().FinalRendering = on;
}

void TMainForm::LoadPreviewTopic(const std::string& title) {
  if (MainTopic == nullptr) return;
  // The topic as stored, with the project's global header and footer.
  if (title.empty() || !MainTopic->LoadTopic(title)) MainTopic->Reset();
  if (editorViews_.apercu != nullptr) editorViews_.apercu->TopicChanged();
}

void TMainForm::LoadPreviewFromEditor() {
  if (MainTopic == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MainTopic->SetText(QStringToAnsi(editorViews_.Page->text()));
  if (editorViews_.apercu != nullptr) editorViews_.apercu->TopicChanged();
  QApplication::restoreOverrideCursor();
}

// ==================================================================== strips and panels

void TMainForm::HideTopicTitleStrip() { topicBar_.RoundedTopic->hide(); }

void TMainForm::FitTopicPanel() { statusPanel_.FitHeight(); }

// ==================================================================== the preview's engine

void TMainForm::ShowPreviewEngine() {
  if (!PreviewBrowser) return;
  const QSignalBlocker quiet(htmlView_.moteur);
  htmlView_.moteur->setCurrentIndex(PreviewBrowser->UsesIE() ? 0 : 1);
}

void TMainForm::moteurChange() {
  if (!PreviewBrowser) return;
  PreviewBrowser->SwitchEngine();
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("CONFIG", "HTML-ENGINE", PreviewBrowser->UsesIE() ? "IE" : "FIREFOX");
  ShowPreviewEngine();
}

// ==================================================================== the global view

void TMainForm::ClasseurChange() { globalView_.ShowChosenPage(); }

void TMainForm::sepaVueClick() { globalView_.ToggleShown(width()); }

void TMainForm::sepa_MiddleClick() { globalView_.EqualWidths(width()); }

void TMainForm::SplitVerticalMouseUp() {
  if (globalView_.classeur->currentIndex() != kLibraryPage) return;
  // The panels take their new widths now, not at the next pass of the loop.
  if (pn_Edition->layout() != nullptr) pn_Edition->layout()->activate();
  LayoutLibraryGrid();
}

void TMainForm::LayoutLibraryGrid() { globalView_.LayoutLibraryGrid(); }

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  if (globalView_.Splitter1 != nullptr) globalView_.Splitter1->MaxSize = std::max(1, width() - kSplitterMargin);
  if (!Ribbon || !Project) return;
  Ribbon->SetHeight(Project->RibbonFixed ? Ribbon->FullHeight : Ribbon->TabRowHeight());
  if (Ribbon->PageScrollRange() < Ribbon->PageWidth()) {
    Ribbon->ScrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (Ribbon->Height() == Ribbon->FullHeight) Ribbon->SetHeight(Ribbon->FullHeight + Ribbon->ScrollBarHeight);
  }
  ribbonHost_.FitHeight(Ribbon->Height());
}

int TMainForm::AreaAtPoint(const QPoint& global) {
  const auto under = [&global](QWidget* w) {
    return w != nullptr && w->isVisible() && w->rect().contains(w->mapFromGlobal(global));
  };
  if (editorViews_.Flatpage->currentIndex() == kEditTab && under(editorViews_.Page)) return 4;
  if (globalView_.classeur->currentIndex() == kNavigatorPage && under(tree_.IndexRubrique)) return 3;
  if (globalView_.classeur->currentIndex() == kLibraryPage && under(globalView_.grid_bibli)) return 2;
  return 5;
}

// ==================================================================== the published output

void TMainForm::sbtViewHelpClick() {
  switch (TagOf(ribbonHost_.sbtViewHelp)) {
    case 0:
      VrMessageBox().ShowInfo(MsgNoWinHelpViewer());
      break;
    case 1:
      OpenWebOutput();
      break;
    case 2:
      OpenHtmlHelpOutput();
      break;
    case 3:
      OpenPdfOutput();
      break;
    case 4:
      OpenRtfOutput();
      break;
    default:
      break;
  }
}

// ==================================================================== the "Html" view

void TMainForm::VoirSourceHtmlClick() { htmlView_.ToggleSource(); }

void TMainForm::BackHtmlVueClick() {
  if (PreviewBrowser) PreviewBrowser->GoBack();
}

void TMainForm::NextHtmlVueClick() {
  if (PreviewBrowser) PreviewBrowser->GoForward();
}

std::string TMainForm::HtmlOutputPage(const std::string& page) {
  if (!Project || page.empty()) return {};
  return IncludeTrailingPathDelimiter(Project->ProjectFolder) + GetLanguageOutputPrefix() + "HTML/" + page;
}

void TMainForm::ListUrlChange() {
  const std::string file = HtmlOutputPage(QStringToAnsi(htmlView_.ListUrl->currentText().trimmed()));
  if (file.empty() || !FileExists(file)) return;
  ShowPageSource(file);
  if (!PreviewBrowser) SetupPreviewBrowser();
  if (!PreviewBrowser) return;
  const QString onDisk = QString::fromStdString(FsPath(file).string());
  PreviewBrowser->Navigate(QUrl::fromLocalFile(onDisk).toString(QUrl::FullyEncoded).toStdString());
}

void TMainForm::WebComplete() {
  if (!PreviewBrowser) return;
  const QUrl url(AnsiToQString(PreviewBrowser->GetLocationUrl()));
  if (url.toString().contains("about:blank")) {
    if (blankWait_ != nullptr) blankWait_->quit();
    return;
  }
  // The page's name: the address's last part, without its anchor or query
  // (a page shown at an anchor is still that page).
  const QString path = url.path(QUrl::FullyDecoded);
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return;
  const std::string page = AnsiLowerCase(QStringToAnsi(path.mid(slash + 1)));
  if (page.find(".htm") == std::string::npos) return;
  const QString name = AnsiToQString(page);
  {
    const QSignalBlocker quiet(htmlView_.ListUrl);
    int at = htmlView_.ListUrl->findText(name, Qt::MatchFixedString);
    if (at < 0) {
      htmlView_.ListUrl->addItem(name);
      at = htmlView_.ListUrl->count() - 1;
    }
    htmlView_.ListUrl->setCurrentIndex(at);
  }
  // The page the preview has just checked is not checked a second time.
  const std::string file = HtmlOutputPage(page);
  if (!htmlView_.HtmlSourcePath.empty() &&
      AnsiLowerCase(FsPath(file).string()) == AnsiLowerCase(FsPath(htmlView_.HtmlSourcePath).string()))
    return;
  ShowPageSource(file);
}
