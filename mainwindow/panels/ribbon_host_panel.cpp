/*
 * Builds the ribbon's host strip at a fixed height of 26 pixels, holding three command buttons
 * that start hidden. A later call adds the hidden recent-component, replace, find and cut buttons
 * to the same strip, so Build must run first. FitHeight then resizes the strip.
 */
#include "mainwindow/panels/ribbon_host_panel.h"

#include <string>

#include "mainwindow/panels/panel_builders.h"

using namespace panel_build;

void TRibbonHostPanel::Build(QWidget* parent, QVBoxLayout* column) {
  pnribbon = Panel(parent, "pnribbon");
  pnribbon->setFixedHeight(26);
  column->addWidget(pnribbon);
  sbtViewHelp = Button(pnribbon, "sbtViewHelp", "Hlp", "Tester le fichier HLP");
  btscript = Button(pnribbon, "btscript", "Script");
  dbt = Button(pnribbon, "dbt", "Dbt");
  for (QToolButton* b : {sbtViewHelp, btscript, dbt}) b->hide();
}

void TRibbonHostPanel::BuildHiddenButtons() {
  for (int i = 0; i < 5; ++i) {
    // The names run from compo_1 to compo_5 while the array index runs from 0 to 4.
    const std::string name = "compo_" + std::to_string(i + 1);
    compo[static_cast<std::size_t>(i)] = Button(pnribbon, name.c_str(), QString());
    compo[static_cast<std::size_t>(i)]->hide();
  }
  BoutonRemplacer = Button(pnribbon, "BoutonRemplacer", "Remplacer");
  BoutonChercher = Button(pnribbon, "BoutonChercher", "Chercher");
  sbtcouper = Button(pnribbon, "sbtcouper", "Couper");
}

// Replaces the fixed 26 set in Build, and keeps the height fixed rather than letting it grow.
void TRibbonHostPanel::FitHeight(int height) { pnribbon->setFixedHeight(height); }
