#pragma once
// The two imports of topics under the topic selected in the main window's
// outline: TImportCSV ("Importer un fichier CSV") makes one topic per record of
// a CSV file, its first field the title and the rest of the line the text;
// TImportVr ("Importer des rubriques") copies the ticked topics of another
// registered project. Both make a restore point first, run as a loop that the
// same button stops ("Annuler"), move a progress bar, and end with a notice.
#include <QDialog>
#include <functional>
#include <string>

// SplitCsvRecord, JoinQuotedLineBreaks: the records the CSV import reads.
#include "services/toolbox/text_import.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TImportCSV : public QDialog {
 public:
  explicit TImportCSV(QWidget* owner);

  QLineEdit* csv = nullptr;
  QToolButton* browse = nullptr;  // "..."
  QLineEdit* delimiter = nullptr;
  QPlainTextEdit* vue = nullptr;
  QPushButton* import = nullptr;
  QPushButton* quitter = nullptr;
  QProgressBar* progress = nullptr;
  // The file chosen with "..."; the file dialog unless a caller answers.
  std::function<std::string()> ChooseFile;
  // Called after each topic, while the import runs (tests stop it there).
  std::function<void(int done)> AfterTopic;

  // The file's lines into the memo and its name into the file box.
  void LoadFile(const std::string& path);
  // "Importer": starts the import, or asks the running one to stop.
  void ImportClick();
  // The number of topics the last import made.
  int Imported() const { return imported_; }

 private:
  bool running_ = false;
  bool stop_ = false;
  int imported_ = 0;
};

class TImportVr : public QDialog {
 public:
  explicit TImportVr(QWidget* owner);

  QComboBox* projets = nullptr;
  QListWidget* rubriques = nullptr;
  QPushButton* import = nullptr;
  QPushButton* quitter = nullptr;
  QProgressBar* progress = nullptr;
  std::function<void(int done)> AfterTopic;

  // The outline of the chosen project into the list, without its first line.
  void ProjectChosen();
  void CheckAll(bool checked);
  void ImportClick();
  int Imported() const { return imported_; }

 private:
  bool running_ = false;
  bool stop_ = false;
  int imported_ = 0;
};

// Shows the dialog modally; true when it was closed with "Quitter".
bool ImportCsvDialog(QWidget* owner);
// Shows the dialog with the project last imported from selected; on
// "Quitter" stores the chosen project's index as "LAST-IMPORT-INTER" of
// "CONFIG" and answers true.
bool ImportTopicsDialog(QWidget* owner);

