#pragma once
// TeProjet: the ribbon page of the project tab: the project's options and
// version, saving it as a project model, archives and restore points,
// protection, index, F.A.Q. and the languages. TFSaveModele asks the
// category and the name of a new project model.
#include <QDialog>
#include <string>

#include "mainwindow/ribbon/ribbon_page.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TRibbonCommands;

class TeProjet : public TeCustomForm {
 public:
  explicit TeProjet(TRibbonCommands& commands, QWidget* parent = nullptr);
  std::string HelpPage() const override { return "html/projet.htm"; }
  void UpdatePage() override;
  // The language box: the first language, then the others; the group is
  // shown only with more than one.
  void UpdateProjectLanguages(const std::string& firstLanguage, const std::string& languages) override;

  // A language chosen in the box: the topic (or shared content) being edited
  // is kept, the language switched, the same one loaded again.
  void activlangClick();
  // The restore settings: the program options on their restore page.
  void configrestaurationClick();
  // Saves the open project as a project model (asks the category and name).
  void smodeleClick();

  QToolButton* erbSetup;
  QToolButton* version;
  QToolButton* smodele;
  QToolButton* archiver;
  QToolButton* poserpoint;
  QToolButton* restaurer;
  QToolButton* configrestauration;
  QToolButton* proteger;
  QToolButton* reindex;
  QToolButton* faq;
  TRibbonGroup* langue;
  QComboBox* activlang;
  QToolButton* langues;
  QToolButton* traduire;
  // The page's width: wider with the language group.
  int ScrollRange() const { return scrollRange_; }

 private:
  TRibbonCommands& commands_;
  bool updating_ = false;
  int scrollRange_ = 737;
};

// The archive of a project model: under the work folder's "SYSTEM.VRN/DESIGN",
// the category's folder, the model's folder, the model's name + ".avr".
std::string ModelArchivePath(const std::string& workFolder, const std::string& category, const std::string& name);

// "Enregistrer le projet en tant que modèle": a category among the
// sub-folders of the models' folder and a name.
class TFSaveModele : public QDialog {
 public:
  // `categories`: the sub-folders of the models' folder, the first selected.
  explicit TFSaveModele(const QStringList& categories, QWidget* parent = nullptr);
  ~TFSaveModele() override;
  QComboBox* section;
  QLineEdit* modele;
  QPushButton* ok;
  QPushButton* BitBtn3;
  // "Enregistrer" is enabled while both hold more than blanks.
  void modeleChange();
};

// A model's name: more than blanks, and usable as a folder's and a file's
// name (no separator, no "." or "..", none of the characters Windows refuses).
bool IsModelName(const QString& text);

// Runs TFSaveModele over the categories of `workFolder`'s models; true and
// the two texts (trimmed) on "Enregistrer".
bool AskModelName(const std::string& workFolder, std::string& category, std::string& name);
