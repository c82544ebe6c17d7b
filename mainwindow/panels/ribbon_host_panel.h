#pragma once
// The strip on top of the main window that hosts the ribbon, with the three
// buttons at its right end (the last publication, script, rollover) and the
// hidden buttons kept as flags and targets: the last used components
// (`compo_1` to `compo_5`), replace, find and cut.
#include <array>

class QFrame;
class QToolButton;
class QVBoxLayout;
class QWidget;

class TRibbonHostPanel {
 public:
  // Makes the strip in `parent`, added to its column.
  void Build(QWidget* parent, QVBoxLayout* column);
  // The hidden buttons, made last so that they follow the other panels.
  void BuildHiddenButtons();
  // The host takes the ribbon's height.
  void FitHeight(int height);

  QFrame* pnribbon = nullptr;
  QToolButton* sbtViewHelp = nullptr;  // opens the last publication
  QToolButton* btscript = nullptr;
  QToolButton* dbt = nullptr;
  std::array<QToolButton*, 5> compo{};
  QToolButton* BoutonRemplacer = nullptr;
  QToolButton* BoutonChercher = nullptr;
  QToolButton* sbtcouper = nullptr;
};
