#pragma once
// TeRubrique: the ribbon page of the topics tab, shown when a project opens:
// the outline (adding, deleting, bringing back topics), the topic's
// properties and context number, its history, the global header and footer,
// the shared contents, the shown panels and the spell checker.
#include "mainwindow/ribbon/ribbon_page.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TRibbonCommands;
class TRibbonRow;

class TeRubrique : public TeCustomForm {
 public:
  explicit TeRubrique(TRibbonCommands& commands, QWidget* parent = nullptr);
  ~TeRubrique() override;
  std::string HelpPage() const override { return "html/rubriques.htm"; }
  void UpdatePage() override;
  void RestoreState(const TRibbonPageStates& states) override;
  void SaveState(TRibbonPageStates& states) const override;

  // Edits the topic's context number.
  void numrubClick();
  // The global header and footer: one down at a time; down, the tree shows
  // the shared contents and the editor the header (footer); up, the topics.
  void enteteClick();
  void basdepageClick();
  // Applies a display box to the main window.
  void cknoteClick();
  void ckcomposantClick();
  void orthographeClick();

  TRibbonGroup* architecture;
  TRibbonGroup* proprietes;
  TRibbonGroup* contenu;
  TRibbonGroup* partage;
  TRibbonGroup* affichage;
  TRibbonGroup* ortho;
  QToolButton* chapitre;
  QToolButton* page;
  QToolButton* supprime;
  QToolButton* recup;
  QToolButton* importer;
  QToolButton* general;
  QToolButton* rubriques;
  QToolButton* lien;
  QToolButton* objet;
  QToolButton* exclure;
  QToolButton* allcontexte;
  QLabel* numrub;
  QToolButton* historique;
  QToolButton* entete;
  QToolButton* basdepage;
  QToolButton* addpartage;
  QToolButton* deletepartage;
  QToolButton* remonter;
  QToolButton* descendre;
  QToolButton* Remplacer;
  QToolButton* s5;
  QCheckBox* ckcomposant;
  QCheckBox* cknote;
  QToolButton* orthographe;
  QToolButton* grammaire;
  QToolButton* correcteur;
  QToolButton* dico;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GlobalPageToggle(QToolButton* button, QToolButton* other, const char* command);

  TRibbonCommands& commands_;
  TRibbonRow* row_;
  bool updating_ = false;
};
