// The bar above the topic tree: the history and the first and last topic,
// adding and deleting topics, the marks and the buttons of the tree's views;
// and the menu items whose states the topic commands keep.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "project/store/outline.h"

QToolButton* MakeBarButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromUtf8(text));
  button->setToolTip(QString::fromUtf8(hint));
  button->setAutoRaise(true);
  return button;
}

void TMainForm::BuildTreeBar(QWidget* treePage) {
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
  for (QToolButton* b : {sbtback, sbtfirst, sbtend, sbtpage, sbtChapitre, sbtkill, sbtmodele, sbtVisible, sbtfind,
                         findvisu})
    row->addWidget(b);
  row->addSpacing(6);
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
  const char* const kViews[] = {"Arborescence", "Filtres", "Favoris", "Modifiées"};
  for (int i = 0; i < 4; ++i) {
    QToolButton* view = MakeBarButton(pn_bar_vues_rubriques, (std::string("vue") + std::to_string(i)).c_str(),
                                  std::to_string(i + 1).c_str(), kViews[i]);
    SetTag(view, i);
    views->addWidget(view);
    QObject::connect(view, &QToolButton::clicked, this, [this, i] { vue_rubriques->setCurrentIndex(i); });
  }
  row->addWidget(pn_bar_vues_rubriques);

  auto action = [this](const char* name, const char* caption) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(name);
    return a;
  };
  cmdBack = action("cmdBack", "Rubrique précédente");
  cmdRecupere = action("cmdRecupere", "Récupérer");
  mnProtege = action("mnProtege", "Protection\\Déprotection de la rubrique");
  mnProtege->setCheckable(true);
  sbtMotCle = action("sbtMotCle", "Mots clés de la rubrique...");
  ExcludeTopic = action("ExcludeTopic", "Exclure la rubrique en fonction du format de compilation");
  multiprop = action("multiprop", "Propriétés de plusieurs rubriques");
  popRecupere = action("popRecupere", "Récuperer");

  QObject::connect(sbtback, &QToolButton::clicked, this, [this] { GoBackInHistory(); });
  QObject::connect(cmdBack, &QAction::triggered, this, [this] { GoBackInHistory(); });
  QObject::connect(sbtfirst, &QToolButton::clicked, this, [this] {
    if (Outline().ItemCount() >= 2) SelectTreeLine(2);
  });
  QObject::connect(sbtend, &QToolButton::clicked, this, [this] {
    if (Outline().ItemCount() >= 2) SelectTreeLine(Outline().ItemCount());
  });
  QObject::connect(sbtpage, &QToolButton::clicked, this, [this] { sbtPageClick(); });
  QObject::connect(sbtkill, &QToolButton::clicked, this, [this] { cmdSPageClick(); });
}
