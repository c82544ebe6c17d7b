#pragma once
// The visual editor's form: a borderless widget inside the main window's
// editor panel, with its toolbar panel, the edit panel that holds the page in
// design mode, and the bottom property bar. It builds the editing page around
// the editor HTML of a topic, writes the project style sheet beside it, and
// reads the edited page back as markup.
//
// The page, the style sheet and its pictures live in a private temporary
// folder of this editor (mode 0700), never in a folder shared by users.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/html/html_to_markup.h"
#include "editor/visual/caret_context.h"
#include "editor/visual/editor_hooks.h"
#include "editor/visual/toolbar_state.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QKeyEvent;
class QResizeEvent;
class QMimeData;
class QTemporaryDir;
class TkaskMshtml;

class TEditeurSemantique : public QWidget {
 public:
  // The private folder is made in `temporaryRoot` (the system's temporary
  // folder when empty).
  explicit TEditeurSemantique(QWidget* owner, const QString& temporaryRoot = QString());
  ~TEditeurSemantique() override;
  TEditeurSemantique(const TEditeurSemantique&) = delete;
  TEditeurSemantique& operator=(const TEditeurSemantique&) = delete;

  TkaskMshtml& Host() { return *host_; }
  QFrame* barre = nullptr;         // the toolbar panel
  QFrame* pn_edit = nullptr;       // holds the page
  QFrame* barre_bottom = nullptr;  // the bottom property bar

  // True when the next page load writes the project style sheet again.
  bool StyleSheetStale = true;
  // The folder the page, its style sheet and pictures are written to (ends
  // with "/"); empty when no temporary folder could be made.
  QString HtmlFolder() const;

  // The editing page around editor HTML (an empty body holds one blank).
  std::string BuildPage(const std::string& html) const;
  // Builds the page and loads it; returns the load's generation (0 when it
  // could not be written).
  int LoadDocument(const std::string& html);
  // The edited page as markup; false (and nothing) when the page shown is not
  // the current one, or does not answer: the caller keeps the text it has.
  bool GetMarkup(std::string& markup);
  // The page as it was loaded, read back by the same conversion; false when
  // the page shown is not the current one or does not answer.
  bool GetLoadedMarkup(std::string& markup);
  // True when the page of the current generation is loaded and nothing in it
  // changed since: it still shows the markup it was made of.
  bool Unchanged();
  // Writes the project style sheet and its pictures (when stale).
  void LoadProjectCss();
  void SetEditingEnabled(bool enabled);
  bool EditingEnabled() const;

  // Whether a macro names a topic (a link to it is written as a jump). Unset:
  // the open project's titles.
  TTopicTitleTest IsTopicTitle;

  // ---- caret context
  int ContextKind = 0;            // the last classification
  bool EditingElement = false;    // a click handler edits an existing element
  TCaretContext Caret() const;    // over the last snapshot
  int ClassifyElement();          // from the selection's element; sets ContextKind
  bool IsInElement(int number) const;
  std::string GetCurrentMarker() const;

  // ---- insertion (command numbers 0 to 39)
  void InsertElement(int command, const std::string& argument = std::string());
  // The number of the last command that InsertElement ran (-1 before any).
  int LastCommand = -1;
  void InsertBookmark(const std::string& argument);
  void InsertWebLink(const std::string& argument);
  void InsertTopicLink(const std::string& argument);
  void ShowLinkedTopics();
  void InsertFileReference(const std::string& file);
  void InsertFileList(const std::string& argument);
  void InsertList(const std::string& tag);
  void InsertQuickTable();
  void RemoveElement();
  // The table commands of the property bar, on the cell at the caret;
  // nothing without a table, row or cell. The column widths the table keeps
  // in its marker follow the added and deleted columns.
  void AddTableRow();
  void DeleteTableRow();
  void AddTableColumn();
  void DeleteTableColumn();
  void SetColumnWidth(const std::string& width);
  void SetColumnClass(const std::string& cls);
  // Markup converted for the page (the paste converter) and inserted.
  void InsertConvertedMarkup(const std::string& markup);
  // Markup to editor HTML for insertions. Unset: a converter of the form's own.
  std::function<std::string(const std::string& markup)> MarkupToHtml;
  // The dialogs the commands open (tests put their own).
  TEditorDialogs* Dialogs = nullptr;
  TEditorDialogs& EditorDialogs();

  // ---- state refresh and document events
  TToolbarState Toolbar;           // as last applied
  bool StyleButtonDown = false;    // `ecss`
  std::string StyleText;           // the text of `css`
  bool BookmarkListStale = false;
  std::string RememberedNote;
  // Where the word being typed began (the offset before its first
  // character); set anew by each load, click, paste and insertion.
  int TypedWordStart = -1;
  bool Correction = true;          // CONFIG "CORRECTION"
  QComboBox* lsign = nullptr;      // the bookmark names
  void UpdateToolbar();
  void RefreshBookmarkList();
  void DocumentKeyUp();
  void DocumentClick();
  void DocumentDblClick();
  // The word just ended by a word-end character corrected from the
  // abbreviation list.
  void CorrectTypedWord();
  // The abbreviation of a word; unset: the project's list when correction is on.
  std::function<std::string(const std::string& word)> AbbreviationOf;
  int NotebookPage() const { return Toolbar.Page; }

  // ---- the toolbar and its menus
  // The groups that flow in the toolbar, in their order (GStyle, GTexte,
  // gPara, GData, GLien, GFormat, rTrad); the buttons by their names.
  std::vector<QFrame*> Groups;
  std::map<std::string, QToolButton*> Buttons;
  QToolButton* Button(const std::string& name) const;
  QComboBox* css = nullptr;  // the style box
  QMenu* popupTitre = nullptr;
  QMenu* pLettre = nullptr;
  QMenu* PopupLink = nullptr;
  // The accent menus by their letter ('a', 'e', 'i', 'n', 'o', 'u', 'y').
  std::map<char, QMenu*> AccentMenus;
  // Places the visible groups in rows of 28 pixels and sizes the bar.
  void LayoutToolbar();
  // The formatting buttons: n their tag (0 bold .. 7 clear), `down` the
  // button's state after the click.
  void grasClick(int n, bool down);
  // Upper or lower case of the selection; the accent menu of its first
  // letter; that letter replaced.
  void ChangeSelectionCase(bool upper);
  void ShowAccentMenu();
  void ReplaceFirstLetter(char letter);
  void cssChange();
  void ecssClick();
  void editClick();
  void lsignChange();
  void esignetlinkClick();
  void eTradClick();
  // The editor form activated (true) or left; a second activation does nothing.
  void SetActive(bool active);

  // ---- the property bar
  QStackedWidget* BarreProprietee = nullptr;
  QLabel* img_prop = nullptr;
  QPushButton* Valider = nullptr;
  QToolButton* aide_element = nullptr;
  QFrame* pnTrash = nullptr;
  QPushButton* Edelete = nullptr;
  QLineEdit *div_id = nullptr, *if_condi = nullptr, *large = nullptr, *tabtitre = nullptr, *tabresume = nullptr;
  QComboBox *div_class = nullptr, *cssTable = nullptr, *cssRow = nullptr, *cssCo = nullptr, *cssCol = nullptr;
  QToolButton *addRow = nullptr, *delRow = nullptr, *addcol = nullptr, *delcol = nullptr;
  QCheckBox *tabbordure = nullptr, *tabhead = nullptr;
  QLineEdit *elinktopic = nullptr, *linkwin = nullptr, *ewlink = nullptr, *winw = nullptr, *signet = nullptr;
  QComboBox *csslink = nullptr, *interne = nullptr, *cssw = nullptr;
  QCheckBox* linknewwin = nullptr;
  QToolButton* gotolink = nullptr;
  QLabel* Label_link = nullptr;
  QLineEdit *img_alt = nullptr, *img_lien = nullptr, *ismap = nullptr;
  QPlainTextEdit* img_long = nullptr;
  QComboBox *img_pos = nullptr, *img_css = nullptr, *img_aligne = nullptr;
  QLabel* name_img = nullptr;
  QPushButton *EModifImg = nullptr, *img_trad = nullptr;
  QComboBox *csspara = nullptr, *title_css = nullptr, *title_niveau = nullptr, *high_type = nullptr;
  QCheckBox *title_signet = nullptr, *high_num = nullptr;
  // The bar's height and help for the page on show.
  void BarreProprieteePageChanged();
  // The page's fields filled from the element at the caret.
  void ShowElementProperties();
  // The page's fields written back into the element.
  void ApplyElementProperties();
  // The colour of the bookmark field: a warning when it names another bookmark.
  void signetChange();
  void tabbordureClick();
  void tabheadClick();
  void EdeleteClick();
  void gotolinkClick();
  // The width field's keys: digits and Backspace, Up and Down step by 10.
  bool WidthKey(QKeyEvent* event);

  // ---- keys, mouse and paste
  void FormActivate();
  void FormDeactivate();
  bool Active() const { return active_; }
  // The editor's handling of a key of the page; true when it swallows it.
  bool MessageFilter(QKeyEvent* event);
  // Pastes the clipboard's content (`shift`: a picture is saved without asking).
  void PasteFromClipboard(bool shift = false);
  // Pastes one clipboard content by the order of its formats; false when
  // none could be used (nothing changes).
  bool PasteMimeData(const QMimeData& data, bool shift = false);
  bool skipNextEnter = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string PageToMarkup(std::string html) const;
  void RunTableCommand(const std::string& op, const std::string& value);
  std::unique_ptr<QTemporaryDir> temp_;
  std::unique_ptr<TkaskMshtml> host_;
  std::unique_ptr<class TImageTopic> converter_;
  std::unique_ptr<TEditorDialogs> defaultDialogs_;
  bool active_ = false;
  bool activeBeforeCommand_ = false;
  bool ApplyShortcut(QKeyEvent* event, bool press, bool& handled);
  // Whether the editor takes the key for itself (the page never sees it).
  bool TakesKey(QKeyEvent* event) const;
  void ApplyToolbar(const TToolbarState& state);
  void ResetTypedWord();
  std::string SelectionForCommand();
  void InsertComponent(const std::string& argument);
  void InsertComponentLabel(const std::string& script, const std::string& parameters);
  void InsertHeading(const std::string& level);
  void OpenEditorPopup(const QPoint& at);
  void BuildToolbar();
  void BuildPropertyBar();
  int PropertyElement(bool applying) const;
 protected:
  void resizeEvent(QResizeEvent* event) override;
};
