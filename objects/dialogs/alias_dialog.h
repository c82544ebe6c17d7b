#pragma once
// Tfalias ("Gestion des Alias"): the manager of the project's object aliases,
// lines "name|code". It creates, renames, edits and deletes aliases, edits an
// alias's object through that object's own form, shows a picture of the
// object and returns the alias chosen for insertion.
#include <QDialog>
#include <QListWidget>
#include <functional>
#include <string>

#include "platform/vcl/classes.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The strip of alias names: one row of names, one chosen. A list view, not a
// tab bar: a tab bar measures every tab again for each tab added, which made
// opening a long list take time in the square of its length.
class TAliasStrip : public QListWidget {
 public:
  explicit TAliasStrip(QWidget* parent);
  void SetNames(const QStringList& names);
  int currentIndex() const { return currentRow(); }
  void setCurrentIndex(int index) { setCurrentRow(index); }
  QString tabText(int index) const;
  void setTabText(int index, const QString& text);
  void addTab(const QString& text) { addItem(text); }
  void removeTab(int index) { delete takeItem(index); }
};

class Tfalias : public QDialog {
 public:
  // Edits `aliases` in place; `inUse` is the alias to select first.
  Tfalias(QWidget* owner, TStringList& aliases, const std::string& inUse);
  ~Tfalias() override;

  // Stores the alias on show into its line when its name and code are not
  // empty and the name is acceptable; false (the line unchanged, the author
  // told) otherwise.
  bool StoreShown();
  void CreateAlias();
  void DeleteAlias();
  void EditObject();
  void NewObject();
  // Draws the object code into "Aperçu"; "Modèle non disponible" when it
  // cannot be drawn.
  void UpdatePreview();
  int Shown() const { return shown_; }
  void done(int result) override;

  QLineEdit* Alias_Nom = nullptr;
  QLineEdit* Objet = nullptr;
  QPushButton* NouvelObjet = nullptr;
  QPushButton* ModifierObjet = nullptr;
  TAliasStrip* Onglets = nullptr;
  QPushButton* CreerAlias = nullptr;
  QPushButton* SupprimerAlias = nullptr;
  QLabel* Apercu = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Quitter = nullptr;
  QPushButton* Aide = nullptr;

  // What the buttons open; tests may replace them. `editObject` takes the
  // object kind (as the object dispatcher numbers them; 0 none known) and the
  // code, and answers the new code or ''.
  std::function<std::string()> chooseObject;
  std::function<std::string(int kind, const std::string& code)> editObject;
  std::function<bool(const std::string& question)> confirm;
  std::function<void(const std::string& message)> warn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show(int index);
  void TabChanged(int index);
  TStringList& aliases_;
  int shown_ = -1;
  bool switching_ = false;
  bool refused_ = false;  // the last store refused the name
  bool pushedHelp_ = false;
};

// The alias in use: set when the manager is opened on a known alias.
const std::string& AliasInUse();
void SetAliasInUse(const std::string& name);

// The main window's alias edit: `args` is the text of the code under the
// cursor. "<<" name ">>" on "&Valider", '' otherwise, and '' at once while
// another manager is open.
std::string RunAliasDialog(QWidget* owner, const std::string& args);
