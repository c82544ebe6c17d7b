#include "editor/dialogs/topic_target_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/lookups/link_topics.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/project_file_access.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/projects/project_routines.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/markup/image_topic.h"

namespace {

// Turns a UTF-8 literal (the French captions carry accents) into a QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Empty when no project is open, so the constructor then loads no outline.
std::string CurrentProjectFile() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFile : std::string();
}

}  // namespace

TDlgRub::TDlgRub(QWidget* owner) : QDialog(owner), topic_(std::make_unique<TImageTopic>()) {
  setObjectName("DlgRub");
  setWindowFlag(Qt::FramelessWindowHint);
  // The open topic is saved before the outline dump and its bookmarks are read.
  if (TkaskVrProject* project = VrProject()) project->SaveCurrentTopicIfOpen();
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  thecaption = new QLabel(U(" Sélection d'une rubrique"), this);
  thecaption->setObjectName("thecaption");
  thecaption->setStyleSheet("font-weight: bold; background: #2a4d7f; color: white; padding: 3px;");
  fermer = new QToolButton(this);
  fermer->setObjectName("X");
  fermer->setText("X");
  bar->addWidget(thecaption, 1);
  bar->addWidget(fermer);
  layout->addLayout(bar);
  auto* searchRow = new QHBoxLayout();
  recherche = new QLineEdit(this);
  recherche->setObjectName("recherche");
  recherche->setPlaceholderText(U("Rechercher"));
  suivante = new QPushButton(U("Occurence suivante"), this);
  suivante->setObjectName("suivante");
  // Only Valider is the default button, so pressing Enter never runs the search button.
  suivante->setAutoDefault(false);
  searchRow->addWidget(recherche, 1);
  searchRow->addWidget(suivante);
  layout->addLayout(searchRow);
  Outline = new QTreeWidget(this);
  Outline->setObjectName("Outline");
  Outline->setHeaderHidden(true);
  Outline->setMinimumSize(380, 320);
  Outline->setUniformRowHeights(true);
  Outline->setTextElideMode(Qt::ElideNone);
  layout->addWidget(Outline, 1);
  auto* bookmarkRow = new QHBoxLayout();
  CheckSignet = new QCheckBox(U("Sélectionner un signet interne à la rubrique"), this);
  CheckSignet->setObjectName("CheckSignet");
  cibles = new QComboBox(this);
  cibles->setObjectName("cibles");
  bookmarkRow->addWidget(CheckSignet);
  bookmarkRow->addWidget(cibles, 1);
  layout->addLayout(bookmarkRow);
  auto* windowRow = new QHBoxLayout();
  CheckFenetre = new QCheckBox(U("Afficher la rubrique dans la fenêtre :"), this);
  CheckFenetre->setObjectName("CheckFenetre");
  fenetres = new QComboBox(this);
  fenetres->setObjectName("fenetres");
  windowRow->addWidget(CheckFenetre);
  windowRow->addWidget(fenetres, 1);
  layout->addLayout(windowRow);
  auto* buttons = new QHBoxLayout();
  AutreProjet = new QPushButton(U("Sélectionner une rubrique d'un autre projet"), this);
  AutreProjet->setObjectName("AutreProjet");
  AutreProjet->setAutoDefault(false);
  Valider = new QPushButton(U("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  buttons->addWidget(AutreProjet);
  buttons->addStretch();
  buttons->addWidget(Valider);
  layout->addLayout(buttons);

  // The outline as last dumped; none when the dump is missing.
  const std::string projectFile = CurrentProjectFile();
  // The dump is the project path with its extension replaced by ".RUB". When the project or the
  // dump is missing, the tree stays empty.
  if (!projectFile.empty()) {
    const std::string dump = ChangeFileExt(projectFile, ".RUB");
    if (FileExists(dump)) LoadOutlineText(ReadTextFile(dump));
  }
  // The project's windows, "main" dropped when it comes first.
  std::vector<std::string> windows = TopicStore().FileAccess().WindowNames();
  std::vector<std::string> named;
  for (const std::string& w : windows)
    if (!Trim(w).empty()) named.push_back(w);
  // Blank names are dropped first, so "main" (compared case-insensitively) is dropped even when
  // blank entries came before it. A "main" in any later place stays.
  if (!named.empty() && SameText(named[0], "main")) named.erase(named.begin());
  for (const std::string& w : named) fenetres->addItem(AnsiToQString(w));
  CheckFenetre->setEnabled(!named.empty());
  fenetres->setEnabled(!named.empty());

  connect(recherche, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString lower = AnsiToQString(AnsiLowerCase(QStringToAnsi(text)));
    if (lower != text) {
      const int caret = recherche->cursorPosition();
      recherche->setText(lower);
      recherche->setCursorPosition(caret);
    }
    SearchFrom(2);
  });
  connect(suivante, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(Outline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr && !lines_.empty() && item == lines_[0] && lines_.size() > 1) {
      Outline->setCurrentItem(lines_[1]);
      return;
    }
    ShowBookmarks();
  });
  // Double-click and Valider accept with 1, the close button gives 2, and callers treat anything
  // but 1 as cancelled.
  connect(Outline, &QTreeWidget::itemDoubleClicked, this, [this] { done(1); });
  connect(cibles, &QComboBox::activated, this, [this] { CheckSignet->setChecked(true); });
  connect(AutreProjet, &QPushButton::clicked, this, [this] { ChooseOtherProject(); });
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(fermer, &QToolButton::clicked, this, [this] { done(2); });
  ShowBookmarks();
  CenterControlOnMouse(this);
}

TDlgRub::~TDlgRub() = default;

// Each non-empty line's leading tabs give its level. The level is clipped to the number of open
// levels, so a line with too many tabs hangs under the deepest open item. For example, a root
// followed by a three-tab line gives level 1, a child of the root. Levels 0 and 1 are bold, level
// 2 uses the plain font, and deeper levels are one point smaller (never below 1).
void TDlgRub::LoadOutlineText(const std::string& text) {
  Outline->clear();
  lines_.clear();
  std::vector<QTreeWidgetItem*> open;  // the last item of each level
  QFont bold = Outline->font();
  bold.setBold(true);
  QFont small = Outline->font();
  small.setPointSizeF(std::max(1.0, small.pointSizeF() - 1));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and lines of tabs only are skipped and take no line number.
    if (line.empty()) continue;
    std::size_t level = line.find_first_not_of('\t');
    if (level == std::string::npos) continue;
    level = std::min(level, open.size());
    QTreeWidgetItem* item = level == 0 ? new QTreeWidgetItem(Outline) : new QTreeWidgetItem(open[level - 1]);
    item->setText(0, AnsiToQString(std::string_view(line).substr(level)));
    item->setData(0, Qt::UserRole, static_cast<int>(lines_.size()) + 1);
    if (level <= 1) item->setFont(0, bold);
    else if (level >= 3) item->setFont(0, small);
    // Drops the open items deeper than this one, so the next line's parent is found at open[level
    // - 1].
    open.resize(level);
    open.push_back(item);
    lines_.push_back(item);
  }
  if (!lines_.empty()) {
    // The root fills the outline's width; it is never the selection.
    QTreeWidgetItem* root = lines_[0];
    const QFontMetrics metrics(root->font(0));
    QString padded = root->text(0);
    const int width = std::max(Outline->viewport()->width(), Outline->minimumWidth()) - 24;
    const int blank = std::max(1, metrics.horizontalAdvance(' '));
    const int missing = (width - metrics.horizontalAdvance(padded)) / blank;
    if (missing > 0) padded += QString(missing, ' ');
    root->setText(0, padded);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
  }
  Outline->expandAll();
  lastHit_ = 0;
  if (lines_.size() > 1) Outline->setCurrentItem(lines_[1]);
}

void TDlgRub::SelectLine(int index) {
  if (index < 1 || index > static_cast<int>(lines_.size())) return;
  if (index == 1 && lines_.size() > 1) index = 2;
  Outline->setCurrentItem(lines_[static_cast<std::size_t>(index - 1)]);
}

// 0 when nothing is current.
int TDlgRub::SelectedLine() const {
  const QTreeWidgetItem* item = Outline->currentItem();
  return item == nullptr ? 0 : item->data(0, Qt::UserRole).toInt();
}

// Nothing selected (0) or the root (1) gives an empty title.
std::string TDlgRub::SelectedTitle() const {
  const int line = SelectedLine();
  return line < 2 ? std::string() : QStringToAnsi(lines_[static_cast<std::size_t>(line - 1)]->text(0));
}

bool TDlgRub::SearchFrom(int from) {
  const std::string text = AnsiLowerCase(QStringToAnsi(recherche->text()));
  const int count = static_cast<int>(lines_.size());
  if (count < 2) return false;
  if (from < 2 || from > count) from = 2;
  for (int n = 0; n < count - 1; ++n) {
    const int line = 2 + (from - 2 + n) % (count - 1);
    if (AnsiLowerCase(QStringToAnsi(lines_[static_cast<std::size_t>(line - 1)]->text(0))).find(text) !=
        std::string::npos) {
      SelectLine(line);
      lastHit_ = line;
      return true;
    }
  }
  return false;
}

void TDlgRub::FindNext() { SearchFrom(lastHit_ + 1); }

// For another project, the topic at SelectedLine() - 1 is read from that project's files and
// parsed for its bookmarks. In this project, bookmarks are collected by title. Each refill unticks
// the bookmark box and disables it and the list when there are no bookmarks.
void TDlgRub::ShowBookmarks() {
  cibles->clear();
  const std::string title = SelectedTitle();
  TStringList bookmarks;
  if (!title.empty()) {
    if (OtherProject) {
      topic_->SetText(ReadProjectTopicText(OtherFullName, SelectedLine() - 1));
      bookmarks = topic_->Bookmarks;
    } else {
      topic_->CollectBookmarks(title);
      bookmarks = topic_->Bookmarks;
    }
  }
  for (int i = 0; i < bookmarks.Count(); ++i) cibles->addItem(AnsiToQString(bookmarks[i]));
  CheckSignet->setChecked(false);
  CheckSignet->setEnabled(bookmarks.Count() > 0);
  cibles->setEnabled(bookmarks.Count() > 0);
}

// The dialog hides while the project chooser is up. An empty name (chooser cancelled) leaves
// everything as it was. A different project's file sets the Other fields, a missing file only
// reports an error, and this project's own file clears the Other fields to come back to it.
void TDlgRub::ChooseOtherProject() {
  // Shown again only when it was on show: a dialog made visible before its
  // exec() would not be modal.
  const bool shown = isVisible();
  hide();
  std::string name;
  if (TkaskVrProject* project = VrProject()) project->ChooseProject(false, name);
  if (!name.empty()) {
    const std::string file = GetProjectFilePath(name);
    if (!file.empty() && !SameText(file, CurrentProjectFile())) {
      OtherProject = true;
      OtherName = JumpProjectName(name);
      OtherFullName = name;
      // The help file is looked for in the work folder, as name/name.HLP.
      OtherHelpFile = WorkFolder() + name + "/" + name + ".HLP";
    } else if (file.empty()) {
      ShowMessageDlg(MsgCannotReadFile() + "\n" + WorkFolder() + name, mtError, mbOK);
    } else {
      OtherProject = false;
      OtherName.clear();
      OtherFullName.clear();
      OtherHelpFile.clear();
    }
    if (!file.empty()) {
      if (!HasProjectFileHeader(file)) {
        // By the operator precedence here, only the cannot-read message carries the path.
        ShowMessageDlg(FileExists(file) ? MsgNotAProject() : MsgCannotReadFile() + "\n" + file, mtError, mbOK);
      } else {
        TStringList lines;
        const TStoreResult read = ReadProjectTopicList(lines, file);
        if (!read.Ok || lines.Count() == 0) {
          ShowMessageDlg(MsgCannotReadFile() + "\n" + file, mtError, mbOK);
        } else {
          std::string text;
          // The list is joined with "\r\n", which LoadOutlineText strips again. On a read error,
          // the tree keeps its previous outline.
          for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
          LoadOutlineText(text);
        }
      }
    }
  }
  if (shown) show();
}

std::string TDlgRub::Target() const {
  const std::string title = SelectedTitle();
  if (title.empty()) return {};
  // The bookmark is added only when the box is ticked and an entry is current, for example
  // "Intro>sec1".
  if (CheckSignet->isChecked() && cibles->currentIndex() >= 0)
    return title + ">" + QStringToAnsi(cibles->currentText());
  return title;
}

std::string TDlgRub::Window() const {
  return CheckFenetre->isChecked() && fenetres->currentIndex() >= 0 ? QStringToAnsi(fenetres->currentText())
                                                                    : std::string();
}

void TDlgRub::keyPressEvent(QKeyEvent* event) {
  // F3 repeats the search before Enter and Escape get their handling.
  if (event->key() == Qt::Key_F3) {
    FindNext();
    return;
  }
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TDlgRub::mousePressEvent(QMouseEvent* event) {
  // The frameless dialog is dragged by its body. The press stores the cursor's offset inside the
  // frame, and each move with the left button keeps that offset.
  from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TDlgRub::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - from_);
  QDialog::mouseMoveEvent(event);
}

// ---------------------------------------------------------------- entry points

void AddToBaggage(const std::string& file) {
  // Names are compared case-insensitively, so a file already listed in any case is not added
  // twice.
  TStringList& files = StoreLists().ExtraFiles;
  for (int i = 0; i < files.Count(); ++i)
    if (SameText(files[i], file)) return;
  files.Add(file);
}

std::string ChooseTopicTarget() {
  // The dumps are written first so the dialog reads the current outline. The window and
  // other-project controls are hidden, so only a title or title ">" bookmark of this project comes
  // back.
  WriteOutlineDumps(CurrentProjectFile());
  TDlgRub dialog(MainWindowCommands().DialogParent());
  dialog.CheckFenetre->hide();
  dialog.fenetres->hide();
  dialog.AutreProjet->hide();
  if (dialog.exec() != 1) return {};
  return dialog.Target();
}

TLinkTargetChoice ChooseLinkTarget() {
  TLinkTargetChoice choice;
  WriteOutlineDumps(CurrentProjectFile());
  TDlgRub dialog(MainWindowCommands().DialogParent());
  if (dialog.exec() != 1) return choice;
  choice.Target = dialog.Target();
  if (choice.Target.empty()) return choice;
  // The position is the line number less one.
  choice.Position = dialog.SelectedLine() - 1;
  if (dialog.OtherProject) {
    choice.HelpFile = dialog.OtherHelpFile;
    choice.ProjectOrWindow = dialog.OtherName;
    // The other project's title becomes its topic's name; a bookmark stays behind ">".
    TStringList names;
    const std::string file = GetProjectFilePath(dialog.OtherFullName);
    if (!file.empty() && ReadProjectTopicNames(names, file).Ok) {
      const std::string title = TargetTitle(choice.Target);
      const int at = names.IndexOfName(title);
      if (at >= 0 && !names.ValueFromIndex(at).empty()) {
        const std::string bookmark = TargetBookmark(choice.Target);
        choice.Target = names.ValueFromIndex(at) + (bookmark.empty() ? std::string() : ">" + bookmark);
      }
    }
  } else {
    const std::string window = dialog.Window();
    // The main window is the default, so "main" (any case) adds nothing.
    if (!window.empty() && !SameText(window, "main")) choice.ProjectOrWindow = ">" + window;
  }
  return choice;
}

std::string ChooseTopicInOtherProject() {
  TDlgRub dialog(MainWindowCommands().DialogParent());
  // The project is asked for before the dialog shows. Cancelling, or picking this project, ends
  // with an empty result.
  dialog.ChooseOtherProject();
  if (!dialog.OtherProject) return {};
  // Checked again after exec(), since the "other project" button can switch back to this project.
  if (dialog.exec() != 1 || !dialog.OtherProject) return {};
  const std::string target = dialog.Target();
  if (target.empty()) return {};
  AddToBaggage(dialog.OtherHelpFile);
  return OtherProjectJump(dialog.OtherName, target);
}
