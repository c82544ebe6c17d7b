#pragma once
// The small picture dialogs around the image manager: the full-size preview,
// the grid of every listed picture, the check list of several pictures, the
// import of one picture file into an images folder; and the folder the
// picture pickers start in.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TBmpDlg;
class TImageStripModel;
class TStringList;

// The folder the last picture was taken from, whole (the pickers start there).
const std::string& LastImageFolder();
void SetLastImageFolder(const std::string& folder);

// Copies a picture into a folder. A picture of that name already there is
// replaced only when the author says so ("<name> existe déjà. Voulez-vous
// l'écraser ?"); refused, the copy already there stays and is the answer.
// The copy keeps the file's date. The target path; raises the copy
// routine's exception when the copy fails.
std::string CopyPictureAsking(const std::string& source, const std::string& folder);

// TFApercuImage: one picture at full size in a borderless window that any key
// or click closes.
class TFApercuImage : public QDialog {
 public:
  TFApercuImage(QWidget* owner, const std::string& file, const std::string& title);
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Titre = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
// The preview of a picture name or path; nothing when no file answers it.
void ShowImagePreview(const std::string& name);
// The client size of the preview for a picture on a screen: the picture plus
// its margins (24 across, 50 down), at least 320 and at most the screen less 20.
void ImagePreviewClientSize(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight, int& width,
                            int& height);

// TFallBmp: every picture of the manager's list in a grid of cells.
class TFallBmp : public QDialog {
 public:
  TFallBmp(QWidget* owner, const std::vector<std::string>& images);
  QListView* Grid = nullptr;
  int Chosen = -1;
  // The picture index under a grid position; -1 past the last picture.
  int IndexAt(const QPoint& position) const;
  void ChooseAt(const QPoint& position);

 private:
  TImageStripModel* model_ = nullptr;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
// The index of the double-clicked picture of the manager's list; -1 when
// cancelled.
int PickFromAllImages(TBmpDlg* manager);

// TImgMulti ("Sélection d'images").
class TImgMulti : public QDialog {
 public:
  TImgMulti(QWidget* owner, const std::vector<std::string>& paths);
  QListWidget* Liste = nullptr;
  QLineEdit* Filtre = nullptr;
  QPushButton* Selectionner = nullptr;
  QPushButton* Deselectionner = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;
  QLabel* Apercu = nullptr;
  void SelectionnerClick();
  void DeselectionnerClick();
  void ShowPreview(int row);
  // The file names of the checked entries, in list order.
  std::vector<std::string> Checked() const;

 private:
  std::vector<std::string> paths_;
};
// Fills `chosen` with the file names of the checked pictures; true when one
// at least was chosen. Cancelled: `chosen` emptied and false; without a list,
// false at once.
bool ChooseSeveralImages(const std::vector<std::string>& paths, std::vector<std::string>* chosen);

// TDlgLienBmp: a picture file taken into the program's or the project's
// images folder.
class TDlgLienBmp : public QDialog {
 public:
  TDlgLienBmp(QWidget* owner, const std::string& file);
  QLabel* Image1 = nullptr;
  QRadioButton* RbSysteme = nullptr;
  QRadioButton* RbProjet = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // The folder the chosen button names, ending with '/'.
  std::string TargetFolder() const;
};
// The file name of the copied picture; empty when cancelled.
std::string LinkImageFile(QWidget* owner);
