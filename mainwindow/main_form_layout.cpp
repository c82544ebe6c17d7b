// The main window's panels, views and components, each named as the rest of
// the main window and the language file know it.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mainwindow/main_form.h"
#include "mainwindow/topic_preview_pane.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"

namespace {

template <class W, class... Args>
W* Make(QWidget* parent, const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Make<QFrame>(parent, name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

QVBoxLayout* Column(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout* Row(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// A title strip over a side panel (the rounded title panels of the window).
QLabel* Title(QWidget* parent, const char* name, const char* text) {
  auto* label = Make<QLabel>(parent, name, QString::fromUtf8(text));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setContentsMargins(4, 1, 4, 1);
  return label;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
  auto* button = Make<QToolButton>(parent, name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// A tab control over its notebook: the tab widget carries the tab control's
// name and its page stack the notebook's.
QTabWidget* Tabs(QWidget* parent, const char* name, const char* notebook, QStackedWidget*& stack) {
  auto* tabs = Make<QTabWidget>(parent, name);
  tabs->setDocumentMode(true);
  stack = tabs->findChild<QStackedWidget*>();
  if (stack != nullptr) stack->setObjectName(notebook);
  return tabs;
}

QWidget* AddPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget();
  page->setObjectName(name);
  tabs->addTab(page, QString::fromUtf8(caption));
  return page;
}

QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(name);
  return action;
}

}  // namespace

void TMainForm::BuildLayout() {
  setObjectName("MainForm");

  SuperPArent = Panel(this, "SuperPArent");
  setCentralWidget(SuperPArent);
  auto* superLayout = Column(SuperPArent);

  // ---- the ribbon's host, with three buttons at its right end
  ribbonHost_.Build(SuperPArent, superLayout);

  pn_Edition = Panel(SuperPArent, "pn_Edition");
  superLayout->addWidget(pn_Edition, 1);
  auto* editionLayout = Row(pn_Edition);

  // ---- the global view
  pn_Vue_Globale = Panel(pn_Edition, "pn_Vue_Globale");
  auto* globalLayout = Column(pn_Vue_Globale);
  editionLayout->addWidget(pn_Vue_Globale);
  Splitter1 = new TSplitter(pn_Edition, Qt::Vertical, pn_Vue_Globale, true);
  Splitter1->setObjectName("Splitter1");
  editionLayout->addWidget(Splitter1);
  pn_sepa_vue = Panel(pn_Edition, "pn_sepa_vue");
  pn_sepa_vue->setFixedWidth(12);
  auto* sepaLayout = Column(pn_sepa_vue);
  sepaVue = Button(pn_sepa_vue, "sepaVue", QString::fromUtf8("\u2039"),
                   QString::fromUtf8("Cacher/Montrer la vue globale ( gauche )"));
  sepaVue->setFixedWidth(12);
  sepaLayout->addWidget(sepaVue);
  sepa_Middle = Button(pn_sepa_vue, "sepa_Middle", QString::fromUtf8("\u2194"),
                       QString::fromUtf8("Egaliser la largeur des vues"));
  sepa_Middle->setFixedWidth(12);
  sepaLayout->addWidget(sepa_Middle);
  sepaLayout->addStretch();
  editionLayout->addWidget(pn_sepa_vue);

  classeur = Tabs(pn_Vue_Globale, "classeur", "book", book);
  globalLayout->addWidget(classeur, 1);

  // page "navigateur"
  QWidget* navigator = AddPage(classeur, "navigateur", "Navigateur");
  auto* navLayout = Column(navigator);
  FlatNav = Tabs(navigator, "FlatNav", "vgNotebook1", vgNotebook1);
  navLayout->addWidget(FlatNav);

  QWidget* topics = AddPage(FlatNav, "Rubriques", "Rubriques");
  auto* topicsLayout = Column(topics);
  edit_fast_search = Make<QLineEdit>(topics, "edit_fast_search");
  edit_fast_search->setToolTip(QString::fromUtf8("Recherche rapide"));
  topicsLayout->addWidget(edit_fast_search);
  vue_rubriques = Make<QStackedWidget>(topics, "vue_rubriques");
  topicsLayout->addWidget(vue_rubriques, 1);

  QWidget* treePage = Make<QWidget>(vue_rubriques, "Arborescence");
  auto* treeLayout = Column(treePage);
  pnumRub = Panel(treePage, "pnumRub");
  auto* numLayout = Row(pnumRub, 2);
  numrub = Make<QLabel>(pnumRub, "numrub");
  numLayout->addWidget(numrub);
  pnumRub->hide();
  treeLayout->addWidget(pnumRub);
  BuildTreeBar(treePage);
  treeLayout->addWidget(barre_rubriques);
  IndexRubrique = Make<QTreeWidget>(treePage, "IndexRubrique");
  IndexRubrique->setHeaderHidden(true);
  IndexRubrique->setAlternatingRowColors(true);
  treeLayout->addWidget(IndexRubrique, 1);
  InPlaceEdit = Make<QLineEdit>(IndexRubrique->viewport(), "InPlaceEdit");
  InPlaceLink = Make<QLineEdit>(IndexRubrique->viewport(), "InPlaceLink");
  btlinktopic = Button(IndexRubrique->viewport(), "btlinktopic", "L", QString::fromUtf8("Lier à la rubrique"));
  btCadena = Button(IndexRubrique->viewport(), "btCadena", "P", QString::fromUtf8("Protection"));
  btExclude = Button(IndexRubrique->viewport(), "btExclude", "X", QString::fromUtf8("Exclusion"));
  for (QWidget* w : std::initializer_list<QWidget*>{InPlaceEdit, InPlaceLink, btlinktopic, btCadena, btExclude}) {
    w->hide();
  }
  vue_rubriques->addWidget(treePage);
  QWidget* filters = Make<QWidget>(vue_rubriques, "Filtres");
  lstFiltre = Make<QListWidget>(filters, "lstFiltre");
  Column(filters)->addWidget(lstFiltre);
  vue_rubriques->addWidget(filters);
  QWidget* favourites = Make<QWidget>(vue_rubriques, "Favoris");
  lstfavorite = Make<QListWidget>(favourites, "lstfavorite");
  Column(favourites)->addWidget(lstfavorite);
  vue_rubriques->addWidget(favourites);
  QWidget* modified = Make<QWidget>(vue_rubriques, "modifiees");
  auto* modifiedLayout = Column(modified);
  lstModified = Make<QListWidget>(modified, "lstModified");
  MaxModif = Make<QSpinBox>(modified, "MaxModif");
  MaxModif->setRange(1, 999);
  modifiedLayout->addWidget(lstModified, 1);
  modifiedLayout->addWidget(MaxModif);
  vue_rubriques->addWidget(modified);

  QWidget* shared = AddPage(FlatNav, "Partage", "Partage");
  auto* sharedLayout = Column(shared);
  titrecontenup = Title(shared, "titrecontenup", "Contenus partagés");
  partage = Make<QListWidget>(shared, "partage");
  sharedLayout->addWidget(titrecontenup);
  sharedLayout->addWidget(partage, 1);

  QWidget* definitions = AddPage(FlatNav, "Definitions", "Définitions");
  auto* defLayout = Column(definitions);
  titredefinitions = Title(definitions, "titredefinitions", "Définitions");
  Defs = Make<QListWidget>(definitions, "Defs");
  defLayout->addWidget(titredefinitions);
  defLayout->addWidget(Defs, 1);

  QWidget* keywords = AddPage(FlatNav, "Motsclefs", "Mots clefs");
  auto* keyLayout = Column(keywords);
  titreclef = Title(keywords, "titreclef", "Mots clefs");
  ekeyword = Make<QLineEdit>(keywords, "ekeyword");
  ekeyword->setToolTip(QString::fromUtf8("Saisissez le mot-clé"));
  arbre_clefs = Make<QTreeWidget>(keywords, "arbre_clefs");
  arbre_clefs->setHeaderHidden(true);
  keyLayout->addWidget(titreclef);
  keyLayout->addWidget(ekeyword);
  keyLayout->addWidget(arbre_clefs, 1);

  // page "bibliotheques"
  QWidget* libraries = AddPage(classeur, "bibliotheques", "Bibliothèques");
  auto* libLayout = Column(libraries);
  ekeyimg = Make<QLineEdit>(libraries, "ekeyimg");
  ekeyimg->setToolTip(QString::fromUtf8("Mots clefs des images"));
  grid_bibli = Make<QTableWidget>(libraries, "grid_bibli");
  grid_bibli->horizontalHeader()->hide();
  grid_bibli->verticalHeader()->hide();
  NomObjet = Make<QLabel>(libraries, "NomObjet");
  libLayout->addWidget(ekeyimg);
  libLayout->addWidget(grid_bibli, 1);
  libLayout->addWidget(NomObjet);

  // page "Aide"
  QWidget* helpPage = AddPage(classeur, "Aide", "Aide");
  pn_aide = Panel(helpPage, "pn_aide");
  Column(helpPage)->addWidget(pn_aide);

  // the open project and the working language, below the tabs
  pn_lang = Panel(pn_Vue_Globale, "pn_lang");
  auto* langLayout = Row(pn_lang, 2, 4);
  RoundedProjet = Make<QLabel>(pn_lang, "RoundedProjet");
  RoundedProjet->setFrameStyle(QFrame::Box | QFrame::Plain);
  RoundedProjet->setContentsMargins(4, 1, 4, 1);
  RoundedLang = Panel(pn_lang, "RoundedLang");
  activlang = Make<QComboBox>(RoundedLang, "activlang");
  Row(RoundedLang)->addWidget(activlang);
  RoundedLang->hide();
  langLayout->addWidget(RoundedProjet, 1);
  langLayout->addWidget(RoundedLang);
  globalLayout->addWidget(pn_lang);

  // ---- the editing area: the topic's caption over the views' tabs, the
  // title bar over the editors
  editorViews_.BuildFrame(pn_Edition, editionLayout);
  QFrame* pn_Editeur = editorViews_.pn_Editeur;
  RoundedTopic = Button(pn_Editeur, "RoundedTopic", QString());
  RoundedTopic->setToolButtonStyle(Qt::ToolButtonTextOnly);
  RoundedTopic->hide();
  editorViews_.EditorColumn()->addWidget(RoundedTopic);
  editorViews_.BuildTitleStrip();

  // The title bar places its children itself when it is resized (the topic
  // bar's own rule), so it has no layout.
  QFrame* Panel17 = editorViews_.Panel17;
  pnTitre = Panel(Panel17, "pnTitre");
  p_titre = Panel(pnTitre, "p_titre");
  etitre = Make<QLineEdit>(p_titre, "etitre");
  version = Button(pnTitre, "version", "v", QString::fromUtf8("Numéro de version"));
  pnsignet = Panel(Panel17, "pnsignet");
  cbINtraJump = Make<QComboBox>(pnsignet, "cbINtraJump");
  cbINtraJump->setToolTip(QString::fromUtf8("Signet"));
  Row(pnsignet)->addWidget(cbINtraJump);
  editorViews_.TitleStripRow()->addWidget(pnTitre, 1);
  editorViews_.TitleStripRow()->addWidget(pnsignet);
  editorViews_.BuildEditors(editorStrips_);

  // the "Html" and "PDF" tabs
  htmlView_.Build(editorViews_.Flatpage);
  pdfView_.Build(editorViews_.Flatpage);

  // ---- the bottom bars
  statusPanel_.Build(SuperPArent, superLayout);

  // ---- buttons kept hidden: the last used components and three tool buttons
  ribbonHost_.BuildHiddenButtons();

  // ---- the menu, never attached to the window
  MainMenu = Make<QMenuBar>(this, "MainMenu");
  MainMenu->hide();
  QMenu* editMenu = MainMenu->addMenu(QString::fromUtf8("Édition"));
  editMenu->setObjectName("mnEdition");
  tabulaire = Item(editMenu, "tabulaire", "Transformer données tabulaires en tableau");
  expand = Item(editMenu, "expand", "Boîte expansible...");
  collerimg = Item(editMenu, "collerimg", "Coller image direct");
  mnRedo = Item(editMenu, "mnRedo", "Annuler récupération");
  carSP = Item(editMenu, "carSP", "Caractères spéciaux...");
  QMenu* optionsMenu = MainMenu->addMenu(QString::fromUtf8("Options"));
  optionsMenu->setObjectName("mnOptions");
  cmdInfoBulles = Item(optionsMenu, "cmdInfoBulles", "Infobulles");
  cmdInfoBulles->setCheckable(true);
  AutoMenuObjet = Item(optionsMenu, "AutoMenuObjet", "Menu objets automatique");
  AutoMenuObjet->setCheckable(true);
  menucomposant = MainMenu->addMenu(QString::fromUtf8("Insérer composant"));
  menucomposant->setObjectName("menucomposant");

  // ---- context menus
  PopupEditeur = Make<QMenu>(this, "PopupEditeur");
  popredo = Item(PopupEditeur, "popredo", "Annuler récupération");
  PopupRubrique = Make<QMenu>(this, "PopupRubrique");
  PopupEdit = Make<QMenu>(this, "PopupEdit");
  editnote = Make<QMenu>(this, "editnote");

  // ---- timers and hot keys
  Timer1 = Make<QTimer>(this, "Timer1");
  ApercuTimer = Make<QTimer>(this, "ApercuTimer");
  ApercuTimer->setSingleShot(true);
  fisHotKey1 = new QShortcut(this);
  fisHotKey1->setObjectName("fisHotKey1");
  fisHotKey1->setEnabled(false);
  HotF1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  HotF1->setObjectName("HotF1");
  HotF1->setContext(Qt::ApplicationShortcut);
}
