#pragma once
// The archive, copy and repair dialogs of the project tools that the main
// window's commands open.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Runs the project archiver on the project file (default archive in
// "ARCHIVES.VRN", named after the project, extension ".avr").
void ExecuteArchiver(QWidget* owner, const std::string& projectFile);

// Runs the project-archive extraction dialog and, when confirmed, opens the
// extracted project.
void ExecuteExtractArchive(QWidget* owner);

// Extracts a model archive into a new project (the dialog shows only the
// destination and the name) and opens it; false at once when the file does
// not exist, else whether the project opened.
bool ExtractModelArchive(const std::string& modelFile);

// The inter-project copy dialog; true on OK, the copied topic text being left
// on the clipboard.
// Stand-in: false.
bool ExecuteCopyTopics(QWidget* owner);

// The index repair dialog for the topic title: on OK the record number typed
// becomes that of the tree's selected line, and true is returned.
// Stand-in: false.
bool ExecuteBadIndex(const std::string& title);

// TdlgExtraireAVR ("Extraire une Archive Varnel"): the archive, its comment,
// the destination folder and the project name; "Extraire" writes the project.
class TdlgExtraireAVR : public QDialog {
 public:
  TdlgExtraireAVR(QWidget* owner, bool modelMode);

  QLabel* Label13 = nullptr;
  QLineEdit* archive = nullptr;
  QToolButton* browseArchive = nullptr;
  QPlainTextEdit* Comments = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* repertoire = nullptr;
  QToolButton* OpenRepertoire = nullptr;
  QLineEdit* Name = nullptr;
  QLabel* Titre = nullptr;
  QLabel* Etape = nullptr;
  QProgressBar* Jauge = nullptr;
  QPushButton* btextraire = nullptr;
  QPushButton* btquitter = nullptr;

  // The extracted project file, set when the dialog closes with OK.
  std::string Result;
  // The archive's scripts written into the project, for the summary.
  std::vector<std::string> Scripts;

  void SetArchive(const std::string& path);
  void NameChange();
  // The checks and the extraction; the dialog closes with OK when done.
  void btExtraireClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// TDlgArchiver ("Archiver projet"): the archive's file name and comment;
// "Archiver" writes it, asking first before an existing archive is replaced.
class TDlgArchiver : public QDialog {
 public:
  TDlgArchiver(QWidget* owner, const std::string& projectFile);

  QLineEdit* archive = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPlainTextEdit* Comments = nullptr;
  QCheckBox* ckhisto = nullptr;
  QLabel* titre = nullptr;
  QLabel* Etape = nullptr;
  QProgressBar* Jauge = nullptr;
  QPushButton* btarchiver = nullptr;
  QPushButton* Quitter = nullptr;

  // The archive's overwrite question (the comment of the existing archive
  // shown); true when the author chooses "Ecraser". Tests replace it.
  std::function<bool(const std::string& archive)> ConfirmOverwrite;

  void btArchiverClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string projectFile_;
};

// TdlgArchivexist ("Attention ! "): an archive of that name exists, with its
// comment; true when the author chooses "Ecraser".
bool ConfirmArchiveOverwrite(QWidget* owner, const std::string& archive);
