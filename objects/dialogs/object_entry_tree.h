#pragma once
// The outline of entries that the list and menu designers share: a top node
// named after the file, entries found again by their caption (unique within
// the file), added, changed and removed from the caption and link boxes.
#include <functional>
#include <string>
#include <vector>

#include "objects/lists/object_files.h"

class QBoxLayout;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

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

 private:
  bool CaptionTaken(const std::string& caption, const QTreeWidgetItem* except) const;
  QTreeWidget* tree_;
  QLineEdit* caption_;
  QLineEdit* link_;
  std::function<void(const std::string&)> inform_;
};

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
  QLineEdit* Link;
  QPushButton* Add;
  QPushButton* Modify;
  QPushButton* Remove;
};
TEntryControls AddEntryControls(QWidget* parent, QFormLayout* form, const std::string& captionLabel);
// "Valider" ("Ok", returned) and "Annuler" (which rejects the dialog) at the
// foot of the layout.
QPushButton* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout);
