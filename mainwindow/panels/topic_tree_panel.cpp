// The topic tree's page: the quick search, the tree with the bar above it
// and the buttons over its rows, and the tree's other views. The bar's view
// buttons switch the views themselves; every other handler is the main
// window's, which connects them once the panel is built.
#include "mainwindow/panels/topic_tree_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScrollBar>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "mainwindow/main_form.h"
#include "mainwindow/panels/panel_builders.h"

using namespace panel_build;

// The order of the addWidget calls on vue_rubriques fixes the page indices: tree 0, filters 1,
// favourites 2, modified 3. The view buttons of the bar switch to those indices.
void TTopicTreePanel::Build(QWidget* topics) {
  auto* topicsLayout = Column(topics);
  edit_fast_search = Make<QLineEdit>(topics, "edit_fast_search");
  edit_fast_search->setToolTip(QString::fromUtf8("Recherche rapide"));
  topicsLayout->addWidget(edit_fast_search);
  vue_rubriques = Make<QStackedWidget>(topics, "vue_rubriques");
  // With stretch 1, the stacked views take all the height left below the search line.
  topicsLayout->addWidget(vue_rubriques, 1);

  QWidget* treePage = Make<QWidget>(vue_rubriques, "Arborescence");
  auto* treeLayout = Column(treePage);
  pnumRub = Panel(treePage, "pnumRub");
  auto* numLayout = Row(pnumRub, 2);
  numrub = Make<QLabel>(pnumRub, "numrub");
  numLayout->addWidget(numrub);
  // The number strip starts hidden, and nothing in this file shows it.
  pnumRub->hide();
  treeLayout->addWidget(pnumRub);
  // This must run after vue_rubriques exists, because the bar's view buttons connect to it. It
  // must also run before the next line, since barre_rubriques is null until then.
  BuildTreeBar(treePage);
  treeLayout->addWidget(barre_rubriques);
  IndexRubrique = Make<QTreeWidget>(treePage, "IndexRubrique");
  IndexRubrique->setHeaderHidden(true);
  IndexRubrique->setAlternatingRowColors(true);
  treeLayout->addWidget(IndexRubrique, 1);
  // These five widgets are children of the viewport and are in no layout. They are placed by
  // geometry in the viewport's coordinates, which are the ones visualItemRect returns.
  InPlaceEdit = Make<QLineEdit>(IndexRubrique->viewport(), "InPlaceEdit");
  InPlaceLink = Make<QLineEdit>(IndexRubrique->viewport(), "InPlaceLink");
  btlinktopic = MakeBarButton(IndexRubrique->viewport(), "btlinktopic", "L", "Lier à la rubrique");
  btCadena = MakeBarButton(IndexRubrique->viewport(), "btCadena", "P", "Protection");
  btExclude = MakeBarButton(IndexRubrique->viewport(), "btExclude", "X", "Exclusion");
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
  // The count can never be set to 0 or above 999.
  MaxModif->setRange(1, 999);
  modifiedLayout->addWidget(lstModified, 1);
  modifiedLayout->addWidget(MaxModif);
  vue_rubriques->addWidget(modified);
}

// Left to right, the bar holds ten action buttons, a 6-pixel gap and the four mark buttons. A
// stretch then pushes the view strip to the right end.
void TTopicTreePanel::BuildTreeBar(QWidget* treePage) {
  barre_rubriques = new QFrame(treePage);
  barre_rubriques->setObjectName("barre_rubriques");
  auto* row = new QHBoxLayout(barre_rubriques);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(1);
  sbtback = MakeBarButton(barre_rubriques, "sbtback", "\u25C0", "Retour à la dernière rubrique visitée");
  sbtfirst = MakeBarButton(barre_rubriques, "sbtfirst", "\u21E4", "1ère rubrique");
  sbtend = MakeBarButton(barre_rubriques, "sbtend", "\u21E5", "Dernière rubrique");
  sbtpage = MakeBarButton(barre_rubriques, "sbtpage", "+", "Ajouter rubriques au niveau actuel");
  sbtChapitre = MakeBarButton(barre_rubriques, "sbtChapitre", "++", "Ajouter rubriques de premier niveau");
  sbtkill = MakeBarButton(barre_rubriques, "sbtkill", "\u2715", "Effacer la rubrique");
  sbtmodele = MakeBarButton(barre_rubriques, "sbtmodele", "M", "Enregistrer la rubrique en tant que modèle");
  sbtVisible = MakeBarButton(barre_rubriques, "sbtVisible", "\u25CE", "Montrer la rubrique dans l'arborescence");
  sbtfind = MakeBarButton(barre_rubriques, "sbtfind", "A-Z", "Rechercher une rubrique par ordre alphabétique");
  findvisu = MakeBarButton(barre_rubriques, "findvisu", "\u2315", "Rechercher dans les rubriques visibles");
  for (QToolButton* b :
       {sbtback, sbtfirst, sbtend, sbtpage, sbtChapitre, sbtkill, sbtmodele, sbtVisible, sbtfind, findvisu})
    row->addWidget(b);
  row->addSpacing(6);
  // btM[i] is named btM(i+1) and labelled with i+1, with no tooltip. For example, i = 0 gives btM1
  // labelled "1".
  for (int i = 0; i < 4; ++i) {
    const std::string name = "btM" + std::to_string(i + 1);
    btM[static_cast<std::size_t>(i)] = MakeBarButton(barre_rubriques, name.c_str(), std::to_string(i + 1).c_str(), "");
    row->addWidget(btM[static_cast<std::size_t>(i)]);
  }
  row->addStretch();
  pn_bar_vues_rubriques = new QFrame(barre_rubriques);
  pn_bar_vues_rubriques->setObjectName("pn_bar_vues_rubriques");
  auto* views = new QHBoxLayout(pn_bar_vues_rubriques);
  views->setContentsMargins(0, 0, 0, 0);
  views->setSpacing(1);
  views->addWidget(new QLabel(QStringLiteral("Vue"), pn_bar_vues_rubriques));
  // This order must match the page order in Build, because button i shows page i.
  const char* const kViews[] = {"Arborescence", "Filtres", "Favoris", "Modifiées"};
  for (int i = 0; i < 4; ++i) {
    // The buttons are named vue0 to vue3 but labelled 1 to 4. Their Tag holds the page index, so
    // vue2, labelled "3", shows "Favoris".
    QToolButton* view = MakeBarButton(pn_bar_vues_rubriques, (std::string("vue") + std::to_string(i)).c_str(),
                                      std::to_string(i + 1).c_str(), kViews[i]);
    SetTag(view, i);
    views->addWidget(view);
    // The lambda captures i by value, so each button keeps its own index. Using vue_rubriques as
    // context drops the connection if the stack is destroyed.
    QObject::connect(view, &QToolButton::clicked, vue_rubriques, [this, i] { vue_rubriques->setCurrentIndex(i); });
  }
  row->addWidget(pn_bar_vues_rubriques);
}

void TTopicTreePanel::PlaceOverlayButtons(QTreeWidgetItem* item) {
  // With no item, the rect is empty and fails isValid below.
  const QRect row = item != nullptr ? IndexRubrique->visualItemRect(item) : QRect();
  const QRect viewport = IndexRubrique->viewport()->rect();
  // The buttons show only when the tree is enabled, btCadena's Tag is 0 and the row lies wholly
  // inside the viewport. A row cut by the top or bottom edge hides all three buttons rather than
  // drawing them partly.
  const bool visible = IndexRubrique->isEnabled() && TagOf(btCadena) == 0 && item != nullptr &&
                       row.isValid() && row.top() >= viewport.top() && row.bottom() <= viewport.bottom();
  if (!visible) {
    for (QToolButton* b : {btlinktopic, btCadena, btExclude}) b->hide();
    return;
  }
  const int margin = IndexRubrique->verticalScrollBar()->isVisible() ? 1 : 1;
  // The buttons are squares whose side is the row height. For a viewport 200 wide, rows 18 high
  // and a margin of 1: btlinktopic sits at x 0, btCadena at 200 − 18 − 1 = 181, and btExclude at
  // 181 − 18 − 1 = 162.
  const int height = row.height();
  btlinktopic->setGeometry(0, row.top(), height, height);
  btCadena->setGeometry(viewport.width() - height - margin, row.top(), height, height);
  // This reads btCadena's x, so btCadena must be placed first.
  btExclude->setGeometry(btCadena->x() - height - 1, row.top(), height, height);
  for (QToolButton* b : {btlinktopic, btCadena, btExclude}) b->show();
}
