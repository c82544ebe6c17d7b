/*
 * Builds the four strips under the topic's editors and lets the ribbon show or hide two of them.
 * Build adds them to the given column from top to bottom: a splitter then the footnotes strip, a
 * splitter then the components strip, the to-do strip with no splitter, and a splitter then the
 * translation-aid strip. Each splitter is added just above the panel that SetTarget gives it. The
 * show methods act only after Build has run.
 */
#include "mainwindow/panels/editor_strips_panel.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>

#include "mainwindow/panels/panel_builders.h"
#include "mainwindow/splitter.h"

using namespace panel_build;

// The order of addWidget calls on `column` is the order on screen: each splitter goes in just
// before its panel, so moving a block changes which strip a splitter sits next to.
void TEditorStripsPanel::Build(QWidget* parent, QVBoxLayout* column) {
  SplitterNotes = new TSplitter(parent, Qt::Horizontal, nullptr, false);
  SplitterNotes->setObjectName("SplitterNotes");
  column->addWidget(SplitterNotes);
  pNotes = Panel(parent, "pNotes");
  SplitterNotes->SetTarget(pNotes);
  auto* notesLayout = Column(pNotes);
  pcnotes = Title(pNotes, "pcnotes", "Notes de bas de page");
  gridNBas = Make<QTableWidget>(pNotes, "gridNBas");
  // Two columns with no row-number header; the last column stretches to fill the table's width.
  gridNBas->setColumnCount(2);
  gridNBas->verticalHeader()->hide();
  gridNBas->horizontalHeader()->setStretchLastSection(true);
  notesLayout->addWidget(pcnotes);
  notesLayout->addWidget(gridNBas, 1);
  // The footnotes strip is held at 120 pixels high, and the components strip below at 80.
  pNotes->setFixedHeight(120);
  column->addWidget(pNotes);

  Splittercomposants = new TSplitter(parent, Qt::Horizontal, nullptr, false);
  Splittercomposants->setObjectName("Splittercomposants");
  column->addWidget(Splittercomposants);
  pcomposants = Panel(parent, "pcomposants");
  Splittercomposants->SetTarget(pcomposants);
  auto* componentsLayout = Column(pcomposants);
  TitreNoSource = Title(pcomposants, "TitreNoSource", "Composants sans contenu");
  TabNoSource = Make<QTabBar>(pcomposants, "TabNoSource");
  // The tabs' order gives their indices: 0 is "Projet", 1 is "Rubrique".
  TabNoSource->addTab("Projet");
  TabNoSource->addTab("Rubrique");
  barre_nosource = Make<QToolBar>(pcomposants, "barre_nosource");
  componentsLayout->addWidget(TitreNoSource);
  componentsLayout->addWidget(TabNoSource);
  componentsLayout->addWidget(barre_nosource);
  pcomposants->setFixedHeight(80);
  column->addWidget(pcomposants);

  // The to-do strip gets no splitter and no fixed height; for now it holds only its title.
  todopanel = Panel(parent, "todopanel");
  auto* todoLayout = Column(todopanel);
  pnafaire = Title(todopanel, "pnafaire", "A faire");
  todoLayout->addWidget(pnafaire);
  column->addWidget(todopanel);

  Splitter3 = new TSplitter(parent, Qt::Horizontal, nullptr, false);
  Splitter3->setObjectName("Splitter3");
  column->addWidget(Splitter3);
  Panel30 = Panel(parent, "Panel30");
  Splitter3->SetTarget(Panel30);
  // The translation aid sits one level down, inside Panel30, and Panel30 is the panel the splitter
  // targets.
  pn_aide_traduction = Panel(Panel30, "pn_aide_traduction");
  memoTrad = Make<QPlainTextEdit>(pn_aide_traduction, "memoTrad");
  Column(pn_aide_traduction)->addWidget(memoTrad);
  Column(Panel30)->addWidget(pn_aide_traduction);
  column->addWidget(Panel30);
}

void TEditorStripsPanel::ShowComponentsStrip(bool on) {
  // Before Build the pointers are still null, so these calls then do nothing.
  if (pcomposants != nullptr) pcomposants->setVisible(on);
}

void TEditorStripsPanel::ShowNotesStrip(bool on) {
  if (pNotes != nullptr) pNotes->setVisible(on);
}
