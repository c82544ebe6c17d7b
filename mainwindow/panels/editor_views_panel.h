#pragma once
// The editing area of the main window: the topic views' tabs "Édition | A |
// Html | PDF" (`Flatpage` over `bookpage`), and on "Édition" the strip that
// holds the title bar (`Panel17`), the editors' tabs "Visuelle | Source"
// (`TabEdition` over `BookEdition`: the visual editor's host `Visuel` and the
// markup source editor `Page`), the HTML tag inspector on their right and the
// bookmark bar below them. The "A" tab is the preview drawn from the topic
// on show (`apercu`). The strips under the editors, the "Html" and the "PDF"
// tabs are panels of their own that this one hosts.
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class QsciScintilla;
class TEditorStripsPanel;
class TSplitter;
class TTopicPreviewPane;

class TEditorViewsPanel {
 public:
  // The editing area is made in three steps, so that the topic's caption
  // and the title bar, which the topic side makes, come in their place
  // among the widgets (and in the focus chain): the frame in `parent`,
  // added to its row; then the views' tabs and the strip over the editors;
  // then the editors, with the strips under them made by `strips`, the
  // inspector, the bookmark bar and the "A" tab.
  void BuildFrame(QWidget* parent, QHBoxLayout* row);
  void BuildTitleStrip();
  void BuildEditors(TEditorStripsPanel& strips);
  // The column of the editing area, where the topic's caption goes above
  // the views' tabs.
  QVBoxLayout* EditorColumn() const { return editorColumn_; }
  // The strip over the editors, where the title bar goes.
  QHBoxLayout* TitleStripRow() const { return titleRow_; }


  QFrame* BoxRubrique = nullptr;
  QFrame* pn_Editeur = nullptr;
  QTabWidget* Flatpage = nullptr;  // "Édition | A | Html | PDF" over `bookpage`
  QStackedWidget* bookpage = nullptr;
  QFrame* Panel6 = nullptr;
  QFrame* Panel17 = nullptr;
  QFrame* pn_source_bar = nullptr;
  QFrame* pn_bookmark = nullptr;
  QComboBox* bookmark_list = nullptr;
  QTabWidget* TabEdition = nullptr;  // "Visuelle | Source" over `BookEdition`
  QStackedWidget* BookEdition = nullptr;
  QFrame* Visuel = nullptr;       // host of the visual editor
  QsciScintilla* Page = nullptr;  // the markup source editor
  TSplitter* rxsplit = nullptr;
  QFrame* pn_inspecteur = nullptr;
  QLabel* tagname = nullptr;
  TTopicPreviewPane* apercu = nullptr;  // the preview drawn from MainTopic

 private:
  QVBoxLayout* editorColumn_ = nullptr;
  QHBoxLayout* titleRow_ = nullptr;
};
