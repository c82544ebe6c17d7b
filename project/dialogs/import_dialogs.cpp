/*
 * Two dialogs that add topics to the open project: one makes a topic from each CSV record, the
 * other copies checked topics from a registered project. Both run the same loop. The import button
 * makes a restore point and opens one topic store edit. It then makes each topic under
 * ParentNode's line through MakeTopic and handles pending events after each topic, so a second
 * press of Importer or Quitter sets stop_ and ends the loop after the current topic. A failed
 * commit reports zero imported, and Finish then resets the button and the bar.
 */
#include "project/dialogs/import_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/containers/restore_points.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/projects/project_routines.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/windows/message_box.h"

namespace {

// The parent of imported topics: the outline's selected line, else the project.
int ParentNode() {
  const int selected = TopicStore().IndexRubrique.SelectedItem();
  return selected >= 1 ? selected : 1;
}

// Makes one topic under the parent; true when it was written.
bool MakeTopic(const std::string& wanted, const std::string& text, int parent) {
  TStringList lines;
  lines.SetText(text);
  TNewTopic topic;
  // An empty body passes no line list at all rather than an empty one.
  topic.Lines = text.empty() ? nullptr : &lines;
  std::string title = wanted;
  return AddTopicUnique(title, parent, title, topic) > 0;
}

std::string ProjectFileNow() {
  TkaskVrProject* project = VrProject();
  // An empty name when no project is open; the restore point is then asked for with that empty
  // name.
  return project != nullptr ? project->ProjectFile : std::string();
}

// The progress bar, then "Importer" (which also stops a running import) and "Quitter".
void AddLoopControls(QDialog* dialog, QVBoxLayout* layout, QProgressBar*& progress, QPushButton*& import,
                     QPushButton*& quitter) {
  progress = new QProgressBar(dialog);
  progress->setObjectName("progress");
  progress->setTextVisible(false);
  progress->setValue(0);
  layout->addWidget(progress);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  import = new QPushButton(AnsiToQString(MsgImport()), dialog);
  import->setObjectName("import");
  quitter = new QPushButton(AnsiToQString(MsgQuit()), dialog);
  quitter->setObjectName("quitter");
  for (QPushButton* b : {import, quitter}) {
    // Neither button becomes the dialog's default, so Enter in the file or separator field does
    // not start an import.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
}

void Finish(QPushButton* button, QProgressBar* bar) {
  ProjectWindow().ShowInfo(MsgTopicImportDone());
  button->setText(AnsiToQString(MsgImport()));
  bar->setValue(0);
}

}  // namespace

// ==================================================================== TImportCSV

TImportCSV::TImportCSV(QWidget* owner) : QDialog(owner) {
  setObjectName("ImportCSV");
  setWindowTitle(QString::fromUtf8("Importer un fichier CSV"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QString::fromUtf8("Fichier"), this));
  csv = new QLineEdit(this);
  csv->setObjectName("csv");
  row->addWidget(csv, 1);
  browse = new QToolButton(this);
  browse->setObjectName("browse");
  browse->setText("...");
  browse->setToolTip(AnsiToQString(MsgBrowse()));
  row->addWidget(browse);
  row->addWidget(new QLabel(QString::fromUtf8("Séparateur"), this));
  delimiter = new QLineEdit(",", this);
  delimiter->setObjectName("delimiter");
  delimiter->setMaxLength(1);
  delimiter->setFixedWidth(30);
  row->addWidget(delimiter);
  layout->addLayout(row);
  vue = new QPlainTextEdit(this);
  vue->setObjectName("vue");
  vue->setLineWrapMode(QPlainTextEdit::NoWrap);
  vue->setMinimumSize(520, 260);
  layout->addWidget(vue, 1);
  AddLoopControls(this, layout, progress, import, quitter);

  connect(browse, &QToolButton::clicked, this, [this] {
    std::string file;
    if (ChooseFile) {
      file = ChooseFile();
    } else {
      file = QStringToAnsi(QFileDialog::getOpenFileName(this, windowTitle(), QString(), AnsiToQString(MsgCsvFilter())));
    }
    // A name that was cancelled or points to no existing file leaves the view and the field
    // unchanged.
    if (!file.empty() && FileExists(file)) LoadFile(file);
  });
  connect(import, &QPushButton::clicked, this, [this] { ImportClick(); });
  connect(quitter, &QPushButton::clicked, this, [this] {
    // During an import the dialog stays open: the flag only ends the loop, and a later click
    // closes it with result 1.
    stop_ = true;
    if (!running_) done(1);
  });
  CenterControlOnMouse(this);
}

void TImportCSV::LoadFile(const std::string& path) {
  csv->setText(AnsiToQString(path));
  TStringList lines;
  lines.LoadFromFile(path);
  vue->setPlainText(AnsiToQString(lines.Text()));
}

void TImportCSV::ImportClick() {
  if (running_) {
    stop_ = true;  // the loop ends after the current topic
    return;
  }
  // One record per line: the line breaks inside quotes become markers.
  std::string text = QStringToAnsi(vue->toPlainText());
  // Each LF gets a CR before it, and the search restarts past the pair so the same LF is not found
  // again, e.g. "a\nb" becomes "a\r\nb".
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
  if (!text.empty()) text += "\r\n";
  TStringList records;
  records.SetText(JoinQuotedLineBreaks(text));
  // The view is refilled with the joined records, so after an import it shows one record per line.
  vue->setPlainText(AnsiToQString(records.Text()));
  imported_ = 0;
  if (records.Count() > 0 && IsProjectOpen()) {
    running_ = true;
    stop_ = false;
    import->setText(AnsiToQString(MsgCancel()));
    // Taken before the edit opens, so it holds the project as it was before any topic was added.
    MakeRestorePoint(ProjectFileNow(), MsgTopicImport());
    const int parent = ParentNode();
    const std::string box = QStringToAnsi(delimiter->text());
    // A cleared separator field falls back to ';', not the ',' the field starts with.
    const char sep = box.empty() ? ';' : box[0];
    progress->setRange(0, records.Count());
    {
      // One edit for the whole import: the views refresh once at its end,
      // and a failure half way leaves the project as it was.
      TTopicStoreEdit edit(TopicStore());
      for (int i = 0; i < records.Count() && !stop_ && !TopicStore().EditFailed(); ++i) {
        std::string title, body;
        SplitCsvRecord(records[i], sep, title, body);
        // Records whose title is blank after trimming are skipped but still advance the bar.
        if (!Trim(title).empty() && MakeTopic(title, body, parent)) ++imported_;
        progress->setValue(i + 1);
        if (AfterTopic) AfterTopic(imported_);
        // Lets the button clicks that set stop_ run while the loop is busy.
        QApplication::processEvents();
      }
      // The edit covers every topic, so a failed commit counts none as imported.
      if (!edit.Commit()) imported_ = 0;
    }
    running_ = false;
  }
  // Reached even when nothing was imported, so the done message always shows.
  Finish(import, progress);
}

// ==================================================================== TImportVr

TImportVr::TImportVr(QWidget* owner) : QDialog(owner) {
  setObjectName("ImportVr");
  setWindowTitle(QString::fromUtf8("Importer des rubriques"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QString::fromUtf8("Projet"), this));
  projets = new QComboBox(this);
  projets->setObjectName("projets");
  row->addWidget(projets, 1);
  layout->addLayout(row);
  rubriques = new QListWidget(this);
  rubriques->setObjectName("rubriques");
  rubriques->setMinimumSize(420, 300);
  // The right-click menu built below checks or unchecks every row.
  rubriques->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(rubriques, 1);
  AddLoopControls(this, layout, progress, import, quitter);

  auto* menu = new QMenu(this);
  menu->setObjectName("popup");
  menu->addAction(QString::fromUtf8("Tout activer"), this, [this] { CheckAll(true); });
  menu->addAction(QString::fromUtf8("Tout désactiver"), this, [this] { CheckAll(false); });
  connect(rubriques, &QListWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(rubriques->viewport()->mapToGlobal(at)); });

  TIniFile32* ini = GetAppIni();
  if (ini != nullptr) {
    TStringList names;
    ReadRegisteredProjects(*ini, names);
    for (int i = 0; i < names.Count(); ++i) projets->addItem(AnsiToQString(names[i]));
    const int last = ini->ReadInteger("CONFIG", "LAST-IMPORT-INTER", 0);
    // A stored index outside the list falls back to the first project, or to no selection when
    // none is registered.
    projets->setCurrentIndex(last >= 0 && last < projets->count() ? last : (projets->count() > 0 ? 0 : -1));
  }
  // Connected after the index is set, so setting it does not load the list; the explicit call
  // below loads it once.
  connect(projets, &QComboBox::currentIndexChanged, this, [this] { ProjectChosen(); });
  connect(import, &QPushButton::clicked, this, [this] { ImportClick(); });
  connect(quitter, &QPushButton::clicked, this, [this] {
    stop_ = true;
    if (!running_) done(1);
  });
  ProjectChosen();
  CenterControlOnMouse(this);
}

void TImportVr::ProjectChosen() {
  const std::string title = QStringToAnsi(projets->currentText());
  const std::string file = title.empty() ? std::string() : GetProjectFilePath(title);
  TStringList lines;
  // A project whose file cannot be read leaves the list as it was; a missing
  // file is told to the author.
  if (file.empty()) return;
  if (const TStoreResult read = ReadProjectTopicList(lines, file); !read) {
    if (!read.Message.empty()) ShowMessageDlg(read.Message, mtInformation, mbOK);
    return;
  }
  // Cleared only after a successful read, so an unreadable project keeps the previous list.
  rubriques->clear();
  for (int i = 1; i < lines.Count(); ++i) {
    auto* item = new QListWidgetItem(AnsiToQString(Trim(lines[i])), rubriques);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TImportVr::CheckAll(bool checked) {
  for (int i = 0; i < rubriques->count(); ++i) rubriques->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TImportVr::ImportClick() {
  if (running_) {
    stop_ = true;
    return;
  }
  std::vector<std::pair<int, std::string>> chosen;
  for (int i = 0; i < rubriques->count(); ++i) {
    QListWidgetItem* item = rubriques->item(i);
    if (item->checkState() != Qt::Checked) continue;
    chosen.emplace_back(i, QStringToAnsi(item->text()));
    // Rows are unchecked as they are collected, even when no project is open and nothing is
    // imported.
    item->setCheckState(Qt::Unchecked);
  }
  imported_ = 0;
  const std::string project = QStringToAnsi(projets->currentText());
  if (!chosen.empty() && IsProjectOpen()) {
    running_ = true;
    stop_ = false;
    import->setText(AnsiToQString(MsgCancel()));
    MakeRestorePoint(ProjectFileNow(), MsgTopicImport());
    const int parent = ParentNode();
    progress->setRange(0, static_cast<int>(chosen.size()));
    {
      TTopicStoreEdit edit(TopicStore());
      for (std::size_t k = 0; k < chosen.size() && !stop_ && !TopicStore().EditFailed(); ++k) {
        // Row index plus one is the topic's place in the source project, e.g. row 0 reads topic 1.
        const std::string text = ReadProjectTopicText(project, chosen[k].first + 1);
        if (MakeTopic(chosen[k].second, text, parent)) ++imported_;
        progress->setValue(static_cast<int>(k + 1));
        if (AfterTopic) AfterTopic(imported_);
        QApplication::processEvents();
      }
      if (!edit.Commit()) imported_ = 0;
    }
    running_ = false;
  }
  Finish(import, progress);
}

bool ImportCsvDialog(QWidget* owner) {
  TImportCSV dialog(owner);
  // Result 1 comes only from Quitter's done(1); closing any other way gives false.
  return dialog.exec() == 1;
}

bool ImportTopicsDialog(QWidget* owner) {
  TImportVr dialog(owner);
  if (dialog.exec() != 1) return false;
  // The chosen project is stored only when the dialog was left through Quitter, and it is offered
  // first next time.
  if (TIniFile32* ini = GetAppIni()) ini->WriteInteger("CONFIG", "LAST-IMPORT-INTER", dialog.projets->currentIndex());
  return true;
}
