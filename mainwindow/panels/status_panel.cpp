/*
 * Builds the hidden compile-log host and, under it, a panel whose row layout holds a QStatusBar
 * with the RActuel label. Passing messages go to that bar, and FitHeight sizes the panel to it.
 */
#include "mainwindow/panels/status_panel.h"

#include <QStatusBar>

#include "mainwindow/panels/panel_builders.h"
#include "services/text/qtext.h"

using namespace panel_build;

void TStatusPanel::Build(QWidget* parent, QVBoxLayout* column) {
  pnLog = Panel(parent, "pnLog");
  pnLog->hide();
  column->addWidget(pnLog);
  PanelRubriques = Panel(parent, "PanelRubriques");
  auto* statusLayout = Row(PanelRubriques);
  BarreEtat = Make<QStatusBar>(PanelRubriques, "BarreEtat");
  RActuel = Make<QLabel>(BarreEtat, "RActuel");
  // RActuel is a normal widget with stretch 1, not a permanent one, so it fills the bar and is
  // hidden while a showMessage text is on display.
  BarreEtat->addWidget(RActuel, 1);
  statusLayout->addWidget(BarreEtat);
  column->addWidget(PanelRubriques);
}

void TStatusPanel::ShowStatusText(const std::string& text) {
  // This does nothing before Build has made the bar, and the text is converted from the ANSI code
  // page.
  if (BarreEtat != nullptr) BarreEtat->showMessage(AnsiToQString(text));
}

// Unlike ShowStatusText, this has no null check, so Build must have run.
void TStatusPanel::FitHeight() { PanelRubriques->setFixedHeight(BarreEtat->sizeHint().height()); }
