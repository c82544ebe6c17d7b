#pragma once
// TListDesign ("Editeur de liste"): edits the list files of the project's
// "SCRIPT" folder, their settings and their entries; EditListObject and
// SaveLinesAsList are how the rest of the program reaches it.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "objects/lists/list_file.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TObjectEntryTree;
enum class TDropPlace;

class TListDesign : public QDialog {
 public:
  // `scriptFolder` holds the lists (ends with '/'). `inform` shows a message
  // (by default the message box), `ask` a yes/no question.
  explicit TListDesign(const std::string& scriptFolder, QWidget* parent = nullptr);
  ~TListDesign() override;

  std::function<void(const std::string&)> Inform;
  std::function<bool(const std::string&)> Ask;
  // The topic picker: the chosen title, '' when cancelled (by default the
  // topic chooser over the open project's outline).
  std::function<std::string()> PickTopic;
  // Where an entry dropped onto another goes (by default the drop menu).
  std::function<std::optional<TDropPlace>()> ChooseDropPlace;
  // The style editor on a rule (by default the project's rule editor).
  std::function<void(const std::string&)> EditRule;
  // The markup source editor on the caption: true and the edited text on
  // "Ok" (by default the program's markup source editor).
  std::function<bool(const std::string& text, std::string& result)> EditMarkup;
  // The caption translated between two languages (two-letter codes); ''
  // when there is no translation (by default the translation client).
  std::function<std::string(const std::string& from, const std::string& to, const std::string& text)> Translate;
  // The two-letter codes of the project's first language and of the active
  // one, '' while the first is active (the open project's when the designer
  // is made). In another language the caption can be translated and
  // "Valider" saves under that language's name.
  void SetLanguages(const std::string& first, const std::string& active);

  // Opens the list of that name (".lst" taken off), saving the open one
  // first; a missing file gives a new list. False when the file is refused
  // (not XML: the message is shown; another root).
  bool OpenList(const std::string& name);
  // "Créer liste": the typed name is added to the list box and opened.
  void CreateList();
  // Writes the settings and the entries to the open list's file.
  void WriteList();
  // The pending-edit questions of "Valider", then WriteList; false when no
  // list is open.
  bool Confirm();
  const std::string& ListFile() const { return file_; }
  // The file "Valider" writes: the list file, with "." and the active
  // language's code before its extension in another language than the first.
  std::string SavedFile() const;

  void ReadList();
  // The outline of entries (drag and drop, moves).
  TObjectEntryTree& Entries() { return *entries_; }

 private:
  // The link box's topic button: "@" + the chosen topic's record, applied
  // to the selected entry.
  void LinkToTopic();
  void ShowLinkTitle();
  void NameEdited();
  void UpdateStart();
  void UpdateTranslate();
  void Store(const std::string& path);
  std::string folder_;
  std::string file_;
  TxdataDocument document_;
  std::unique_ptr<TObjectEntryTree> entries_;
  QComboBox* names_;
  QPushButton* create_;
  QTabWidget* pages_;
  QRadioButton* unordered_;
  QRadioButton* ordered_;
  QSpinBox* start_;
  QCheckBox* div_;
  QLineEdit* cssDiv_;
  QLineEdit* idDiv_;
  QLineEdit* cssList_;
  QLineEdit* idList_;
  QTreeWidget* tree_;
  QLineEdit* caption_;
  QLineEdit* link_;
  QLabel* linkTitle_;
  QPushButton* translate_;
  std::string firstLanguage_;
  std::string activeLanguage_;
  QPushButton* ok_;
  int captionEdits_ = 0;
  bool linkEdited_ = false;
};

// The list designer on the list file at `path` (or none); the REF code of
// the saved list, '' when cancelled.
std::string EditListObject(const std::string& path);
// A new list file made of the lines; without a name the author is asked
// ("Nom de votre liste", "liste" proposed). Returns its REF code.
std::string SaveLinesAsList(const std::string& name, const std::string& cssClass, const std::string& type,
                            const std::string& lines);
// The file name of the last list saved by the designer.
std::string& LastListName();
