#pragma once
// The strips under the topic's editors: the footnotes, the components
// without content, the to-do list and the translation aid, each behind the
// splitter that sizes it.
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTabBar;
class QTableWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TSplitter;

class TEditorStripsPanel {
 public:
  // Makes the strips in `parent` (the editors' column), added to its column.
  void Build(QWidget* parent, QVBoxLayout* column);
  // The ribbon's switches of the components' and the footnotes' strips.
  void ShowComponentsStrip(bool on);
  void ShowNotesStrip(bool on);

  TSplitter* SplitterNotes = nullptr;
  QFrame* pNotes = nullptr;
  QLabel* pcnotes = nullptr;
  QTableWidget* gridNBas = nullptr;
  TSplitter* Splittercomposants = nullptr;
  QFrame* pcomposants = nullptr;
  QLabel* TitreNoSource = nullptr;
  QTabBar* TabNoSource = nullptr;
  QToolBar* barre_nosource = nullptr;
  QFrame* todopanel = nullptr;
  QLabel* pnafaire = nullptr;
  TSplitter* Splitter3 = nullptr;
  QFrame* Panel30 = nullptr;
  QFrame* pn_aide_traduction = nullptr;
  QPlainTextEdit* memoTrad = nullptr;
};
