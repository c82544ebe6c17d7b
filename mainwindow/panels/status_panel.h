#pragma once
// The bars at the bottom of the main window: the host of the compile-log
// viewer (hidden until a log is shown) and the status bar, whose first field
// `RActuel` tells about the topic on show.
#include <string>

class QFrame;
class QLabel;
class QStatusBar;
class QVBoxLayout;
class QWidget;

class TStatusPanel {
 public:
  // Makes both bars in `parent`, added to its column.
  void Build(QWidget* parent, QVBoxLayout* column);
  // A passing message in the status bar (text in Windows-1252).
  void ShowStatusText(const std::string& text);
  // The status panel takes the status bar's height.
  void FitHeight();

  QFrame* pnLog = nullptr;  // host of the compile-log viewer
  QFrame* PanelRubriques = nullptr;
  QStatusBar* BarreEtat = nullptr;
  QLabel* RActuel = nullptr;
};
