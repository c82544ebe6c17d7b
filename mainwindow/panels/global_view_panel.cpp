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
#include "mainwindow/panels/panel_widgets.h"
#include "mainwindow/panels/topic_tree_panel.h"
#include "mainwindow/splitter.h"

using namespace panel_widgets;

namespace {
// The width of a cell of the library grid.
constexpr int kLibraryCellWidth = 118;
}  // namespace

void TGlobalViewPanel::Build(QWidget* host, QHBoxLayout* hostLayout, TTopicTreePanel& tree) {
  pn_Vue_Globale = FlatFrame(host, "pn_Vue_Globale");
  auto* globalLayout = ColumnOf(pn_Vue_Globale);
  hostLayout->addWidget(pn_Vue_Globale);
  Splitter1 = new TSplitter(host, Qt::Vertical, pn_Vue_Globale, true);
  Splitter1->setObjectName("Splitter1");
  hostLayout->addWidget(Splitter1);
  pn_sepa_vue = FlatFrame(host, "pn_sepa_vue");
  pn_sepa_vue->setFixedWidth(12);
  auto* sepaLayout = ColumnOf(pn_sepa_vue);
  sepaVue = MakeBarButton(pn_sepa_vue, "sepaVue", "\u2039", "Cacher/Montrer la vue globale ( gauche )");
  sepaVue->setFixedWidth(12);
  sepaLayout->addWidget(sepaVue);
  sepa_Middle = MakeBarButton(pn_sepa_vue, "sepa_Middle", "\u2194", "Egaliser la largeur des vues");
  sepa_Middle->setFixedWidth(12);
  sepaLayout->addWidget(sepa_Middle);
  sepaLayout->addStretch();
  hostLayout->addWidget(pn_sepa_vue);

  classeur = TabsOver(pn_Vue_Globale, "classeur", "book", book);
  globalLayout->addWidget(classeur, 1);

  // page "navigateur"
  QWidget* navigator = AddTabPage(classeur, "navigateur", "Navigateur");
  auto* navLayout = ColumnOf(navigator);
  FlatNav = TabsOver(navigator, "FlatNav", "vgNotebook1", vgNotebook1);
  navLayout->addWidget(FlatNav);

  tree.Build(AddTabPage(FlatNav, "Rubriques", "Rubriques"));

  QWidget* shared = AddTabPage(FlatNav, "Partage", "Partage");
  auto* sharedLayout = ColumnOf(shared);
  titrecontenup = TitleStrip(shared, "titrecontenup", "Contenus partagés");
  partage = Named<QListWidget>(shared, "partage");
  sharedLayout->addWidget(titrecontenup);
  sharedLayout->addWidget(partage, 1);

  QWidget* definitions = AddTabPage(FlatNav, "Definitions", "Définitions");
  auto* defLayout = ColumnOf(definitions);
  titredefinitions = TitleStrip(definitions, "titredefinitions", "Définitions");
  Defs = Named<QListWidget>(definitions, "Defs");
  defLayout->addWidget(titredefinitions);
  defLayout->addWidget(Defs, 1);

  QWidget* keywords = AddTabPage(FlatNav, "Motsclefs", "Mots clefs");
  auto* keyLayout = ColumnOf(keywords);
  titreclef = TitleStrip(keywords, "titreclef", "Mots clefs");
  ekeyword = Named<QLineEdit>(keywords, "ekeyword");
  ekeyword->setToolTip(QString::fromUtf8("Saisissez le mot-clé"));
  arbre_clefs = Named<QTreeWidget>(keywords, "arbre_clefs");
  arbre_clefs->setHeaderHidden(true);
  keyLayout->addWidget(titreclef);
  keyLayout->addWidget(ekeyword);
  keyLayout->addWidget(arbre_clefs, 1);

  // page "bibliotheques"
  QWidget* libraries = AddTabPage(classeur, "bibliotheques", "Bibliothèques");
  auto* libLayout = ColumnOf(libraries);
  ekeyimg = Named<QLineEdit>(libraries, "ekeyimg");
  ekeyimg->setToolTip(QString::fromUtf8("Mots clefs des images"));
  grid_bibli = Named<QTableWidget>(libraries, "grid_bibli");
  grid_bibli->horizontalHeader()->hide();
  grid_bibli->verticalHeader()->hide();
  NomObjet = Named<QLabel>(libraries, "NomObjet");
  libLayout->addWidget(ekeyimg);
  libLayout->addWidget(grid_bibli, 1);
  libLayout->addWidget(NomObjet);

  // page "Aide"
  QWidget* helpPage = AddTabPage(classeur, "Aide", "Aide");
  pn_aide = FlatFrame(helpPage, "pn_aide");
  ColumnOf(helpPage)->addWidget(pn_aide);

  // the open project and the working language, below the tabs
  pn_lang = FlatFrame(pn_Vue_Globale, "pn_lang");
  auto* langLayout = RowOf(pn_lang, 2, 4);
  RoundedProjet = Named<QLabel>(pn_lang, "RoundedProjet");
  RoundedProjet->setFrameStyle(QFrame::Box | QFrame::Plain);
  RoundedProjet->setContentsMargins(4, 1, 4, 1);
  RoundedLang = FlatFrame(pn_lang, "RoundedLang");
  activlang = Named<QComboBox>(RoundedLang, "activlang");
  RowOf(RoundedLang)->addWidget(activlang);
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
