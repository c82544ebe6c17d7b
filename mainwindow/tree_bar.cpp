// What the bar above the topic tree does: the history and the first and last
// topic, adding and deleting topics (the bar itself is the topic tree
// panel's); and the menu items whose states the topic commands keep.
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

// Makes an auto-raised tool button with the given object name, and with its text and tooltip read
// as UTF-8; the parent owns it.
QToolButton* MakeBarButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromUtf8(text));
  button->setToolTip(QString::fromUtf8(hint));
  button->setAutoRaise(true);
  return button;
}

void TMainForm::BuildTreeBar() {
  // Each action is parented to the form, so it is deleted with the form, and its object name lets
  // it be found by name.
  auto action = [this](const char* name, const char* caption) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(name);
    return a;
  };
  cmdBack = action("cmdBack", "Rubrique précédente");
  cmdRecupere = action("cmdRecupere", "Récupérer");
  mnProtege = action("mnProtege", "Protection\\Déprotection de la rubrique");
  // Only the protection action is checkable.
  mnProtege->setCheckable(true);
  sbtMotCle = action("sbtMotCle", "Mots clés de la rubrique...");
  ExcludeTopic = action("ExcludeTopic", "Exclure la rubrique en fonction du format de compilation");
  multiprop = action("multiprop", "Propriétés de plusieurs rubriques");
  popRecupere = action("popRecupere", "Récuperer");

  // The bar's back button and the cmdBack action lead to the same history step.
  QObject::connect(tree_.sbtback, &QToolButton::clicked, this, [this] { GoBackInHistory(); });
  QObject::connect(cmdBack, &QAction::triggered, this, [this] { GoBackInHistory(); });
  QObject::connect(tree_.sbtfirst, &QToolButton::clicked, this, [this] {
    if (Outline().ItemCount() >= 2) SelectTreeLine(2);
  });
  QObject::connect(tree_.sbtend, &QToolButton::clicked, this, [this] {
    if (Outline().ItemCount() >= 2) SelectTreeLine(Outline().ItemCount());
  });
  // The page and delete buttons hand off to the form's own click handlers.
  QObject::connect(tree_.sbtpage, &QToolButton::clicked, this, [this] { sbtPageClick(); });
  QObject::connect(tree_.sbtkill, &QToolButton::clicked, this, [this] { cmdSPageClick(); });
}
