#pragma once
// TBmpDlg ("Gestionnaire d'images"): the strip of the project's pictures, to
// add, delete, find, describe, key-word and number them, make a small copy of
// one, and choose how the picture object is placed. The picture-object
// builder presets and reads its components by name; ChooseProjectImage shows
// its first tab only, to pick a picture.
#include <QAbstractListModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QStackedWidget;
class QToolButton;

// Stand-in: the image-map editor is not built yet; the default does nothing.
void EditImageMap(const std::string& path);
// Stand-in: the numbered-bullet editor is not built yet; the default answers
// false (nothing numbered).
bool EditNumberedBullets(const std::string& path);

// The pictures of a strip, one row each, with their cell pictures from the
// program's cache (asked for on worker threads as rows are painted).
class TImageStripModel : public QAbstractListModel {
 public:
  explicit TImageStripModel(QObject* parent);
  ~TImageStripModel() override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  void SetImages(const std::vector<std::string>& images);
  const std::vector<std::string>& Images() const { return images_; }
  // The row whose label is bold and red.
  void SetSelectedRow(int row);
  int SelectedRow() const { return selected_; }

 private:
  void Ready(const std::string& path);
  std::vector<std::string> images_;
  std::map<std::string, int> rows_;
  int selected_ = -1;
  int token_ = 0;
};

// Draws a cell: the frame picture, the cell picture in (10,10)-(124,113), the
// label at the bottom.
class TImageCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TBmpDlg : public QDialog {
 public:
  explicit TBmpDlg(QWidget* owner);
  ~TBmpDlg() override;

  // ---- components read and preset by the picture-object builder
  QComboBox* nombitmap = nullptr;  // hidden: full paths, in strip order
  QLabel* choix = nullptr;         // hidden: the current path
  QLabel* BmpSelected = nullptr;   // hidden: the current key (upper-cased file name)
  QListView* BmpGrid1 = nullptr;
  QComboBox* shortbmp = nullptr;
  QLabel* num = nullptr;
  QRadioButton* align_carac = nullptr;
  QRadioButton* align_gauche = nullptr;
  QRadioButton* align_droite = nullptr;
  QLineEdit* ISMAP = nullptr;
  QComboBox* ALIGN = nullptr;
  QComboBox* css = nullptr;
  QCheckBox* BMP256 = nullptr;
  QRadioButton* rbnocopy = nullptr;
  QRadioButton* rbcopy = nullptr;
  QRadioButton* rbcopyright = nullptr;
  QComboBox* FxBmp = nullptr;
  QCheckBox* ckMap = nullptr;
  QLineEdit* macro = nullptr;
  QSpinBox* S_Lig = nullptr;
  QSpinBox* S_Col = nullptr;
  QLineEdit* ALT = nullptr;
  QPlainTextEdit* description = nullptr;
  QLabel* firstCourt = nullptr;
  QLabel* FirstLong = nullptr;
  QLineEdit* keys = nullptr;
  QComboBox* allkey = nullptr;
  QLineEdit* filtres = nullptr;
  QToolButton* btFiltre = nullptr;
  QTabBar* Onglets = nullptr;
  QStackedWidget* Pages = nullptr;
  QPushButton* btInserer = nullptr;
  QPushButton* btMiniature = nullptr;
  QPushButton* btLegender = nullptr;
  QPushButton* btAnnuler = nullptr;
  QPushButton* btAjouter = nullptr;
  QPushButton* btVignette = nullptr;
  QPushButton* btTous = nullptr;
  QPushButton* btNumeroter = nullptr;
  QPushButton* btAjouterMot = nullptr;
  QPushButton* btPlusieurs = nullptr;
  QPushButton* btTraduire = nullptr;
  QPushButton* btZones = nullptr;
  QPushButton* btMacro = nullptr;

  // ---- behaviour
  void ListImages(const std::string& expression = std::string());
  const std::vector<std::string>& Images() const;
  int IndexOfImageName(const std::string& path) const;
  // Appends a path to the list (unsorted) and refreshes the strip.
  void AppendImage(const std::string& path);
  // The strip's current column (the current image's index); -1 for none.
  int Col() const;
  void SetCol(int column);
  void BmpGrid1Click();
  // A double-click at a strip position: past the last image nothing happens.
  void GridDoubleClickAt(const QPoint& position);
  std::string CurrentPath() const;
  void StoreImageKeywords();
  void ShowImageKeywords();
  void SetKeywordsOfImages(const std::vector<std::string>& names, const std::string& text);
  // "Ajouter ": the picked file copied into the project's images folder.
  void AjouterClick();
  void AddPicture(const std::string& picked);
  // Delete on the strip: the current file to the trash, asked until a Yes.
  void DeleteCurrent();
  void VignetteClick();
  void TousClick();
  void AjouterMotClick();
  void PlusieursClick();
  void FilterToggled(bool down);
  void FilterEdited();
  void NumeroterClick();
  void TraduireClick();
  void ShortbmpEdited();
  // Keeps the first tab only and hides "Miniature", "Vignette", "Légender".
  void PickMode();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillListControls();
  void StoreTexts();
  void FillTexts();
  void AddToKeywordList(const std::string& keyword);
  void DisplayOptions();
  TImageStripModel* model_ = nullptr;
  std::string previousKey_;
  bool deleteConfirmed_ = false;
  bool searching_ = false;
};

// The picture picker of the forms: the manager reduced to its first tab, on
// the given name; the chosen file name, empty when cancelled.
std::string ChooseProjectImage(const std::string& name);
