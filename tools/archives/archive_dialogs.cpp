/*
 * Builds the archive and extraction dialogs in code with Qt layouts. TDlgArchiver takes an archive
 * path and a comment and asks through ConfirmOverwrite before an existing file is replaced. If the
 * open project is the one being archived, it saves that project first, then calls
 * WriteProjectArchive with callbacks that drive its labels and progress bar. TdlgExtraireAVR takes
 * an archive, a destination folder and an upper-cased project name, checks them against the app
 * INI and the open project, then calls ExtractProjectArchive and keeps the project file and
 * scripts in Result and Scripts. ExecuteExtractArchive and ExtractModelArchive run it, and on OK
 * OpenExtracted reports the scripts and opens the project.
 */
#include "tools/archives/archive_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/message_box_form.h"
#include "project/containers/project_archive.h"
#include "project/object/vr_project.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "platform/vcl/sysutils.h"


// Modal on the stack, with every child widget owned by box, so all of them go when the function
// returns. True comes only from "Ecraser". Closing the window or pressing Esc rejects, so the
// answer is false and the caller leaves the file alone.
bool ConfirmArchiveOverwrite(QWidget* owner, const std::string& archive) {
  QDialog box(owner);
  box.setObjectName(QStringLiteral("dlgArchivexist"));
  box.setWindowTitle(QStringLiteral("Attention ! "));
  auto* layout = new QVBoxLayout(&box);
  auto* info = new QLabel(AnsiToQString(ExtractFileName(archive) + " existe d\xE9j\xE0 !"), &box);
  info->setObjectName(QStringLiteral("info"));
  layout->addWidget(info);
  layout->addWidget(new QLabel(QStringLiteral("Voulez-vous l'écraser ?"), &box));
  auto* memo = new QPlainTextEdit(AnsiToQString(ReadArchiveComment(archive)), &box);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  layout->addWidget(memo);
  auto* buttons = new QHBoxLayout();
  auto* yes = new QPushButton(QStringLiteral("Ecraser"), &box);
  auto* no = new QPushButton(QStringLiteral("Non"), &box);
  buttons->addStretch();
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
  QObject::connect(yes, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(no, &QPushButton::clicked, &box, &QDialog::reject);
  box.adjustSize();
  // Placed after adjustSize so the dialog is centred on the mouse at its final size.
  CenterControlOnMouse(&box);
  return box.exec() == QDialog::Accepted;
}

TDlgArchiver::TDlgArchiver(QWidget* owner, const std::string& projectFile)
    : QDialog(owner), projectFile_(projectFile) {
  setObjectName(QStringLiteral("DlgArchiver"));
  // Short paths are shown whole and long ones by file name only, both without extension. For
  // example, "/p/DEMO.TBX" (11 characters) shows "/p/DEMO", while a 40-character path ending in
  // "DEMO.TBX" shows "DEMO".
  const std::string shown =
      projectFile.size() <= 30 ? ChangeFileExt(projectFile, "") : ChangeFileExt(ExtractFileName(projectFile), "");
  setWindowTitle(QStringLiteral("Archiver ") + AnsiToQString(shown));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Archiver projet"), this), 0, 0, 1, 3);
  archive = new QLineEdit(this);
  archive->setObjectName(QStringLiteral("archive"));
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("..."));
  grid->addWidget(new QLabel(QStringLiteral("Archive"), this), 1, 0);
  grid->addWidget(archive, 1, 1);
  grid->addWidget(SpeedButton1, 1, 2);
  Comments = new QPlainTextEdit(this);
  Comments->setObjectName(QStringLiteral("Comments"));
  grid->addWidget(new QLabel(QStringLiteral("Commentaires"), this), 2, 0);
  grid->addWidget(Comments, 2, 1, 1, 2);
  ckhisto = new QCheckBox(QStringLiteral("Incorporer les historiques"), this);
  ckhisto->setObjectName(QStringLiteral("ckhisto"));
  ckhisto->setChecked(true);
  auto* historyNote =
      new QLabel(QStringLiteral("En n'incluant pas l'historique des rubriques et des styles css l'archive est plus petite."), this);
  historyNote->setWordWrap(true);
  auto* history = new QVBoxLayout();
  history->addWidget(ckhisto);
  history->addWidget(historyNote);
  grid->addLayout(history, 3, 1, 1, 2);
  titre = new QLabel(this);
  titre->setObjectName(QStringLiteral("titre"));
  Etape = new QLabel(this);
  Etape->setObjectName(QStringLiteral("Etape"));
  Jauge = new QProgressBar(this);
  Jauge->setObjectName(QStringLiteral("Jauge"));
  grid->addWidget(titre, 4, 0, 1, 3);
  grid->addWidget(Etape, 5, 0, 1, 3);
  grid->addWidget(Jauge, 6, 0, 1, 3);
  btarchiver = new QPushButton(QStringLiteral("Archiver"), this);
  btarchiver->setObjectName(QStringLiteral("btarchiver"));
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btarchiver);
  buttons->addWidget(Quitter);
  grid->addLayout(buttons, 7, 0, 1, 3);

  // The default archive is named after the project file. For example, "/x/DEMO.TBX" gives
  // WorkFolder() + "ARCHIVES.VRN/DEMO.avr". This setText comes before the textChanged connection
  // below, so the button keeps its default enabled state.
  archive->setText(AnsiToQString(WorkFolder() + "ARCHIVES.VRN/" + ChangeFileExt(ExtractFileName(projectFile), ".avr")));
  Comments->setPlainText(AnsiToQString(DateToStr(Date())));
  // The default question; assigning another callable changes what btArchiverClick asks without
  // touching the rest of the flow.
  ConfirmOverwrite = [this](const std::string& path) { return ConfirmArchiveOverwrite(this, path); };
  // A path of only spaces disables "Archiver". btArchiverClick also tests isEnabled, so Enter in
  // the field follows the same rule.
  connect(archive, &QLineEdit::textChanged, this,
          [this] { btarchiver->setEnabled(!archive->text().trimmed().isEmpty()); });
  connect(btarchiver, &QPushButton::clicked, this, [this] { btArchiverClick(); });
  connect(Quitter, &QPushButton::clicked, this, [this] { reject(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] {
    // Starts at the current path. A chosen name without ".avr" gets it appended, so "/a/b" becomes
    // "/a/b.avr", while cancelling leaves the field unchanged.
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), archive->text(),
                                                        QStringLiteral("Archive projet Varnel (*.avr)"));
    if (!chosen.isEmpty()) archive->setText(chosen.endsWith(QStringLiteral(".avr")) ? chosen : chosen + ".avr");
  });
  adjustSize();
  CenterControlOnMouse(this);
}

// The steps run in a fixed order: path check, overwrite question, buttons disabled, outline check,
// save of the open project, then the write. Returning before the buttons are disabled leaves the
// dialog as it was.
void TDlgArchiver::btArchiverClick() {
  const std::string path = Trim(QStringToAnsi(archive->text()));
  if (path.empty() || !btarchiver->isEnabled()) return;
  // An existing file is replaced only after ConfirmOverwrite answers true. On false nothing has
  // changed and the author can edit the path.
  if (FileExists(path) && !ConfirmOverwrite(path)) return;
  // The window stays live while the archive is written: no second start.
  Quitter->setEnabled(false);
  btarchiver->setEnabled(false);
  // A project whose outline cannot be read has nothing to archive: the
  // author is told, and the dialog ends as after an archive.
  if (!ProjectOutlineReadable(projectFile_)) {
    AskAuthor(MsgOutlineUnreadable() + ExpandFileName(projectFile_), mtError, mbOK);
    Quitter->setEnabled(true);
    btarchiver->setEnabled(true);
    accept();
    return;
  }
  // The open project is saved only when it is this same file, compared case-insensitively with
  // SameText, so the archive includes its unsaved data. Any other open project is left untouched.
  if (TkaskVrProject* project = VrProject(); project != nullptr && SameText(project->ProjectFile, projectFile_)) {
    project->SaveProjectData();
  }
  TArchiveOptions options;
  options.Comment = QStringToAnsi(Comments->toPlainText());
  options.WithHistory = ckhisto->isChecked();
  // The labels and the bar repaint between the steps.
  options.Progress.Phase = [this](const std::string& phase) {
    titre->setText(AnsiToQString(phase));
    Etape->clear();
    QCoreApplication::processEvents();
  };
  // The bar's range follows each step's count. For example, position 3 of count 10 shows the bar
  // at 30%.
  options.Progress.Step = [this](const std::string& step, int position, int count) {
    Etape->setText(AnsiToQString(step));
    Jauge->setRange(0, count);
    Jauge->setValue(position);
    QCoreApplication::processEvents();
  };
  std::string error;
  // An empty result means failure, with the reason in error. Any other result means the archive
  // was written.
  const std::string done = WriteProjectArchive(projectFile_, path, options, GetAppIni(), &error);
  // Re-enabled whatever the outcome, so a failed write can be retried from the same dialog.
  btarchiver->setEnabled(true);
  if (done.empty()) {
    // A failed archive leaves the dialog open with "Quitter" still disabled:
    // the author reads what went wrong and may try again, or leaves with Esc.
    AskAuthor(error, mtError, mbOK);
    return;
  }
  // Progress is cleared before accept, so the dialog closes without stale step text.
  Jauge->setValue(0);
  Etape->clear();
  titre->clear();
  Quitter->setEnabled(true);
  accept();
}

// Esc always rejects, even while "Quitter" is disabled.
void TDlgArchiver::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Enter starts the archive only when the path field has focus. Other widgets get the key through
  // QDialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && archive->hasFocus()) {
    btArchiverClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ExecuteArchiver(QWidget* owner, const std::string& projectFile) {
  // Modal on the stack; the result is not used, since btArchiverClick has already done the work.
  TDlgArchiver dialog(owner, projectFile);
  dialog.exec();
}

// Calls ShowCommandUnavailable and answers false, as a cancel would.
bool ExecuteCopyTopics(QWidget*) {
  ShowCommandUnavailable();
  return false;
}

// Calls ShowCommandUnavailable and answers false, as a cancel would.
bool ExecuteBadIndex(const std::string&) {
  ShowCommandUnavailable();
  return false;
}

TdlgExtraireAVR::TdlgExtraireAVR(QWidget* owner, bool modelMode) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgExtraireAVR"));
  setWindowTitle(QStringLiteral("Extraire une Archive Varnel"));
  auto* grid = new QGridLayout(this);
  Label13 = new QLabel(QStringLiteral("Extraire archive"), this);
  Label13->setObjectName(QStringLiteral("Label13"));
  grid->addWidget(Label13, 0, 0, 1, 3);
  auto* archiveLabel = new QLabel(QStringLiteral("Archive"), this);
  archive = new QLineEdit(this);
  archive->setObjectName(QStringLiteral("archive"));
  browseArchive = new QToolButton(this);
  browseArchive->setObjectName(QStringLiteral("SpeedButton1"));
  browseArchive->setText(QStringLiteral("..."));
  grid->addWidget(archiveLabel, 1, 0);
  grid->addWidget(archive, 1, 1);
  grid->addWidget(browseArchive, 1, 2);
  auto* commentLabel = new QLabel(QStringLiteral("Commentaires"), this);
  Comments = new QPlainTextEdit(this);
  Comments->setObjectName(QStringLiteral("Comments"));
  // Read-only: it shows the comment that SetArchive reads from the chosen archive.
  Comments->setReadOnly(true);
  grid->addWidget(commentLabel, 2, 0);
  grid->addWidget(Comments, 2, 1, 1, 2);
  Label4 = new QLabel(QStringLiteral("Extraire l'archive vers :"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  grid->addWidget(Label4, 3, 0, 1, 3);
  repertoire = new QLineEdit(this);
  repertoire->setObjectName(QStringLiteral("repertoire"));
  OpenRepertoire = new QToolButton(this);
  OpenRepertoire->setObjectName(QStringLiteral("OpenRepertoire"));
  OpenRepertoire->setText(QStringLiteral("..."));
  grid->addWidget(new QLabel(QStringLiteral("Répertoire"), this), 4, 0);
  grid->addWidget(repertoire, 4, 1);
  grid->addWidget(OpenRepertoire, 4, 2);
  Name = new QLineEdit(this);
  Name->setObjectName(QStringLiteral("Name"));
  grid->addWidget(new QLabel(QStringLiteral("Nom du projet"), this), 5, 0);
  grid->addWidget(Name, 5, 1, 1, 2);
  Titre = new QLabel(this);
  Titre->setObjectName(QStringLiteral("Titre"));
  Etape = new QLabel(this);
  Etape->setObjectName(QStringLiteral("Etape"));
  Jauge = new QProgressBar(this);
  Jauge->setObjectName(QStringLiteral("Jauge"));
  grid->addWidget(Titre, 6, 0, 1, 3);
  grid->addWidget(Etape, 7, 0, 1, 3);
  grid->addWidget(Jauge, 8, 0, 1, 3);
  btextraire = new QPushButton(QStringLiteral("Extraire"), this);
  btextraire->setObjectName(QStringLiteral("btextraire"));
  btquitter = new QPushButton(QStringLiteral("Quitter"), this);
  btquitter->setObjectName(QStringLiteral("btquitter"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btextraire);
  buttons->addWidget(btquitter);
  grid->addLayout(buttons, 9, 0, 1, 3);

  // In model mode the caller supplies the archive through SetArchive, so the archive row and its
  // comment are hidden. Only the destination and the name stay editable, under relabelled texts.
  if (modelMode) {
    for (QWidget* w : {static_cast<QWidget*>(archiveLabel), static_cast<QWidget*>(archive),
                       static_cast<QWidget*>(browseArchive), static_cast<QWidget*>(commentLabel),
                       static_cast<QWidget*>(Comments)})
      w->hide();
    Label4->setText(AnsiToQString(MsgProjectDestination()));
    btextraire->setText(AnsiToQString(MsgUse()));
  }

  // Both the archive path and the name decide whether "Extraire" is enabled, so a change to either
  // re-runs NameChange. A path typed by hand does not refresh Comments; only SetArchive does.
  connect(archive, &QLineEdit::textChanged, this, [this] { NameChange(); });
  connect(Name, &QLineEdit::textChanged, this, [this] { NameChange(); });
  // textEdited fires only on the user's own edits, so the setText here does not fire it again,
  // though textChanged still runs NameChange. setText moves the caret to the end, so it is put
  // back where it was.
  connect(Name, &QLineEdit::textEdited, this, [this] {
    const int caret = Name->cursorPosition();
    Name->setText(Name->text().toUpper());
    Name->setCursorPosition(caret);
  });
  connect(btextraire, &QPushButton::clicked, this, [this] { btExtraireClick(); });
  connect(btquitter, &QPushButton::clicked, this, [this] { reject(); });
  connect(browseArchive, &QToolButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(),
                                                        AnsiToQString(WorkFolder() + "ARCHIVES.VRN"),
                                                        QStringLiteral("Archive projet Varnel (*.avr)"));
    // SetArchive fills the field, which runs NameChange, and loads the archive's comment.
    if (!chosen.isEmpty()) SetArchive(QStringToAnsi(chosen));
  });
  connect(OpenRepertoire, &QToolButton::clicked, this, [this] {
    // The folder picker starts from the typed folder, or from WorkFolder() when the field is
    // empty. The field takes folder's value only when SelectFolder returns true.
    std::string folder = QStringToAnsi(repertoire->text());
    if (folder.empty()) folder = WorkFolder();
    if (SelectFolder(folder)) repertoire->setText(AnsiToQString(folder));
  });
  // Run once so "Extraire" starts disabled while the archive or the name is empty.
  NameChange();
  adjustSize();
  CenterControlOnMouse(this);
}

void TdlgExtraireAVR::SetArchive(const std::string& path) {
  archive->setText(AnsiToQString(path));
  Comments->setPlainText(AnsiToQString(ReadArchiveComment(path)));
}

void TdlgExtraireAVR::NameChange() {
  // "Extraire" is enabled only when the archive field names an existing file and the trimmed name
  // is not empty. This runs on every keystroke in either field.
  btextraire->setEnabled(FileExists(QStringToAnsi(archive->text())) && !Trim(QStringToAnsi(Name->text())).empty());
}

// The order of checks is: enabled state, a plain name, a possibly registered project to confirm,
// then the open project. Each refusal returns with the dialog still open and nothing written.
void TdlgExtraireAVR::btExtraireClick() {
  if (!btextraire->isEnabled()) return;
  const std::string name = ArchiveProjectName(QStringToAnsi(Name->text()));
  if (!IsPlainProjectName(name)) {
    AskAuthor(MsgBadProjectName(), mtError, mbOK);
    return;
  }
  TIniFile32* ini = GetAppIni();
  // A project counts as registered when its section in the app INI has a non-empty "Date de
  // creation". With no INI, nothing counts as registered.
  const bool exists = ini != nullptr && !ini->ReadString(name, "Date de creation", "").empty();
  if (exists && AskAuthor(MsgProjectExistsOverwrite(), mtConfirmation, mbYesNo) != mrYes) return;
  const std::string folder = ArchiveProjectFolder(QStringToAnsi(repertoire->text()), name, WorkFolder());
  TkaskVrProject* project = VrProject();
  // The open project is compared by upper-cased name, so its files are never overwritten by this
  // extraction.
  if (project != nullptr && !project->ProjectFile.empty() && AnsiUpperCase(project->GetProjectName()) == name) {
    AskAuthor(MsgCannotOverwriteOpenProject(), mtError, mbOK);
    return;
  }
  btquitter->setEnabled(false);
  Titre->setText(windowTitle());
  btextraire->setEnabled(false);
  auto step = [this](const std::string& text, int position, int count) {
    Etape->setText(AnsiToQString(text));
    // Positions run from 0 to count - 1, so the range ends at count - 1 and the last step fills
    // the bar. For example, count 5 at position 4 is full. max keeps count 0 from giving a
    // negative range.
    Jauge->setRange(0, std::max(0, count - 1));
    Jauge->setValue(position);
    QCoreApplication::processEvents();
  };
  // Any std::exception from the extraction is reported with its text, and the dialog stays open.
  // NameChange restores "Extraire" by its usual rule, so the author may try again.
  try {
    const TArchiveExtraction done = ExtractProjectArchive(QStringToAnsi(archive->text()), folder, name, ini, step);
    // Result and Scripts are set only on success, which is when the callers read them.
    Result = done.ProjectFile;
    Scripts = done.Scripts;
  } catch (const std::exception& e) {
    btquitter->setEnabled(true);
    NameChange();
    Jauge->setValue(0);
    Titre->clear();
    Etape->clear();
    AskAuthor(e.what(), mtError, mbOK);
    return;
  }
  Jauge->setValue(0);
  Titre->clear();
  Etape->clear();
  btquitter->setEnabled(true);
  // Re-evaluated so the button state is right before the dialog closes.
  NameChange();
  accept();
}

void TdlgExtraireAVR::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Enter from any widget calls btExtraireClick, which does nothing while "Extraire" is disabled.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    btExtraireClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace {

// Opens the extracted project, telling the author which scripts came with it.
bool OpenExtracted(const TdlgExtraireAVR& dialog) {
  if (!dialog.Scripts.empty()) {
    std::string text = MsgArchiveBroughtScripts();
    // The message is followed by each script name on its own line, separated by CR LF.
    for (const std::string& s : dialog.Scripts) text += "\r\n" + s;
    AskAuthor(text, mtInformation, mbOK);
  }
  // On a failed open the caches are left alone and false is returned.
  if (!MainWindowCommands().OpenProject(dialog.Result)) return false;
  if (TkaskVrProject* project = VrProject()) project->ClearTopicCaches();
  return true;
}

}  // namespace

void ExecuteExtractArchive(QWidget* owner) {
  TdlgExtraireAVR dialog(owner, false);
  // The result of OpenExtracted is not used here; the author has already seen any message.
  if (dialog.exec() == QDialog::Accepted) OpenExtracted(dialog);
}

bool ExtractModelArchive(const std::string& modelFile) {
  // A missing file returns false at once, without showing the dialog.
  if (!FileExists(modelFile)) return false;
  TdlgExtraireAVR dialog(MainWindowCommands().DialogParent(), true);
  // The heading shows the model's file name without its extension. Focus goes to Name because the
  // archive widgets are hidden.
  dialog.Label13->setText(AnsiToQString(ChangeFileExt(ExtractFileName(modelFile), "")));
  dialog.SetArchive(modelFile);
  dialog.Name->setFocus();
  if (dialog.exec() != QDialog::Accepted) return false;
  return OpenExtracted(dialog);
}
