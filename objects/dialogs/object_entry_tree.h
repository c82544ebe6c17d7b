#pragma once
// The outline of entries that the list and menu designers share: a top node
// named after the file, entries found again by their caption (unique within
// the file), added, changed and removed from the caption and link boxes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "objects/lists/object_files.h"

class QBoxLayout;
class QPoint;
class TDropFilter;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Where a dragged entry goes, as the drop menu offers it.
enum class TDropPlace {
  After,    // "Insérer à la suite": the target's last sibling
  Child,    // "Insérer en tant que sous-rubrique": the target's last child
  Instead,  // "Insérer à la place": the target's place, the target after it
};

class TObjectEntryTree {
 public:
  // The boxes belong to the form; `inform` shows a message to the author.
  TObjectEntryTree(QTreeWidget* tree, QLineEdit* caption, QLineEdit* link,
                   std::function<void(const std::string&)> inform);
  // Empties the outline, names its top node and adds the entries under it.
  void Load(const std::string& name, const std::vector<TObjectEntry>& entries);
  std::vector<TObjectEntry> Entries() const;
  // "Ajouter": a new entry (caption, link, `icon`) as the last child of the
  // selected entry, or at the top level; refused when the caption exists.
  bool Add(const std::string& icon);
  // "Modifier": the selected entry takes the boxes' caption and link.
  bool Modify(const std::string& icon);
  // "Supprimer": removes the selected entry.
  void Remove();
  // Shows the clicked entry's caption and link in the boxes.
  void Show(QTreeWidgetItem* item);
  // Moves an entry with its sub-entries to the place of the target. Refused
  // (false, nothing moved) when either is the top node, when they are the
  // same entry, or when the target lies inside the dragged entry.
  bool Move(QTreeWidgetItem* dragged, QTreeWidgetItem* target, TDropPlace place);
  // Lets the author drag an entry onto another with the left button: the
  // place is asked of `choose` (the drop menu; nothing: the drop is
  // cancelled). Near the top or bottom edge the outline scrolls.
  void EnableDragAndDrop(std::function<std::optional<TDropPlace>()> choose);
  // The drop of the dragged (current) entry onto the entry at `point` of the
  // outline's viewport, as a mouse drop makes it.
  bool DropAt(const QPoint& point);

 private:
  bool CaptionTaken(const std::string& caption, const QTreeWidgetItem* except) const;
  QTreeWidget* tree_;
  QLineEdit* caption_;
  QLineEdit* link_;
  std::function<void(const std::string&)> inform_;
  std::function<std::optional<TDropPlace>()> choose_;
  TDropFilter* filter_ = nullptr;
};

// The drop menu at the mouse pointer: "Insérer à la suite", "Insérer en
// tant que sous-rubrique", "Insérer à la place"; nothing when dismissed.
std::optional<TDropPlace> AskDropPlace(QWidget* parent);

// Reads a list or menu file for a designer: a file that is not XML, or whose
// root is not `rootName`, is told to the author and gives false.
bool LoadDesignedFile(TxdataDocument& document, const std::string& path, const std::string& rootName,
                      const std::function<void(const std::string&)>& inform, TObjectFileLoad& load);

// A designer's push button: named, never the default button.
QPushButton* DesignButton(QWidget* parent, const std::string& text, const char* name);

// The entry boxes and buttons of a designer: the caption box (labelled
// `captionLabel`, named "Caption"), the link box ("Lien", "Link") and
// "Ajouter", "Modifier", "Supprimer" ("Add", "Modify", "Remove") in `form`.
struct TEntryControls {
  QLineEdit* Caption;
  QBoxLayout* CaptionRow;  // the caption box's row, for buttons beside it
  QLineEdit* Link;
  QPushButton* PickTopic;  // beside the link box ("PickTopic"): the topic picker
  QPushButton* Add;
  QPushButton* Modify;
  QPushButton* Remove;
};
TEntryControls AddEntryControls(QWidget* parent, QFormLayout* form, const std::string& captionLabel);
// The titles of the open project's outline (its topics, the project line
// left out), for the topic picker.
std::vector<std::string> OutlineTopicTitles();
// The title of the topic an "@" link names ("@" record [">" bookmark]); ''
// for another link or a record no topic holds.
std::string TopicTitleOfLink(const std::string& link);

// "Valider" ("Ok", returned) and "Annuler" (which rejects the dialog) at the
// foot of the layout.
QPushButton* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout);
