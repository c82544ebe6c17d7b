// Showing a project in the main window: the open and close cores that the
// project object calls, the topic tree drawn from the store's outline, the
// refresh after a topic was selected, the enabling of the topic commands, the
// source editor's change handler and the project options.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_map>

#include "mainwindow/commands/suggestion.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "services/ini/app_ini.h"
#include "mainwindow/main_state.h"
#include "mainwindow/application_events.h"
#include "mainwindow/main_store_view.h"
#include "mainwindow/markup_lexer.h"
#include "mainwindow/output_folders.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"
#include "project/containers/file_project.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/recovery_copies.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state_reset.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/text/text_scramblers.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/output_formats.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/context_numbers.h"
#include "services/windows/project_views.h"
#include "services/windows/window_routines.h"
#include "services/projects/topic_node_flags.h"
#include "tools/options/config_project_dialog.h"
#include "topic/markup/image_topic.h"

namespace {

// ColorToRGB turns a colour constant into plain red, green and blue, which are split into the
// channels of a QColor.
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Tests bit number flag of the node's State: flag 3 tests the value 8.
bool HasFlag(const TOutlineNode* node, int flag) { return (node->State & (1u << flag)) != 0; }

// The pictures of the tree's lines, drawn here: 0 a page, 1 a book of
// pages, 5 the project, 6 a page left out of the contents, 7 a page whose
// date lies ahead, 8 a page of a later version, 9 a heading.
QIcon TreeIcon(int image) {
  // Each picture is drawn once per run and kept in this map by its number; any number not listed
  // in the switch gets the plain page.
  static std::unordered_map<int, QIcon> icons;
  const auto found = icons.find(image);
  if (found != icons.end()) return found->second;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A framed page with four ruled lines at y 4, 6, 8 and 10, in the given fill and line colours.
  auto page = [&p](const QColor& fill, const QColor& lines) {
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(fill);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(lines);
    for (int y = 4; y <= 11; y += 2) p.drawLine(5, y, 11, y);
  };
  switch (image) {
    case 1:
      p.setPen(QColor(0x30, 0x50, 0x90));
      p.setBrush(QColor(0x6A, 0x8F, 0xD8));
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.setPen(Qt::white);
      p.drawLine(5, 2, 5, 13);
      break;
    case 5:
      p.setPen(QColor(0x80, 0x40, 0x10));
      p.setBrush(QColor(0xE8, 0xA0, 0x40));
      p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 7.5), QPointF(1.5, 7.5)}));
      p.setBrush(QColor(0xF5, 0xE6, 0xC8));
      p.drawRect(QRectF(3.5, 7.5, 9, 7));
      break;
    case 6: page(QColor(0xE0, 0xE0, 0xE0), QColor(0xA0, 0xA0, 0xA0)); break;
    case 7:
      page(Qt::white, QColor(0x90, 0x90, 0xC0));
      p.setPen(QColor(0x20, 0x60, 0x20));
      p.setBrush(QColor(0xC8, 0xF0, 0xC8));
      p.drawEllipse(QRectF(7.5, 7.5, 7, 7));
      p.drawLine(QPointF(11, 9), QPointF(11, 11));
      break;
    case 8:
      page(Qt::white, QColor(0x90, 0x90, 0xC0));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xD0, 0x30, 0x30));
      p.drawEllipse(QRectF(8.5, 8.5, 6, 6));
      break;
    case 9:
      p.setPen(QColor(0x60, 0x40, 0x10));
      p.setBrush(QColor(0xC8, 0x96, 0x3C));
      p.drawRect(QRectF(2.5, 3.5, 11, 10));
      p.drawLine(QPointF(2.5, 6.5), QPointF(13.5, 6.5));
      break;
    default: page(Qt::white, QColor(0x90, 0x90, 0xC0)); break;
  }
  p.end();
  // Stores the new icon in the cache and returns it.
  return icons[image] = QIcon(pixmap);
}

// The tree's lines drawn with the window's drawing hooks.
class TTopicTreeDelegate : public QStyledItemDelegate {
 public:
  // Parented to the tree widget, which thereby owns the delegate.
  explicit TTopicTreeDelegate(TMainForm* form) : QStyledItemDelegate(form->TreePanel().IndexRubrique), form_(form) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The outline line number RebuildTree stored in each item; anything below 1 keeps the default
    // look.
    const int line = index.data(Qt::UserRole).toInt();
    if (line < 1) return;
    QFont font = option->font;
    QColor color;
    // The form fills in the font and colour; an invalid colour leaves the palette's text colour as
    // it was.
    form_->DrawTreeNode(line, font, color);
    option->font = font;
    if (color.isValid()) option->palette.setColor(QPalette::Text, color);
    const int image = form_->PickTreeNodeImage(line, line == 1 ? 5 : index.model()->hasChildren(index) ? 1 : 0);
    option->icon = TreeIcon(image);
    option->features |= QStyleOptionViewItem::HasDecoration;
  }

 private:
  TMainForm* form_;
};

// The modification stamps of the records, read once per project and then
// only for the topic just saved: the list of last modified topics is rebuilt
// after every save.
struct TModifiedStamps {
  // The project the stamps were read for; a different ProjectBase() means all records are read
  // again.
  std::string base;
  // Starts at the largest 64-bit value, so that, with the empty base, a fresh set makes
  // FillModifiedList read every record.
  std::uint64_t outlineChanges = ~0ull;
  std::unordered_map<int, std::string> byRecord;  // record -> sortable stamp
};

// One set of stamps for the whole run, emptied each time a project is shown.
TModifiedStamps& Stamps() {
  static TModifiedStamps stamps;
  return stamps;
}

// "M:dd/mm/yyyy hh:nn:ss" as "yyyymmddhhnnss"; empty when it holds no date.
std::string SortableStamp(const std::string& stamp) {
  // The "M:" prefix is dropped only when present; blanks are trimmed, and the rest is parsed as a
  // date and written as yyyymmddhhnnss, so comparing two stamps as strings compares their times.
  std::string text = stamp.compare(0, 2, "M:") == 0 ? stamp.substr(2) : stamp;
  text = Trim(text);
  if (text.empty()) return {};
  return FormatDateTime("yyyymmddhhnnss", ParseDate(text));
}

std::string RecordStamp(int record) {
  TTopicFile& file = StoreFile();
  // A closed store or a record number outside the file gives an empty stamp, which
  // FillModifiedList leaves out of the list.
  if (!file.IsOpen() || record < 0 || record >= file.Count()) return {};
  TTopicRecord rec;
  file.Read(record, rec);
  return SortableStamp(rec.Modified.Get());
}

}  // namespace

// ==================================================================== the topic tree

TOutline& TMainForm::Outline() const { return TopicStore().IndexRubrique; }

int TMainForm::SelectedEntry() const { return Outline().SelectedItem(); }

QTreeWidgetItem* TMainForm::TreeItemAt(int line) const {
  return line >= 1 && line < static_cast<int>(treeItems_.size()) ? treeItems_[static_cast<std::size_t>(line)]
                                                                 : nullptr;
}

// A null item gives 0, which the callers treat as no line.
int TMainForm::TreeLineOf(const QTreeWidgetItem* item) const {
  return item != nullptr ? item->data(0, Qt::UserRole).toInt() : 0;
}

// The outline's selection is set first; the tree item is then looked up from the line the outline
// reports as selected, not from the argument.
void TMainForm::SelectEntry(int line) {
  TOutline& outline = Outline();
  outline.SetSelectedItem(line);
  const bool attached = treeClickAttached_;
  // Tree clicks are detached while the current item moves, so currentItemChanged does not run
  // sbtSelectionRubriqueClick for a selection made by code.
  treeClickAttached_ = false;
  if (QTreeWidgetItem* item = TreeItemAt(SelectedEntry())) {
    tree_.IndexRubrique->setCurrentItem(item);
    tree_.IndexRubrique->scrollToItem(item);
  } else {
    tree_.IndexRubrique->setCurrentItem(nullptr);
  }
  treeClickAttached_ = attached;
}

// Redraws the whole tree from the outline; clicks are detached and updates off while it is built,
// and the selection is restored only if its line still exists.
void TMainForm::RebuildTree() {
  TOutline& outline = Outline();
  const int selected = SelectedEntry();
  const bool attached = treeClickAttached_;
  treeClickAttached_ = false;
  tree_.IndexRubrique->setUpdatesEnabled(false);
  tree_.IndexRubrique->clear();
  treeItems_.assign(1, nullptr);
  const int count = outline.ItemCount();
  treeItems_.reserve(static_cast<std::size_t>(count) + 1);
  QList<QTreeWidgetItem*> top;
  // Items are made in outline order and a child is attached through treeItems_ at its parent's
  // Index, so each parent must come before its children in the outline.
  for (int i = 1; i <= count; ++i) {
    const TOutlineNode* node = outline.Items(i);
    auto* item = new QTreeWidgetItem();
    item->setText(0, AnsiToQString(node->Text()));
    item->setData(0, Qt::UserRole, i);
    const TOutlineNode* parent = node->Parent();
    if (parent != nullptr) {
      treeItems_[static_cast<std::size_t>(parent->Index())]->addChild(item);
    } else {
      top.append(item);
    }
    treeItems_.push_back(item);
  }
  tree_.IndexRubrique->addTopLevelItems(top);
  // Expansion is applied only after all items are in the widget, since Qt ignores setExpanded on
  // an item not yet in a tree.
  for (int i = 1; i <= count; ++i) {
    const TOutlineNode* node = outline.Items(i);
    if (node->HasItems() && node->Expanded) treeItems_[static_cast<std::size_t>(i)]->setExpanded(true);
  }
  // Recorded so that other code can tell, by comparing change counts, whether the drawn tree is
  // out of date.
  drawnOutlineChanges_ = outline.ChangeCount();
  tree_.IndexRubrique->setUpdatesEnabled(true);
  treeClickAttached_ = attached;
  if (selected >= 1 && selected <= count) SelectEntry(selected);
}

void TMainForm::DrawTreeNode(int line, QFont& font, QColor& color) const {
  TOutline& outline = Outline();
  if (line <= 1 || line > outline.ItemCount()) return;
  const TOutlineNode* node = outline.Items(line);
  const int level = node->Level();
  // Struck out when the page's date lies ahead, it belongs to a later version, or it lacks the
  // compile bit.
  font.setStrikeOut(HasFlag(node, kNodeBitFuture) || HasFlag(node, kNodeBitVersion) || !HasFlag(node, kNodeBitCompile));
  font.setBold(level == 2);
  // Lines at levels other than 2 and 3 are drawn one point smaller: a level-4 line in a 9-point
  // font draws at 8 points.
  if (level != 2 && level != 3 && font.pointSize() > 1) font.setPointSize(font.pointSize() - 1);
  TColor status = clNone;
  // A status colour from the project replaces the text colour and makes the line bold, whatever
  // its level.
  if (TkaskVrProject* project = VrProject(); project != nullptr && !project->ProjectFile.empty() &&
                                             project->GetTopicStatusColor(node->Text(), status)) {
    color = ToQColor(status);
    font.setBold(true);
  }
}

int TMainForm::PickTreeNodeImage(int line, int image) const {
  TOutline& outline = Outline();
  // The project's picture (5) and lines outside the outline are never changed.
  if (line <= 1 || line > outline.ItemCount() || image == 5) return image;
  const TOutlineNode* node = outline.Items(line);
  // Later checks win: a node that is both a heading and of a later version shows 8, a future
  // heading shows 9.
  if (HasFlag(node, kNodeBitFuture)) image = 7;
  else if (!HasFlag(node, kNodeBitContents) || HasFlag(node, kNodeBitPopup)) image = 6;
  if (HasFlag(node, kNodeBitHeading)) image = 9;
  if (HasFlag(node, kNodeBitVersion)) image = 8;
  return image;
}

void TMainForm::ConnectShowingProject() {
  // The tree owns the delegate through its parent, so it is not deleted here.
  tree_.IndexRubrique->setItemDelegate(new TTopicTreeDelegate(this));
  tree_.IndexRubrique->setUniformRowHeights(true);
  // The store asks for a repaint; the tree is rebuilt only when the outline changed since it was
  // drawn, otherwise only repainted.
  Outline().OnRepaint = [this] {
    if (Outline().ChangeCount() != drawnOutlineChanges_) RebuildTree();
    else tree_.IndexRubrique->viewport()->update();
  };
  QObject::connect(tree_.IndexRubrique, &QTreeWidget::currentItemChanged, this,
                   [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                     // Ignored while clicks are detached (selection by code, rebuilds, busy runs).
                     if (!treeClickAttached_ || current == nullptr) return;
                     Outline().SetSelectedItem(TreeLineOf(current));
                     sbtSelectionRubriqueClick();
                   });
  // Expanding or collapsing in the tree is written back to the node's Expanded, so the next
  // rebuild restores it.
  QObject::connect(tree_.IndexRubrique, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    const int line = TreeLineOf(item);
    if (line >= 1 && line <= Outline().ItemCount()) Outline().Items(line)->Expanded = true;
  });
  QObject::connect(tree_.IndexRubrique, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    const int line = TreeLineOf(item);
    if (line >= 1 && line <= Outline().ItemCount()) Outline().Items(line)->Expanded = false;
  });
  ConnectTopicTree();

  // The menu items of the topic commands, in the detached menu, and undo in
  // the editor's context menu.
  QMenu* topicMenu = MainMenu->addMenu(QStringLiteral("Rubrique"));
  topicMenu->setObjectName("mnRubrique");
  // The same actions as the tree's commands, so their enabled state is shared.
  for (QAction* a : {cmdBack, cmdRecupere, mnProtege, sbtMotCle, ExcludeTopic, multiprop}) topicMenu->addAction(a);
  // Undo is inserted just before redo in the editor's menu.
  PopupEditeur->insertAction(popredo, popRecupere);
  // Connected with the editor as context, so the connections go when the editor goes.
  QObject::connect(cmdRecupere, &QAction::triggered, editorViews_.Page, [this] { editorViews_.Page->undo(); });
  QObject::connect(popRecupere, &QAction::triggered, editorViews_.Page, [this] { editorViews_.Page->undo(); });
  QObject::connect(mnRedo, &QAction::triggered, editorViews_.Page, [this] { editorViews_.Page->redo(); });
  QObject::connect(popredo, &QAction::triggered, editorViews_.Page, [this] { editorViews_.Page->redo(); });

  // The source editor: markup colouring, CR LF lines, its change event.
  PageLexer = new TMarkupLexer(editorViews_.Page);
  editorViews_.Page->setLexer(PageLexer);
  // Lines end in CR LF.
  editorViews_.Page->setEolMode(QsciScintilla::EolWindows);
  // The lines on screen keep their layout between keystrokes: only the line
  // typed in is laid out again.
  editorViews_.Page->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
  // Ten bookmark markers, numbered 0 to 9, matching the ten bookmarks TopicChanged lists.
  for (int i = 0; i < 10; ++i) editorViews_.Page->markerDefine(QsciScintilla::Bookmark, i);
  QObject::connect(editorViews_.Page, &QsciScintilla::textChanged, this, [this] {
    // While the page change is detached (the editor being filled by code), typing handlers do not
    // run.
    if (!pageChangeAttached_) return;
    PageChange();
    // Corrected once the editor has finished with the keystroke: Scintilla
    // takes no change from inside its own change notice.
    QTimer::singleShot(0, this, [this] {
      if (pageChangeAttached_) CorrectTypedWord(editorViews_.Page);
    });
  });
  // The editor's menus are the window's: the right button's release shows them.
  editorViews_.Page->setContextMenuPolicy(Qt::PreventContextMenu);
  // Ouvrir goes to PopupEdit; the items below go to PopupEditeur.
  QAction* open = PopupEdit->addAction(QStringLiteral("&Ouvrir..."));
  open->setObjectName("OuvrirMrk");
  QObject::connect(open, &QAction::triggered, this, [this] { OuvrirMrkClick(); });
  // Each entry binds an object name, a caption and a member function that its action calls through
  // the member pointer.
  struct TItem {
    const char* name;
    const char* caption;
    void (TMainForm::*handler)();
  };
  for (const TItem& item : {TItem{"popCaracteres", "Caractères enrichis...", &TMainForm::popCaracteresClick},
                            TItem{"cmdCouper", "&Couper", &TMainForm::cmdCouperClick},
                            TItem{"cmdCopier", "Co&pier", &TMainForm::cmdCopierClick},
                            TItem{"cmdColler", "C&oller", &TMainForm::cmdCollerClick},
                            TItem{"cmdSupprimer", "&Supprimer", &TMainForm::cmdSupprimerClick},
                            TItem{"cmdMotCle", "Ajouter mot-clef", &TMainForm::cmdMotCleClick}}) {
    QAction* action = PopupEditeur->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    QObject::connect(action, &QAction::triggered, this, [this, handler = item.handler] { (this->*handler)(); });
  }

  // No project yet: the commands that need one are off.
  UpdateTopicCommands();
  // Like UpdateTopicCommands, these read ProjectIsOpen, so the tree and find commands start
  // disabled too.
  UpdateTreeCommands();
  UpdateFindCommands();

  // A topic counts as protected only when its record's Protected is exactly 1; any other value is
  // taken as 0.
  Project->OnTopicShown = [this] {
    TopicProtected = CurrentTopicRecord().Protected == 1 ? 1 : 0;
    TopicChanged();
  };
}

// ==================================================================== opening and closing

namespace {

// The question that follows a corrupt project: its recovery copies put back
// in the place of the damaged files, which go to its "ERROR" folder.
template <typename Ask>
void OfferRecoveryCopies(const Ask& AskUser, const std::string& base) {
  // Does nothing when the user declines; errors from moving the files aside are shown, not raised.
  if (AskUser(MsgRestorePreviousVersion(), mtConfirmation, mbYes | mbNo) != mrYes) return;
  try {
    QuarantineProjectFiles(base);
    AskUser(MsgCanReopenProject() + "\r\n\r\n" + MsgBadFilesInErrorFolder(), mtInformation, mbOK);
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
}

}  // namespace

// Reports the damage, then offers the recovery copies.
void TMainForm::ReportCorruptProject(const std::string& base) {
  AskUser(MsgProjectCorrupt(), mtError, mbOK);
  OfferRecoveryCopies(AskUser, base);
}

TProjectFileVerdict TMainForm::ReportProjectFile(const std::string& file, const std::string& shownName) {
  // base is the folder plus the upper-cased name without extension: "/p/Manuel.tbx" gives
  // "/p/MANUEL"; a "/p/MANUEL.TB~" or "/p/MANUEL.HD~" counts as recovery copies.
  const TProjectFileVerdict verdict = JudgeProjectFile(file);
  const std::string base = ExtractFilePath(file) + AnsiUpperCase(ChangeFileExt(ExtractFileName(file), ""));
  const bool hasCopies = FileExists(base + ".TB~") || FileExists(base + ".HD~");
  switch (verdict) {
    case TProjectFileVerdict::Sound:
      break;
    case TProjectFileVerdict::Missing:
      AskUser(Format(MsgDoesNotExistFmt(), shownName), mtError, mbOK);
      break;
    case TProjectFileVerdict::NotAProject:
      // A project whose file was overwritten has its copies to go back to.
      if (hasCopies) {
        ReportCorruptProject(base);
        // Reported and returned as Damaged, so callers treat it like any corrupt project.
        return TProjectFileVerdict::Damaged;
      }
      // Named as it is on disk: the register's path may differ in case.
      AskUser(Utf8ToAnsi(FsPath(file).string()) + "\r\n" + MsgNotAProject(), mtError, mbOK);
      break;
    case TProjectFileVerdict::Damaged:
      ReportCorruptProject(base);
      break;
  }
  return verdict;
}

bool TMainForm::ProjectFileOpenable(const std::string& file, const std::string& shownName) {
  // Every verdict but Sound has already been reported to the user by ReportProjectFile.
  return ReportProjectFile(file, shownName) == TProjectFileVerdict::Sound;
}

bool TMainForm::OpenProjectStore(const std::string& projectFile) { return ShowProjectInMainWindow(projectFile); }

// Returns true when the project is shown; on failure the error and the recovery offer are shown,
// the names emptied and false returned.
bool TMainForm::ShowProjectInMainWindow(const std::string& projectFile) {
  struct TReattach {
    TMainForm* form;
    // Reattaches the editor's change handler on every way out of the method, failures included.
    ~TReattach() { form->ConnectPageChange(); }
  } reattach{this};

  // The same file, compared without regard to case, is not opened again; the answer is whether a
  // project is open.
  if (!ProjectFile.empty() && AnsiLowerCase(projectFile) == AnsiLowerCase(ProjectFile)) return IsProjectOpen();

  TIniFile32* ini = GetAppIni();
  try {
    // A project already shown is reset first, which saves it while ProjectIsOpen is still set.
    if (ProjectIsOpen) ResetViewAfterProjectClose();
    DisconnectPageChange();
    // The names are set before the store opens, so the store opens with them in place.
    ProjectFile = projectFile;
    ProjectFolder = ExtractFilePath(projectFile);
    ProjectName = AnsiUpperCase(ChangeFileExt(ExtractFileName(projectFile), ""));
    if (ini != nullptr) ini->WriteInteger("hideproject", ProjectName, 1);
    storeView_->SetEditorText(std::string());
    // A store that fails to open is turned into an exception so that it ends up in the catch
    // below.
    if (!TProjectWindow::OpenProjectStore(projectFile)) throw EInOutError(MsgProjectCorrupt());
    ProjectIsOpen = true;
    // The store clears the file names when it closes; an open project keeps them.
    ProjectFile = projectFile;
    ProjectFolder = ExtractFilePath(projectFile);
    UpdateTopicCommands();
    UpdateTreeCommands();
    UpdateMainCaption();
    FlatpageChange();
  } catch (const std::exception&) {
    // Taken from the file: closing the store has emptied the project's names.
    const std::string base =
        ExtractFilePath(projectFile) + AnsiUpperCase(ChangeFileExt(ExtractFileName(projectFile), ""));
    // The catch path closes the store, redraws an empty tree, refreshes commands and then offers
    // the recovery copies.
    AskUser(MsgProjectCorrupt(), mtError, mbOK);
    CloseTopicStore();
    RebuildTree();
    UpdateTopicCommands();
    UpdateTreeCommands();
    OfferRecoveryCopies(AskUser, base);
    // A project that failed to open is not the project shown: opening it
    // again must try again.
    ProjectIsOpen = false;
    ProjectFile.clear();
    ProjectFolder.clear();
    ProjectName.clear();
    setWindowTitle("VARNEL");
    return false;
  }

  // The shared contents, without the global header and footer.
  globalView_.partage->clear();
  const TStringList& pages = GlobalPages().Names;
  for (int i = 0; i < pages.Count(); ++i) {
    // The global header and footer are left out of the shared contents list.
    if (pages[i] == "GLOBALBASDEPAGE" || pages[i] == "GLOBALENTETE") continue;
    globalView_.partage->addItem(AnsiToQString(pages[i]));
  }
  // The project's automatic contents setting is written into its section of the application's
  // settings.
  if (ini != nullptr) ini->WriteInteger(ProjectName, "Auto sommaire", ProjectData().MakeContents);
  try {
    MakeRecoveryCopies(ProjectFolder + ProjectName);
  } catch (const std::exception&) {
    // Recovery copies that cannot be made leave the project as it is.
  }
  const std::string vri = ProjectFolder + ProjectName + ".vri";
  // The compile file is made writable by its owner before it is opened; a failure to do so is
  // ignored through ec.
  if (FileExists(vri)) {
    std::error_code ec;
    std::filesystem::permissions(FsPath(vri), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ec);
  }
  // The compile file of any project before is deleted here before its replacement is made.
  delete ProjectCompileIni;
  ProjectCompileIni = new TIniFile32(vri);
  // Typing marks the topic for publication at every keystroke: the file is
  // written when idle, when the topic changes and when the project closes.
  ProjectCompileIni->AutoSave = false;
  LoadMapIdCounter();
  UpdateTopicCommands();
  tree_.lstfavorite->clear();
  TStringList favourites;
  // The favourites are read as one title per line from the project variable topic.favori, which
  // FavouritesText writes in the same form.
  favourites.SetText(Project ? Project->GetProjectVariable("topic.favori") : std::string());
  for (int i = 0; i < favourites.Count(); ++i) tree_.lstfavorite->addItem(AnsiToQString(favourites[i]));
  globalView_.RoundedProjet->setText(AnsiToQString(ProjectName));
  if (Project) Project->ClearProjectCaches();
  // The stamps are emptied so that FillModifiedList reads every record of this project.
  Stamps() = TModifiedStamps();
  RebuildTree();
  FillModifiedList();
  return true;
}

// The store is closed first, then the window's views are reset.
void TMainForm::CloseProjectStore() {
  TProjectWindow::CloseProjectStore();
  ResetViewAfterProjectClose();
}

void TMainForm::FreeSettingsStore() {
  if (!SettingsStore) return;
  // Let go whatever happens: a store that failed to write is not written
  // again into the next project's place.
  const std::unique_ptr<TFileProject> store = std::move(SettingsStore);
  // Read before anything is written, so the error can name the file.
  const std::string file = store->Storage().FileName();
  bool written = true;
  // Without OutputFolders only the store's own Save is tried.
  if (OutputFolders) written = store->WriteStreamText("dir.html", OutputFolders->GetText());
  // A failed list write or a failed save raises EFCreateError with the file's name.
  if (!(written && store->Save())) throw EFCreateError(FileCreateErrorText(file));
}

void TMainForm::PutAwaySettingsStore() {
  // Any failure is shown as a message instead of raised.
  try {
    FreeSettingsStore();
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
}

void TMainForm::EnsureSettingsStore(const std::string& fileName) {
  // Opens a store only when none is held; one held already is kept as it is.
  if (!SettingsStore) OpenSettingsStore(fileName);
}

void TMainForm::OpenSettingsStore(const std::string& fileName) {
  // The new store opens even when the old one could not be written; that
  // failure is raised once the new list is in place.
  std::exception_ptr failed;
  try {
    FreeSettingsStore();
  } catch (...) {
    failed = std::current_exception();
  }
  std::string text;
  try {
    // The folders list is read from the store's dir.html stream, the stream FreeSettingsStore
    // writes.
    SettingsStore = std::make_unique<TFileProject>(fileName);
    // A file that is not a compound file is left as it is: no store is held,
    // so nothing is written over it.
    if (!SettingsStore->Storage().IsOpen()) SettingsStore.reset();
    else SettingsStore->ReadStreamText("dir.html", text);
  } catch (const std::exception&) {
    // A store that cannot be made or a damaged list: the project opens with an
    // empty list (and, when the store could be opened, writes it at closing).
    text.clear();
  }
  if (OutputFolders) OutputFolders->SetText(text);
  if (failed) std::rethrow_exception(failed);
}

void TMainForm::ResetPanelsForClose() {
  // Hides the notes and components panels with their splitters, shows the first pages and hides
  // the tree's overlay buttons.
  editorStrips_.pNotes->hide();
  editorStrips_.SplitterNotes->hide();
  editorStrips_.pcomposants->hide();
  editorStrips_.Splittercomposants->hide();
  globalView_.FlatNav->setCurrentIndex(0);
  editorViews_.Flatpage->setCurrentIndex(0);
  for (QToolButton* b : {tree_.btlinktopic, tree_.btCadena, tree_.btExclude}) b->hide();
}

// The project is saved first (when open), the compile file flushed and deleted, then marks,
// selection, history and lists emptied before the names are cleared.
void TMainForm::ResetViewAfterProjectClose() {
  editorStrips_.pNotes->hide();
  editorStrips_.SplitterNotes->hide();
  editorStrips_.pcomposants->hide();
  editorStrips_.Splittercomposants->hide();
  // The fixed width of 0 keeps the splitter from taking room while hidden.
  editorViews_.rxsplit->setFixedWidth(0);
  editorViews_.rxsplit->hide();
  editorViews_.pn_inspecteur->hide();
  if (ProjectIsOpen) SaveProject();
  tree_.IndexRubrique->setHeaderHidden(true);
  globalView_.RoundedProjet->clear();
  // Flushed before the delete so that marks held only in memory are written.
  FlushProjectCompileIni();
  delete ProjectCompileIni;
  ProjectCompileIni = nullptr;
  for (int i = 0; i < TTopicMarks::kCount; ++i) Marks.Clear(i);
  // Each mark button loses its tag and tool tip.
  for (QToolButton* mark : tree_.btM) {
    SetTag(mark, 0);
    mark->setToolTip(QString());
  }
  globalView_.classeur->setCurrentIndex(0);
  Outline().SetSelectedItem(0);
  TitleMap.Clear();
  // The change handler is detached while the editor is emptied, so emptying it does not run
  // PageChange.
  DisconnectPageChange();
  storeView_->SetEditorText(std::string());
  ConnectPageChange();
  VisitedTopics.Clear();
  LastShownLine = 0;
  // Redrawn from the outline after its selection was set to 0, so the tree shows no selected line.
  RebuildTree();
  ProjectName.clear();
  ProjectFile.clear();
  ProjectFolder.clear();
  CurrentTopicTitle.clear();
  if (MainTopic != nullptr) MainTopic->Reset();
  globalView_.Defs->clear();
  globalView_.partage->clear();
  tree_.lstModified->clear();
  tree_.lstfavorite->clear();
  UpdateTopicCommands();
  UpdateTreeCommands();
  UpdateFindCommands();
  setWindowTitle("VARNEL");
}

void TMainForm::FlushProjectCompileIni() {
  // Written only when the file holds changes; with no compile file nothing happens.
  if (ProjectCompileIni == nullptr || !ProjectCompileIni->Modified) return;
  try {
    ProjectCompileIni->UpdateFile();
  } catch (const std::exception&) {
    // Kept in memory: the next flush tries again.
  }
}

void TMainForm::SelectTreeLine(int line) {
  // Lines outside the outline are ignored; a stale tree is redrawn first so TreeItemAt finds the
  // line's item.
  if (line < 1 || line > Outline().ItemCount()) return;
  if (Outline().ChangeCount() != drawnOutlineChanges_) RebuildTree();
  SelectEntry(line);
  ShowSelectedTopic();
}

std::string TMainForm::FavouritesText() {
  std::string text;
  for (int i = 0; i < tree_.lstfavorite->count(); ++i)
    text += QStringToAnsi(tree_.lstfavorite->item(i)->text()) + kCRLF;
  return text;
}

void TMainForm::RefreshCaption() { UpdateMainCaption(); }
void TMainForm::RefreshKeywordViews() { ::RefreshKeywordViews(); }

// The source view is filled when its tab comes up; the caret is placed a
// moment later, on a timer, so that the filling is done and the window keeps
// answering meanwhile.
void TMainForm::ShowHtmlSourceAt(const std::string& topic, int line, int column) {
  if (Project) Project->SelectTopic(topic);
  editorViews_.Flatpage->setCurrentIndex(2);
  htmlView_.classHtml->setCurrentIndex(1);
  // GotoMemoPosition takes the column before the line.
  QTimer::singleShot(kHtmlSourceCaretDelayMs, this,
                     [this, line, column] { GotoMemoPosition(htmlView_.sourcehtml, column, line); });
}

void TMainForm::RecolourTitle() {
  // Black unless the project gives the current topic a status colour; the tree is repainted so its
  // delegate redraws the line in that colour too.
  QColor color(Qt::black);
  TColor status = clNone;
  if (Project && !CurrentTopicTitle.empty() && Project->GetTopicStatusColor(CurrentTopicTitle, status))
    color = ToQColor(status);
  QPalette p = topicBar_.etitre->palette();
  p.setColor(QPalette::Text, color);
  topicBar_.etitre->setPalette(p);
  tree_.IndexRubrique->viewport()->update();
}

// A run detaches the idle work (nothing of it, the data flush included, runs
// meanwhile) and attaches it again when it ends.
void TMainForm::SetIdleWork(bool attached) {
  TProjectWindow::SetIdleWork(attached);
  // The idle handler is attached after the base class has attached its part, and removed when
  // detaching.
  if (attached) SetIdleHandler(&appEvents_);
  else RemoveIdleHandler();
}

std::string TMainForm::Caption() { return QStringToAnsi(windowTitle()); }

void TMainForm::SetCaption(const std::string& text) {
  TProjectWindow::SetCaption(text);
  // The base class gets the caption as well as the window's title.
  setWindowTitle(AnsiToQString(text));
}

void TMainForm::SetBusy(bool busy) {
  TProjectWindow::SetBusy(busy);
  // The btCadena button's tag is 1 while busy; tree clicks are ignored meanwhile.
  SetTag(tree_.btCadena, busy ? 1 : 0);
  treeClickAttached_ = !busy;
}

// ==================================================================== the topic on show

bool TMainForm::CurrentTopicUnreadable() const { return TopicStore().LoadFailed(); }

void TMainForm::RefreshCurrentTopic() {
  const int line = SelectedEntry();
  // The project is asked to show the line only when neither the navigation's page 1 nor the
  // editor's page 1 is on show.
  if (globalView_.FlatNav->currentIndex() != 1 && editorViews_.Flatpage->currentIndex() != 1 && Project)
    Project->ShowTopicAt(line);
  // A topic the store failed to load sends the view back to the first page and stops the refresh.
  if (CurrentTopicUnreadable()) {
    editorViews_.Flatpage->setCurrentIndex(0);
    return;
  }
  // Lines outside the outline stop the refresh once the project has been told.
  if (line < 1 || line > Outline().ItemCount()) return;
  const std::string title = Outline().Items(line)->Text();
  CurrentTopicTitle = title;
  ResetCompileState();
  if (MainTopic != nullptr) {
    // The preview page shows components as they come out, with no design marks.
    SetPreviewLook(editorViews_.Flatpage->currentIndex() == 1);
    MainTopic->ObjectsShown = true;
    MainTopic->PicturesShown = true;
  }
  NotesKeys.Clear();
  NotesValues.Clear();
  if (Project) {
    std::string section;
    TIniFile32* properties = Project->GetTopicPropertiesIni();
    // Each line of the topic's footnote section is split at '=' into a key and a value, kept side
    // by side in NotesKeys and NotesValues.
    if (properties != nullptr && Project->GetFootnoteSection(title, section)) {
      TStringList lines;
      properties->ReadSectionValues(section, lines);
      for (int i = 0; i < lines.Count(); ++i) {
        std::string key, value;
        SplitAtChar(lines[i], '=', key, value);
        NotesKeys.Add(key);
        NotesValues.Add(value);
      }
    }
    const std::string css = Project->GetTopicCss(title, "screen");
    LoadProjectStylesheets();
    // A topic style sheet starting with "@topic:" is not parsed as global CSS.
    if (!css.empty() && css.compare(0, 7, "@topic:") != 0) ParseGlobalCss(css);
  }
  topicBar_.cbINtraJump->clear();
  if (MainTopic != nullptr) {
    MainTopic->CollectBookmarks(title);
    for (int i = 0; i < MainTopic->Bookmarks.Count(); ++i)
      topicBar_.cbINtraJump->addItem(AnsiToQString(MainTopic->Bookmarks[i]));
  }
  // The "A" tab draws the topic selected in the tree.
  if (editorViews_.Flatpage->currentIndex() == 1) LoadPreviewTopic(title);
  // The bookmark bar shows only when the topic has bookmarks and the editing tab 1 is on show.
  topicBar_.pnsignet->setVisible(topicBar_.cbINtraJump->count() > 0 && editorViews_.TabEdition->currentIndex() == 1);
  UpdateMainCaption();
  UpdateFindCommands();
  tree_.numrub->setToolTip(QStringLiteral("|") +
                           AnsiToQString(Format(MsgInternalNameFmt(), MakeAnchorName(title))));
  // The commands follow the protection read when the topic was shown.
  SetTopicProtected(TopicProtected > 0);
  // On the editor's page 2, unless the navigation's page 1 is on show, the HTML preview is marked
  // ready and shown.
  if (editorViews_.Flatpage->currentIndex() == 2 && globalView_.FlatNav->currentIndex() != 1) {
    TopicLoadReady = true;
    ShowHtmlPreview(true);
  }
}

void TMainForm::TopicChanged() {
  if (!Project) return;
  const std::string title = Project->CurrentTopic;
  // A see-also list that is not blank switches the link button to image 191 and the text "L+".
  const bool seeAlso = !Trim(Project->GetSeeAlsoLinks()).empty();
  tree_.btlinktopic->setProperty("ImageIndex", seeAlso ? 191 : 190);
  tree_.btlinktopic->setText(seeAlso ? QStringLiteral("L+") : QStringLiteral("L"));
  // The formats the topic is left out of come from its _NOCOMP_ property; an empty description
  // means it is in all formats.
  const std::string excluded = title.empty() ? std::string() : DescribeOutputFormats(ReadObjectProperty(title, "_NOCOMP_"));
  if (!excluded.empty()) {
    tree_.btExclude->setProperty("Picture", "page_exclude");
    tree_.btExclude->setToolTip(AnsiToQString(MsgTopicExcludedIn() + " " + excluded));
  } else {
    tree_.btExclude->setProperty("Picture", "page_include");
    tree_.btExclude->setToolTip(AnsiToQString(MsgTopicInAllFormats()));
  }
  // A protected topic also disables the numrub and link buttons.
  const bool locked = TopicProtected == 1;
  tree_.btCadena->setProperty("ImageIndex", locked ? 213 : 214);
  tree_.btCadena->setToolTip(AnsiToQString(locked ? MsgTopicProtected() : MsgTopicNotProtected()));
  tree_.numrub->setEnabled(!locked);
  tree_.btlinktopic->setEnabled(!locked);
  editorViews_.bookmark_list->clear();
  // Each of the ten bookmarks that is set is listed by its number; the bookmark panel shows only
  // when there is at least one.
  for (int i = 0; i < 10; ++i) {
    int x = 0, y = 0;
    if (storeView_->GetBookmark(i, x, y)) editorViews_.bookmark_list->addItem(QString::number(i));
  }
  editorViews_.pn_bookmark->setVisible(editorViews_.bookmark_list->count() > 0);
  editorViews_.Panel17->show();
  topicBar_.etitre->setText(AnsiToQString(title));
  RecolourTitle();
  topicBar_.version->setToolTip(AnsiToQString(MsgVersionNumber() + " : " + GetTopicVersion(title)));
  PlaceTreeOverlayButtons();
}

void TMainForm::PlaceTreeOverlayButtons() { tree_.PlaceOverlayButtons(TreeItemAt(SelectedEntry())); }

// ==================================================================== command states

void TMainForm::UpdateTopicCommands() {
  // Reads only the form's state, so it can be called at any time, before a project is open
  // included.
  const bool p = ProjectIsOpen;
  tree_.sbtmodele->setEnabled(p);
  tree_.sbtpage->setEnabled(p);
  tree_.sbtChapitre->setEnabled(tree_.sbtpage->isEnabled());
  const bool topics = Outline().ItemCount() > 1;
  editorViews_.Page->setEnabled(topics);
  editorViews_.Flatpage->setEnabled(topics);
  // While a selection is in progress, sbtSelectionRubriqueClick controls the tree's enabled state
  // itself.
  if (!SelectionInProgress) tree_.IndexRubrique->setEnabled(topics && TopicLoadReady);
  tree_.sbtback->setEnabled(p && VisitedTopics.Count() > 0);
  const int line = SelectedEntry();
  // A line with children cannot be deleted; with no valid selected line the delete command counts
  // as childless.
  const bool childless = !(line >= 1 && line <= Outline().ItemCount() && Outline().Items(line)->HasItems());
  // With topic style 3 protection does not block deletion; otherwise a protected topic cannot be
  // deleted and the button is hidden.
  if (GetCurrentTopicStyle() == 3) tree_.sbtkill->setEnabled(p && childless);
  else tree_.sbtkill->setEnabled(p && TopicProtected == 0 && childless);
  tree_.sbtkill->setVisible(TopicProtected == 0);
  tree_.sbtfirst->setEnabled(p && TopicLoadReady);
  tree_.sbtend->setEnabled(p && TopicLoadReady);
}

void TMainForm::UpdateFindCommands() {
  const bool p = ProjectIsOpen;
  // Find, replace and keywords need a topic on show; ExcludeTopic and multiprop need only an open
  // project.
  const bool topic = p && !CurrentTopicTitle.empty();
  ribbonHost_.BoutonChercher->setEnabled(topic);
  ribbonHost_.BoutonRemplacer->setEnabled(topic);
  sbtMotCle->setEnabled(topic);
  ExcludeTopic->setEnabled(p);
  multiprop->setEnabled(p);
}

void TMainForm::UpdateTreeCommands() {
  const bool p = ProjectIsOpen;
  for (QWidget* w : std::initializer_list<QWidget*>{tree_.pn_bar_vues_rubriques, tree_.sbtpage, tree_.sbtChapitre,
                                                    tree_.sbtVisible, tree_.sbtfind, tree_.findvisu})
    w->setEnabled(p);
}

void TMainForm::FillModifiedList() {
  // While SuspendModifiedList is set the list is left as it is.
  if (SuspendModifiedList) return;
  TOutline& outline = Outline();
  TModifiedStamps& stamps = Stamps();
  // A different project or a changed outline rereads the stamp of every topic's record; otherwise
  // only the record of the topic on show is read again.
  if (stamps.base != ProjectBase() || stamps.outlineChanges != outline.ChangeCount()) {
    stamps = TModifiedStamps();
    stamps.base = ProjectBase();
    stamps.outlineChanges = outline.ChangeCount();
    for (int i = 2; i <= outline.ItemCount(); ++i) {
      // A node's Data is its record number in the topic file.
      const int record = static_cast<int>(outline.Items(i)->Data);
      stamps.byRecord[record] = RecordStamp(record);
    }
  } else if (GetCurrentTopicIndex() >= 0) {
    stamps.byRecord[GetCurrentTopicIndex()] = RecordStamp(GetCurrentTopicIndex());
  }
  std::vector<std::pair<std::string, int>> entries;
  entries.reserve(static_cast<std::size_t>(outline.ItemCount()));
  for (int i = 2; i <= outline.ItemCount(); ++i) {
    const auto found = stamps.byRecord.find(static_cast<int>(outline.Items(i)->Data));
    // Topics with no stamp are left out of the list.
    if (found != stamps.byRecord.end() && !found->second.empty()) entries.emplace_back(found->second, i);
  }
  // Newest first; of topics saved in the same second the later line first.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a > b; });
  // Kept to MaxModified entries, a negative value counting as 0: with 10 and 25 stamped topics the
  // 10 newest stay.
  if (entries.size() > static_cast<std::size_t>(std::max(MaxModified, 0)))
    entries.resize(static_cast<std::size_t>(std::max(MaxModified, 0)));
  tree_.lstModified->clear();
  // The project's list of modified topics mirrors the shown list, in the same order.
  if (Project && Project->ModifiedTopics) Project->ModifiedTopics->Clear();
  for (const auto& [stamp, line] : entries) {
    const std::string& title = outline.Items(line)->Text();
    auto* item = new QListWidgetItem(AnsiToQString(title), tree_.lstModified);
    item->setData(Qt::UserRole, line);
    if (Project && Project->ModifiedTopics) Project->ModifiedTopics->Add(title);
  }
  // The list is left without a current row.
  tree_.lstModified->setCurrentRow(-1);
}

// ==================================================================== handlers

void TMainForm::sbtSelectionRubriqueClick() {
  // A disabled tree means a selection is already in progress, so a second one is ignored.
  if (!tree_.IndexRubrique->isEnabled()) return;
  const bool hadFocus = tree_.IndexRubrique->hasFocus();
  tree_.IndexRubrique->setEnabled(false);
  SelectionInProgress = true;
  try {
    // Only topic lines (above 1) are passed to the in-place editor as its Line.
    if (SelectedEntry() > 1) tree_.InPlaceEdit->setProperty("Line", SelectedEntry());
    editorViews_.Flatpage->setCurrentIndex(0);
    ShowSelectedTopic();
    PlaceTreeOverlayButtons();
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  // Reached after errors too, since they are caught and shown above; focus returns to the tree
  // only when it had it.
  SelectionInProgress = false;
  tree_.IndexRubrique->setEnabled(true);
  if (hadFocus) tree_.IndexRubrique->setFocus();
  UpdateTopicCommands();
  PlaceTreeOverlayButtons();
}

void TMainForm::sbtPageClick() {
  const TIdlePause idlePause;
  AddTopicsAtCurrentLevel();
}

void TMainForm::cmdSPageClick() {
  const int line = SelectedEntry();
  if (line < 2 || line > Outline().ItemCount()) return;
  // A protected or unreadable topic is not deleted, unless the topic style is 3.
  if ((mnProtege->isChecked() || CurrentTopicUnreadable()) && GetCurrentTopicStyle() != 3) {
    ShowProtectedTopicNotice();
    return;
  }
  const std::string title = Outline().Items(line)->Text();
  if (AskUser(MsgConfirmDelete() + "\r\n\r\n" + title, mtConfirmation, mbYes | mbNo) != mrYes) return;
  TOutline& outline = Outline();
  // The outline's update is ended on every path, an exception included, which is raised again
  // after.
  outline.BeginUpdate();
  try {
    // Command 24 runs with the title and pending events are processed before the topic itself is
    // deleted.
    Commands->Execute(24, title);
    QApplication::processEvents();
    DeleteTopic(line);
  } catch (...) {
    outline.EndUpdate();
    throw;
  }
  outline.EndUpdate();
  if (Outline().ChangeCount() != drawnOutlineChanges_) RebuildTree();
  if (SelectedEntry() < 1 || SelectedEntry() > Outline().ItemCount())
    SelectEntry(std::min(line, Outline().ItemCount()));
  RefreshCurrentTopic();
  RefreshMarks();
}

void TMainForm::PageChange() {
  cmdRecupere->setEnabled(editorViews_.Page->isUndoAvailable());
  popRecupere->setEnabled(editorViews_.Page->isUndoAvailable());
  mnRedo->setEnabled(editorViews_.Page->isRedoAvailable());
  popredo->setEnabled(editorViews_.Page->isRedoAvailable());
  if (ProjectCompileIni != nullptr) {
    // The topic is marked as modified with its date at each keystroke; the compile file keeps this
    // in memory until flushed.
    ProjectCompileIni->WriteString("HTML Modified", "yes", "1");
    if (!CurrentTopicTitle.empty()) ProjectCompileIni->WriteString(CurrentTopicTitle, "Date", DateTimeToStr(Now()));
  }
  tree_.IndexRubrique->unsetCursor();
  // Not blank: a character other than blanks and line ends, found from the
  // start (the whole text is not copied at every keystroke).
  bool blank = true;
  const long length = editorViews_.Page->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  for (long i = 0; i < length && blank; ++i) {
    // Only the low byte of each character is looked at; the scan stops at the first character that
    // is not blank, so a text that starts with a letter costs one read.
    const int c = static_cast<int>(editorViews_.Page->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, i)) & 0xFF;
    blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
  }
  // Link mode is on only for an unprotected topic whose text is not blank.
  SetLinkMode(TopicProtected == 0 && !blank);
}

void TMainForm::ExecuteProjectOptions(int page) {
  // A second call while the dialog is running is ignored.
  if (optionsRunning_) return;
  optionsRunning_ = true;
  struct TDone {
    TMainForm* form;
    // Clears the running flag and writes the application's settings on every way out, the style
    // sheet shortcut and a cancel included.
    ~TDone() {
      form->optionsRunning_ = false;
      if (TIniFile32* app = GetAppIni()) {
        try {
          app->UpdateFile();
        } catch (const std::exception& e) {
          form->AskUser(e.what(), mtError, mbOK);
        }
      }
    }
  } done{this};

  TConfigPrjDlg dialog(this);
  dialog.Page = page;
  dialog.PageChanged();
  if (page == 3) {
    const std::string remembered = Project ? Project->GetMemoryValue("CSS_LAST_EDIT") : std::string();
    // Goes straight to editing a sheet when the project has exactly one sheet or a remembered one;
    // the remembered sheet is edited, or sheet 0 when it is not among them.
    if (!(dialog.StyleSheets.Count() != 1 && remembered.empty())) {
      const int index = std::max(dialog.StyleSheets.IndexOf(remembered), 0);
      dialog.EditStyleSheet(index);
      return;
    }
  }
  if (dialog.ShowModal() != mrOk) return;
  TIniFile32* app = GetAppIni();
  // Nothing is written without settings or a project name, the project's section being named after
  // it.
  if (app == nullptr || ProjectName.empty()) return;
  const std::string& section = ProjectName;
  app->WriteString(section, "SEPARATEUR_URL", dialog.UrlSeparator);
  // Only the colour's low 24 bits are stored.
  app->WriteInteger(section, "Popup Color", static_cast<int>(dialog.PopupColor & 0xFFFFFF));
  app->WriteString(section, "StartNote", dialog.NoteBefore);
  app->WriteString(section, "TitreNote", dialog.TitreNote);
  app->WriteString(section, "IdNote", dialog.IdNotes);
  app->WriteString(section, "EndNote", dialog.NoteAfter);
  app->WriteBool(section, "bullenote", dialog.BulleNote);
  app->WriteBool(section, "romain", dialog.Romain);
  app->WriteBool(section, "autonote", dialog.AutoNote);
  // The project is saved before SetWinHelpOutputPaths, whose answer selects which compiler key is
  // written below.
  SaveProject();
  const bool compiler32 = TopicStoreHost().SetWinHelpOutputPaths();
  app->WriteString(section, "IProtection", dialog.Invitation);
  // Protection type 0 is written as "vr.js", 1 as "vr1.js" and any other as an empty value.
  app->WriteString(section, "htmlProtectiontype",
                   dialog.ProtectionType == 0 ? "vr.js" : dialog.ProtectionType == 1 ? "vr1.js" : "");
  // The password is stored only as EncryptText returns it.
  app->WriteString(section, "htmlProtection", EncryptText(dialog.ProtectionPassword));
  app->WriteString("CONFIG", "HHW", dialog.HtmlHelpCompiler);
  app->WriteBool("CONFIG", "HHW-workshop", dialog.Workshop);
  app->WriteString("CONFIG", compiler32 ? "Compilateur 32 bits" : "Compilateur 16 bits", dialog.WinHelpCompiler);
  UpdateMainCaption();
  RefreshAfterOptions();
}

void TMainForm::RefreshAfterOptions() {
  // The tab's page is shown again; the HTML and PDF views are not reloaded.
  if (editorViews_.Flatpage->currentIndex() == 3) FlatpageChange();
}

void TMainForm::SetupEditorSuggestions(QsciScintilla* editor) {
  // Replaces any suggestions made before for another editor.
  Suggestions = std::make_unique<TSuggestion>();
  Suggestions->AttachEditor(editor);
  Suggestions->HtmlMode = true;

  TStringList items, values;
  const std::string tagFile = Project ? Project->ProjectFolder + "SCRIPT/tags.lst" : std::string();
  if (!tagFile.empty() && FileExists(tagFile)) {
    TStringList lines;
    lines.LoadFromFile(tagFile);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      const std::size_t slash = line.find('/');
      // A line with a '/' lists the part before it and inserts the whole line ("br/" lists "br");
      // a line without one inserts an opening and closing pair ("b" gives "b></b").
      if (slash != std::string::npos) {
        items.Add(line.substr(0, slash));
        values.Add(line);
      } else {
        items.Add(line);
        values.Add(line + ">" + "</" + line);
      }
    }
  }
  Suggestions->AddTrigger('<', ">", nullptr, "", QPixmap(), values, items, MsgHtmlTags());

  items.Clear();
  values.Clear();
  TStringList names;
  names.SetText(MsgComputedFieldNames());
  for (int i = 0; i < names.Count(); ++i) {
    items.Add(names[i]);
    // The code of the field chooser's entry i, without its "[" and "]".
    const std::string code = i == 9 ? "#-1" : i == 10 ? "#-2" : i == 11 ? "#+" : i >= 12 ? "#" + IntToStr(i) : "#" + IntToStr(i + 1);
    values.Add(code);
  }
  for (int i = 0; Project && Project->Variables && i < Project->Variables->Count(); ++i) {
    const std::string& entry = (*Project->Variables)[i];
    const std::size_t at = entry.find('@');
    if (at == std::string::npos) continue;
    // A variable entry "x@titre=Manuel" gives the name "@titre" and the value "#$@titre"; entries
    // without '@' and names already listed are skipped.
    std::string name = entry.substr(at);
    const std::size_t eq = name.find('=');
    if (eq != std::string::npos) name = name.substr(0, eq);
    if (items.IndexOf(name) >= 0) continue;
    items.Add(name);
    values.Add("#$" + name);
  }
  items.Add(MsgToday());
  // The today entry inserts nothing between the brackets.
  values.Add("");
  Suggestions->AddTrigger('[', "]", nullptr, "", QPixmap(), values, items, MsgComputedField());

  items.Clear();
  values.Clear();
  const struct {
    const char* shown;
    const char* value;
  } kSigns[] = {{"€ Euro", "€"}, {"£ Pound", "£"}, {"¥ Yen", "¥"}, {"© Copyright", "©"},
                {"™ Trademark", "™"}, {"® Registrered Trademark", "®"}};
  for (const auto& sign : kSigns) {
    // Signs, quotes, ellipsis, per mille and the non-breaking space are stored in the ANSI
    // encoding the editor text uses.
    items.Add(Utf8ToAnsi(sign.shown));
    values.Add(Utf8ToAnsi(sign.value));
  }
  items.Add(Utf8ToAnsi("“ ") + MsgOpeningQuotes());
  values.Add(Utf8ToAnsi("“"));
  items.Add(Utf8ToAnsi("” ") + MsgClosingQuotes());
  values.Add(Utf8ToAnsi("”"));
  items.Add(Utf8ToAnsi("… ") + MsgEllipsis());
  values.Add(Utf8ToAnsi("…"));
  items.Add(Utf8ToAnsi("‰ ") + MsgPerMille());
  values.Add(Utf8ToAnsi("‰"));
  items.Add(std::string("\xA0") + MsgNonBreakingSpace());
  values.Add("\xA0");
  // The third trigger's extra entry (MsgOther) has an action that does nothing.
  Suggestions->AddTrigger(static_cast<char>(0xA3), "-\xA3", [] {}, MsgOther() + "...", QPixmap(), values, items,
                          MsgSpecialChars());
}
