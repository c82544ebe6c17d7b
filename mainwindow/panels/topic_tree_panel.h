#pragma once
// TTopicTreePanel: the topic tree of the global view's "Rubriques" page with
// the bar above it and the tree's other views (filters, favourites, last
// modified). It owns these widgets and builds the tree bar; the main window
// connects the handlers and reaches the widgets only through this panel.
// The object names stay those the language file and the other parts know.
#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TTopicTreePanel {
 public:
  // The quick search over the views, and the views: "Arborescence",
  // "Filtres", "Favoris", "modifiees".
  QLineEdit* edit_fast_search = nullptr;
  QStackedWidget* vue_rubriques = nullptr;
  QFrame* pnumRub = nullptr;
  QLabel* numrub = nullptr;
  QTreeWidget* IndexRubrique = nullptr;  // the topic tree
  // Over the tree's viewport: the in-place editors and the buttons placed on
  // the selected row.
  QLineEdit* InPlaceEdit = nullptr;
  QLineEdit* InPlaceLink = nullptr;
  QToolButton* btlinktopic = nullptr;
  QToolButton* btCadena = nullptr;
  QToolButton* btExclude = nullptr;
  QListWidget* lstFiltre = nullptr;
  QListWidget* lstfavorite = nullptr;
  QListWidget* lstModified = nullptr;
  QSpinBox* MaxModif = nullptr;

  // The tree bar above the topic tree: history, first and last topic, adding,
  // deleting, saving as a template, the view buttons and the four marks.
  QFrame* barre_rubriques = nullptr;
  QToolButton* sbtback = nullptr;           // back to the last visited topic
  QToolButton* sbtfirst = nullptr;          // first topic
  QToolButton* sbtend = nullptr;            // last topic
  QToolButton* sbtpage = nullptr;           // add topics at the current level
  QToolButton* sbtChapitre = nullptr;       // add first-level topics
  QToolButton* sbtkill = nullptr;           // delete the topic
  QToolButton* sbtmodele = nullptr;         // save the topic as a template
  QToolButton* sbtVisible = nullptr;        // show the selected topic in the tree
  QToolButton* sbtfind = nullptr;           // find a topic by its title
  QToolButton* findvisu = nullptr;          // find in the visible topics
  std::array<QToolButton*, 4> btM{};        // the marks btM1 to btM4
  QFrame* pn_bar_vues_rubriques = nullptr;  // the buttons of the tree's views

  // The menu of a dropped topic: where it goes.
  QMenu* PopupMove = nullptr;
  QAction* Ajouterenfant = nullptr;
  QAction* insere = nullptr;
  QAction* Ajouter = nullptr;
  // The tree's popup menu and its "Placer dans la Table des matières".
  QMenu* PopupRubrique = nullptr;
  QAction* TOC = nullptr;

  // Builds the page "Rubriques" of the navigator: the quick search over the
  // views, the tree page (number strip, bar, tree and its overlays) and the
  // other three views.
  void Build(QWidget* topics);
  // Puts the link, protection and exclusion buttons on the row of `selected`,
  // or hides them when the row is not wholly in view (or none is selected,
  // the tree is disabled, or the buttons are switched off by `btCadena`'s Tag).
  void PlaceOverlayButtons(QTreeWidgetItem* selected);

 private:
  void BuildTreeBar(QWidget* treePage);
};
