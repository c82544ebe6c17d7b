#pragma once
// TGlobalViewPanel: the global view on the left of the main window, its
// tabs ("Navigateur | Bibliothèques | Aide") and the navigator's pages other
// than the topics (shared contents, definitions, keywords), the object
// libraries, the help browser's host and the language strip. It owns and
// builds these widgets; the topic page itself is the topic tree panel's.
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TSplitter;
class TTopicTreePanel;

class TGlobalViewPanel {
 public:
  QFrame* pn_Vue_Globale = nullptr;
  QToolButton* sepaVue = nullptr;      // shows and hides the global view
  QToolButton* sepa_Middle = nullptr;  // gives the two views the same width
  QFrame* pn_sepa_vue = nullptr;
  TSplitter* Splitter1 = nullptr;
  QTabWidget* classeur = nullptr;  // "Navigateur | Bibliothèques | Aide" over `book`
  QStackedWidget* book = nullptr;
  QTabWidget* FlatNav = nullptr;  // "Rubriques | Partage | Définitions | Mots clefs" over `vgNotebook1`
  QStackedWidget* vgNotebook1 = nullptr;
  QLabel* titrecontenup = nullptr;
  QListWidget* partage = nullptr;
  QLabel* titredefinitions = nullptr;
  QListWidget* Defs = nullptr;
  QLabel* titreclef = nullptr;
  QLineEdit* ekeyword = nullptr;
  QTreeWidget* arbre_clefs = nullptr;
  QTableWidget* grid_bibli = nullptr;  // the object libraries
  QLabel* NomObjet = nullptr;
  QLineEdit* ekeyimg = nullptr;
  QFrame* pn_aide = nullptr;  // host of the help browser
  QFrame* pn_lang = nullptr;
  QLabel* RoundedProjet = nullptr;
  QFrame* RoundedLang = nullptr;
  QComboBox* activlang = nullptr;

  // The global view in the row of `host`, left of the editing area, the
  // topic tree's page built by `tree` in its place among the navigator's.
  void Build(QWidget* host, QHBoxLayout* hostLayout, TTopicTreePanel& tree);
  // The notebook follows the chosen tab.
  void ShowChosenPage();
  // Hides the view, keeping its width in `sepaVue`'s Tag, or shows it again
  // at that width (half the window's when none was kept).
  void ToggleShown(int windowWidth);
  // The view takes half of what the window leaves beside the splitter.
  void EqualWidths(int windowWidth);
  // The library grid's columns follow its width.
  void LayoutLibraryGrid();
};
