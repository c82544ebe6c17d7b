#pragma once
// TMenuDesign (captioned "Editeur de liste" like the list designer): edits a
// menu file, its entries and its look; EditMenuObject is how the rest of the
// program reaches it.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "objects/lists/menu_file.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class TObjectEntryTree;

class TMenuDesign : public QDialog {
 public:
  explicit TMenuDesign(QWidget* parent = nullptr);
  ~TMenuDesign() override;

  std::function<void(const std::string&)> Inform;
  // The topic picker: the chosen title, '' when cancelled (by default the
  // topic chooser over the open project's outline).
  std::function<std::string()> PickTopic;
  // "choisir...": a font family, '' when cancelled.
  std::function<std::string()> ChooseFontFamily;

  // Shows the file in the file box and reads it when it is a menu file; a
  // missing file gives a new menu. False when the file is refused (not XML,
  // another root, a depth that is not a number): the message is shown.
  bool OpenMenu(const std::string& path);
  // Writes the look and the entries to the file of the file box.
  void WriteMenu();
  void ReadMenu();
  std::string MenuFile() const;
  // The colours of the colour buttons.
  TColor Colours[4] = {0xFFFFFF, 0xFF8080, 0x82B0BF, 0};

 private:
  void UpdateStyle();
  TxdataDocument document_;
  std::unique_ptr<TObjectEntryTree> entries_;
  QLineEdit* file_;
  QCheckBox* vertical_;
  QRadioButton* office_;
  QRadioButton* classic_;
  QRadioButton* tree_style_;
  QLineEdit* font_;
  QSpinBox* size_;
  QComboBox* unit_;
  QSpinBox* depth_;
  QSpinBox* border_;
  QComboBox* borderUnit_;
  QWidget* borderGroup_;
  QTreeWidget* tree_;
  QLineEdit* caption_;
  QLineEdit* link_;
  QPushButton* ok_;
};

// The menu designer on the menu file a reference names (or a new one); the
// REF code of the saved menu, '' when cancelled.
std::string EditMenuObject(const std::string& reference);
// The file name of the last menu saved by the designer.
std::string& LastMenuName();
