// The current topic's bar: its widgets, where they sit and how the title's
// frame shows the focus. What the buttons do is the main window's.
#include "mainwindow/panels/topic_bar_panel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QToolButton>
#include <algorithm>

#include "mainwindow/main_form.h"
#include "mainwindow/panels/panel_builders.h"

namespace {
// The title field sits this far inside its frame, whose colour shows around it.
constexpr int kTitleInset = 2;
// Between the bar's buttons.
constexpr int kTitleBarSpacing = 2;
}  // namespace

using namespace panel_build;

void TTopicBarPanel::Build(QWidget* host, QHBoxLayout* hostLayout) {
  // The title bar places its children itself when it is resized (the topic
  // bar's own rule), so it has no layout.
  pnTitre = Panel(host, "pnTitre");
  p_titre = Panel(pnTitre, "p_titre");
  etitre = Make<QLineEdit>(p_titre, "etitre");
  version = MakeBarButton(pnTitre, "version", "v", "Numéro de version");
  pnsignet = Panel(host, "pnsignet");
  cbINtraJump = Make<QComboBox>(pnsignet, "cbINtraJump");
  cbINtraJump->setToolTip(QString::fromUtf8("Signet"));
  Row(pnsignet)->addWidget(cbINtraJump);
  hostLayout->addWidget(pnTitre, 1);
  hostLayout->addWidget(pnsignet);
}

void TTopicBarPanel::BuildButtons(QWidget* menuOwner) {
  Image7 = MakeBarButton(pnTitre, "Image7", "\u2699", "Propriétés de la rubrique");
  Image13 = MakeBarButton(pnTitre, "Image13", "\u2691", "Statut de la rubrique");
  historique = MakeBarButton(pnTitre, "historique", "\u21BA",
                             "Historique de la rubrique, permet de revenir sur un ancien contenu");
  eDates = MakeBarButton(pnTitre, "eDates", "\u2637", "Dates de la rubrique");
  etitre->setToolTip(QString::fromUtf8("Titre de la rubrique active - pressez Entrée pour valider une modification"));
  // A white field without a frame of its own: its frame is `p_titre`.
  etitre->setFrame(false);
  QPalette field = etitre->palette();
  field.setColor(QPalette::Base, Qt::white);
  etitre->setPalette(field);
  p_titre->setAutoFillBackground(true);
  etitre->move(kTitleInset, kTitleInset);
  int height = etitre->sizeHint().height() + 2 * kTitleInset;
  for (QToolButton* button : {Image7, Image13, historique, eDates, version})
    height = std::max(height, button->sizeHint().height());
  pnTitre->setFixedHeight(height);
  pnTitre->setMinimumWidth(120);

  PopStatut = new QMenu(menuOwner);
  PopStatut->setObjectName("PopStatut");
  const char* const kStatuses[] = {"(sans)", "A reformuler", "A compléter", "A mettre à jour", "A relire"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = PopStatut->addAction(QString::fromUtf8(kStatuses[i]));
    item->setObjectName(QString("stat_%1").arg(i));
    item->setCheckable(true);
    SetTag(item, i);
    stat[static_cast<std::size_t>(i)] = item;
  }
  PopStatut->addSeparator();
  Changerlescouleurs1 = PopStatut->addAction(QString::fromUtf8("Changer les couleurs..."));
  Changerlescouleurs1->setObjectName("Changerlescouleurs1");
}

void TTopicBarPanel::Layout() {
  int x = 0;
  for (QToolButton* button : {Image7, Image13, historique, eDates, version}) {
    if (button->isHidden()) continue;
    const QSize size = button->sizeHint();
    button->setGeometry(x, (pnTitre->height() - size.height()) / 2, size.width(), size.height());
    x += size.width() + kTitleBarSpacing;
  }
  p_titre->setGeometry(x, 0, std::max(0, pnTitre->width() - x - 4), pnTitre->height());
  const int left = etitre->x();
  etitre->setGeometry(left, etitre->y(), std::max(0, p_titre->width() - 2 * left - 2),
                      p_titre->height() - 2 * etitre->y());
}

void TTopicBarPanel::ShowFocus() {
  // The focused colour is the selection's, the flat one a light 3D border.
  QPalette frame = p_titre->palette();
  frame.setColor(QPalette::Window, etitre->palette().color(etitre->hasFocus() ? QPalette::Highlight : QPalette::Mid));
  p_titre->setPalette(frame);
}
