#pragma once
// TDlgTab ("Création d'un tableau"): the form of a table of a topic. One grid
// whose items carry each cell's text, own colour and class; the table-wide
// options on the page "Html"; the import of a delimited file on the page
// "Base de données"; the table as the topic draws it on the page "Apercu".
// The grid's model and the markup live beside the decoders
// (objects/codes/table_markup.h); the form shows and edits it.
#include <QDialog>
#include <functional>
#include <string>

#include "objects/codes/table_markup.h"
#include "platform/vcl/classes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

class TDlgTab : public QDialog {
 public:
  // Item roles of the grid beside the text.
  static constexpr int ColorRole = Qt::UserRole;
  static constexpr int ClassRole = Qt::UserRole + 1;

  explicit TDlgTab(QWidget* owner);
  ~TDlgTab() override;

  void Load(const TTableGrid& grid);
  TTableGrid Grid() const;
  // The markup of the table, or a French message in `error`.
  std::string Markup(std::string& error) const;

  // The editing commands, as their buttons run them.
  void InsertRow();
  void InsertColumn();
  void DeleteRow();
  void DeleteColumn();
  void StyleCell();
  void CopyStyle(TTableGrid::TCopyScope scope);
  void CopyColor(bool alongRow);
  void SameWidth();
  void EditCell();
  void Import();
  void ShowPreview();

  // Components, by their names in the language file.
  QTabWidget* Pages = nullptr;  // "Tableau", "Html", "Base de données", "Apercu"
  QTableWidget* Table = nullptr;
  QSpinBox* Col = nullptr;
  QSpinBox* Lig = nullptr;
  QSpinBox* Largeur = nullptr;
  QSpinBox* NumCol = nullptr;
  QPushButton* MemeLargeur = nullptr;
  QGroupBox* Cellule = nullptr;
  QComboBox* CellClasse = nullptr;
  QCheckBox* CouleurPage = nullptr;
  QPushButton* CouleurCellule = nullptr;  // "Autre..."
  QPushButton* EditerContenu = nullptr;
  QPushButton* InsLigne = nullptr;
  QPushButton* InsColonne = nullptr;
  QPushButton* EffLigne = nullptr;
  QPushButton* EffColonne = nullptr;
  QPushButton* Style = nullptr;
  QPushButton* Grille = nullptr;
  QPushButton* Ligne = nullptr;
  QPushButton* Colonne = nullptr;
  QPushButton* CopieCouleurLigne = nullptr;    // "copie couleur "
  QPushButton* CopieCouleurColonne = nullptr;  // "copier couleur"
  QLineEdit* Titre = nullptr;
  QLineEdit* Resume = nullptr;
  QCheckBox* Bordure = nullptr;
  QCheckBox* Entete = nullptr;
  QCheckBox* Pourcentage = nullptr;
  QSpinBox* Pourcent = nullptr;
  QComboBox* AlignH = nullptr;
  QComboBox* AlignV = nullptr;
  QCheckBox* CouleurHtml = nullptr;  // "Couleur de la page HTML"
  QPushButton* ChoixCouleur = nullptr;
  QComboBox* TabClasse = nullptr;
  QPushButton* EditerCss = nullptr;
  QLineEdit* Fichier = nullptr;
  QPushButton* Parcourir = nullptr;
  QComboBox* Separateur = nullptr;
  QPushButton* Importer = nullptr;
  QScrollArea* Apercu = nullptr;
  QLabel* ApercuImage = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Annuler = nullptr;

  // What the commands open; tests replace them.
  std::function<bool(TColor&)> chooseColour;
  std::function<int(const std::string&)> confirm;       // mrYes or mrNo
  std::function<void(const std::string&)> showMessage;  // a French message
  std::function<std::string(const std::string&)> styleText;  // the special text dispatcher
  std::function<bool(std::string&)> editText;           // the markup source editor
  std::function<void()> editCss;

  // The personal colours of the colour dialog, written back after OK.
  TStringList CustomColours;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void accept() override;

 private:
  void ShowGrid(const TTableGrid& grid, int row, int column);
  void SetColumnCount(int count);
  void SetRowCount(int count);
  void CellSelected(int row, int column);
  void RefreshHeaders();
  void FillClasses();
  void SetTableColour(TColor color);
  QTableWidgetItem* CurrentItem();

  TColor tableColour_ = 0xFFFFFF;
  bool syncing_ = false;
  bool pushedHelp_ = false;
};

// The dialog on the markup of a table; `result` receives the new markup on OK
// and is left as given on cancel.
void EditTableObject(QWidget* owner, const std::string& markup, std::string& result);
// The dialog on a new table of 2 columns and 2 rows; `result` is filled on OK only.
void NewTableObject(QWidget* owner, std::string& result);
