#pragma once
// TDlgScriptR, the insert-a-component dialog: the script list, the rows of
// the parameters its header declares (a value list, an editor, or both),
// its hint and preview, and the three ways out: into the content, outside
// the content (the lists of components without content), or cancelled.
// The work behind it is the script library's (insert_script_dialog.h).
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "script/library/insert_script_dialog.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolButton;

class TDlgScriptR : public QDialog {
 public:
  explicit TDlgScriptR(const TInsertScriptRequest& request, QWidget* parent = nullptr);
  ~TDlgScriptR() override;

  // The script chosen in the list is loaded: its rows (the values of the
  // rows of the same names kept), hint, picture and buttons.
  void ScriptsClick();
  // The rows as the author left them.
  const std::vector<TScriptParamRow>& Rows() const { return rows_; }
  // Sets a row's value as typing in it would; false when there is no such row.
  bool SetRowValue(const std::string& name, const std::string& value);
  // The values a row offers in its list (empty when it has none), and
  // whether it has an editor.
  std::vector<std::string> RowChoices(const TScriptParamRow& row) const;
  bool RowHasEditor(const TScriptParamRow& row) const;
  // The row's editor: its new value, '' to leave it unchanged. Tests answer
  // in its place; the default opens the editor of the row's type.
  std::function<std::string(const TScriptParamRow& row)> EditRow;
  // Runs the editor of the named row as its button does.
  void EditRowValue(const std::string& name);
  // The preview page: the script run with the rows' parameters and drawn,
  // or the template's body.
  void ShowPreview();
  // The text the entry routine returns, once the dialog has closed; and
  // whether "Insérer hors contenu" closed it (the list chosen).
  std::string Result() const { return result_; }
  bool TemplateMode() const { return templateMode_; }
  // The script file of the list's current entry ('' when none resolves).
  std::string ScriptFile() const { return file_; }
  // True when the dialog applies at once without being shown (a template
  // without parameters).
  bool AppliesAtOnce() const { return templateMode_ && rows_.empty() && !file_.empty(); }
  // Closes as the buttons do: into the content, or outside it for the whole
  // project or the topic on show.
  void InsertIntoContent();
  void InsertOutsideContent(bool wholeProject);

  QComboBox* Scripts = nullptr;
  QLabel* bmp = nullptr;
  QToolButton *AideScript = nullptr, *Image2 = nullptr, *btClose = nullptr;
  QTabWidget* Pages = nullptr;
  QTableWidget* ParamList = nullptr;
  QScrollArea* scroll = nullptr;
  QLabel* Image1 = nullptr;
  QPlainTextEdit* templatesource = nullptr;
  QPlainTextEdit* hint = nullptr;
  QLineEdit* param = nullptr;
  QPushButton *btEditeur = nullptr, *btinsere = nullptr, *btNOSOURCE = nullptr;
  QMenu* NoSourceMenu = nullptr;
  QAction *mnWholeProject = nullptr, *mnTopicOnly = nullptr;

 private:
  void FillParamList();
  std::string ScriptName() const;
  void Finish(const std::string& result);
  TInsertScriptRequest request_;
  std::vector<TScriptParamRow> rows_;
  std::string file_, hint_, body_, result_;
  bool templateMode_ = false;
};

// The dialog as the script library's entry routines show it; installed by
// the composition root.
class TDialogInsertScript : public TInsertScriptDialogs {
 public:
  std::string InsertScriptDialog(const TInsertScriptRequest& request) override;
  // Headless tests act on the dialog instead of the author; the dialog is
  // then read as it closed (cancelled when it is still open).
  std::function<void(TDlgScriptR&)> Autofill;
};
