// The global view: its frame and splitter beside the editing area, the
// button strip that hides it, the navigator's pages, the object libraries,
// the help browser's host and the language strip.
#include "mainwindow/panels/global_view_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "mainwindow/main_form.h"
#include "mainwindow/panels/panel_builders.h"
#include "mainwindow/panels/topic_tree_panel.h"
#include "mainwindow/splitter.h"

using namespace panel_build;

namespace {
// The width of a cell of the library grid.
constexpr int kLibraryCellWidth = 118;
}  // namespace

void TGlobalViewPanel::Build(QWidget* host, QHBoxLayout* hostLayout, TTopicTreePanel& tree) {
  pn_Vue_Globale = Panel(host, "pn_Vue_Globale");
  auto* globalLayout = Column(pn_Vue_Globale);
  hostLayout->addWidget(pn_Vue_Globale);
  Splitter1 = new TSplitter(host, Qt::Vertical, pn_Vue_Globale, true);
  Splitter1->setObjectName("Splitter1");
  hostLayout->addWidget(Splitter1);
  pn_sepa_vue = Panel(host, "pn_sepa_vue");
  pn_sepa_vue->setFixedWidth(12);
  auto* sepaLayout = Column(pn_sepa_vue);
  sepaVue = MakeBarButton(pn_sepa_vue, "sepaVue", "\u2039", "Cacher/Montrer la vue globale ( gauche )");
  sepaVue->setFixedWidth(12);
  sepaLayout->addWidget(sepaVue);
  sepa_Middle = MakeBarButton(pn_sepa_vue, "sepa_Middle", "\u2194", "Egaliser la largeur des vues");
  sepa_Middle->setFixedWidth(12);
  sepaLayout->addWidget(sepa_Middle);
  sepaLayout->addStretch();
  hostLayout->addWidget(pn_sepa_vue);

  classeur = Tabs(pn_Vue_Globale, "classeur", "book", book);
  globalLayout->addWidget(classeur, 1);

  // page "navigateur"
  QWidget* navigator = AddPage(classeur, "navigateur", "Navigateur");
  auto* navLayout = Column(navigator);
  FlatNav = Tabs(navigator, "FlatNav", "vgNotebook1", vgNotebook1);
  navLayout->addWidget(FlatNav);

  tree.Build(AddPage(FlatNav, "Rubriques", "Rubriques"));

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
}

void TGlobalViewPanel::ShowChosenPage() {
  // Stand-in: the object libraries are not built, so no library is opened or
  // closed, and no help page of theirs is on the help stack (the library
  // panel pushes it when it is filled); there is no floating formatting
  // toolbar to hide. The notebook follows its tab.
  book->setCurrentIndex(classeur->currentIndex());
}

void TGlobalViewPanel::ToggleShown(int windowWidth) {
  const int shown = pn_Vue_Globale->width();
  int kept = TagOf(sepaVue);
  // A view hidden with no width kept (settings written by hand, or an older
  // run) would never come back: it comes back at half the window.
  if (shown == 0 && kept <= 0) kept = std::max(1, windowWidth / 2);
  SetTag(sepaVue, shown);
  pn_Vue_Globale->setFixedWidth(kept);
  sepaVue->setText(kept == 0 ? QString::fromUtf8("\u203A") : QString::fromUtf8("\u2039"));
}

void TGlobalViewPanel::EqualWidths(int windowWidth) {
  pn_Vue_Globale->setFixedWidth(std::max(0, (windowWidth - Splitter1->width()) / 2));
  // The view is shown now: the button hides it next.
  SetTag(sepaVue, 0);
  sepaVue->setText(QString::fromUtf8("\u2039"));
}

void TGlobalViewPanel::LayoutLibraryGrid() {
  // Stand-in: the object libraries are not built, so there are no entries to
  // lay out in rows; the grid's columns follow its width (118 pixels a
  // column, at least one).
  grid_bibli->setColumnCount(std::max(1, grid_bibli->width() / kLibraryCellWidth));
  grid_bibli->viewport()->update();
}
