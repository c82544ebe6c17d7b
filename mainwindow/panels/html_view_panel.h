#pragma once
// The "Html" tab of the topic views: the topic published alone as a web
// page, shown in the preview browser (hosted by `pn_WebBrowser`), its source
// (`sourcehtml`) and HTML Tidy's verdict on it (`Roundedtidy`), under the bar
// with the browser's history, the list of pages shown and the engine box.
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QsciScintilla;

class THtmlViewPanel {
 public:
  THtmlViewPanel() = default;
  // The button's handler holds the panel: it stays where it was made.
  THtmlViewPanel(const THtmlViewPanel&) = delete;
  THtmlViewPanel& operator=(const THtmlViewPanel&) = delete;

  // Makes the tab "Html" at the end of the views' tabs.
  void Build(QTabWidget* views);

  // The list of pages starts again with the topic's page (its file name).
  void StartPageList(const std::string& fileName);
  // The source pane shows the page file as it is now, from its first line;
  // the file is kept as `HtmlSourcePath`.
  void ShowSource(const std::string& file);
  // Tidy's verdict: hidden when the page could not be checked, else the
  // picture and the counts ("1 erreur / 3 avertissements"); a clean page
  // says "0" in the messages.
  void ShowTidyVerdict(bool checked, unsigned errors, unsigned warnings);
  // "Source": the rendered page or its source, the button checked while the
  // source shows (the panel's own handler of the button).
  void ToggleSource();
  // A line of Tidy's messages (Windows-1252); the messages emptied.
  void AddTidyLine(const std::string& text);
  void ClearTidyLines();

  QFrame* Panel8 = nullptr;
  QToolButton* BackHtmlVue = nullptr;
  QToolButton* NextHtmlVue = nullptr;     // "Suivant"
  QToolButton* VoirSourceHtml = nullptr;  // "Source": the rendered page or its source
  QFrame* pn_ListUrl = nullptr;
  QComboBox* ListUrl = nullptr;
  QLabel* StatusHtml = nullptr;
  QLabel* label_moteur = nullptr;
  QComboBox* moteur = nullptr;
  QTabWidget* classHtml = nullptr;  // "vue Html", "source Html", "Tidy"
  QFrame* pn_WebBrowser = nullptr;  // host of the preview browser
  QsciScintilla* sourcehtml = nullptr;
  QFrame* Roundedtidy = nullptr;
  QPlainTextEdit* tidymemo = nullptr;
  QLabel* tidy_img = nullptr;   // the verdict's picture: errors, warnings or clean
  QLabel* tidy_info = nullptr;  // "1 erreur / 3 avertissements"
  // The page shown by the source pane.
  std::string HtmlSourcePath;
};
