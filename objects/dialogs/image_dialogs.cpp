/*
 * Holds the small picture dialogs and the helpers they share. One folder string for the whole run
 * records where the pickers start; LinkImageFile sets it from each pick and then copies through
 * CopyPictureAsking, which asks before it replaces a file. TFApercuImage is shown by
 * ShowImagePreview, which TFallBmp also calls on a right-click release. TFallBmp and TImgMulti
 * report their choice through Chosen and Checked once exec returns Accepted. The chooser functions
 * run each dialog modally and turn a cancel into -1, false or an empty string.
 */
#include "objects/dialogs/image_dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "objects/dialogs/image_manager.h"
#include "project/object/vr_project.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/image_routines.h"
#include "services/windows/message_box.h"
#include "topic/pictures/image_strip.h"

namespace {
// Q and A convert between the program's std::string texts and QString through the ANSI routines.
QString Q(const std::string& text) { return AnsiToQString(text); }
// The dialog's own texts, written in this file.
QString Q(const char* text) { return QString::fromUtf8(text); }
std::string A(const QString& text) { return QStringToAnsi(text); }
// Keeps only what follows the last separator; a path ending in a separator gives an empty name.
std::string FileNameOf(const std::string& path) { return A(QFileInfo(Q(path)).fileName()); }
// The static is made on first use and shared by every caller until the program ends.
std::string& LastFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

const std::string& LastImageFolder() { return LastFolder(); }
void SetLastImageFolder(const std::string& folder) { LastFolder() = folder; }

std::string CopyPictureAsking(const std::string& source, const std::string& folder) {
  // The target keeps the source's file name, inside `folder`.
  const std::string target = IncludeBackslash(folder) + FileNameOf(source);
  const QFileInfo from(Q(source)), to(Q(target));
  // A source that already is the target is neither asked about nor copied; a missing file has an
  // empty canonical path, so the target must exist for this test to mean anything.
  if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return target;
  // Another picture of that name is already there: it is not replaced
  // without the author's word, and kept as it is otherwise.
  if (to.exists() && ShowMessageDlg(FileNameOf(target) + " " + MsgExistsOverwrite(), mtConfirmation, mbYesNo) != mrYes)
    return target;
  // The copy routine passes over a missing source in silence; here it is a
  // picture the author chose, gone since, and the author is told.
  if (!FileExists(source)) throw EFOpenError(FileOpenErrorText(source));
  // Reached only when no target exists yet or the author agreed to replace it.
  CopyFileKeepDate(source, target);
  return target;
}

// ---------------------------------------------------------------- preview

void ImagePreviewClientSize(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight, int& width,
                            int& height) {
  // A 800×600 picture on a 1920×1080 area gives height min(650, 1060) = 650 and width min(824,
  // 1900) = 824; a 100×100 picture gets the 320 floor both ways, and that floor wins even over a
  // screen smaller than 340.
  height = std::max(320, std::min(pictureHeight + 50, screenHeight - 20));
  width = std::max(320, std::min(pictureWidth + 24, screenWidth - 20));
}

TFApercuImage::TFApercuImage(QWidget* owner, const std::string& file, const std::string& title) : QDialog(owner) {
  setObjectName("FApercuImage");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The design colour 64, 64, 64 darkened by 18 a channel.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(46, 46, 46));
  setPalette(palette);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setAlignment(Qt::AlignCenter);
  ScrollBox1->setPalette(palette);
  // The label has no parent until setWidget hands it to the scroll area.
  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  const QImage picture = ImageRoutinesLinks().LoadPicture(file);
  Image1->setPixmap(QPixmap::fromImage(picture));
  // Sizing the label to the picture makes the area scroll it at full size.
  Image1->resize(picture.size());
  ScrollBox1->setWidget(Image1);
  Titre = new QLabel(Q(title), this);
  Titre->setObjectName("Titre");
  Titre->setAlignment(Qt::AlignCenter);
  Titre->setStyleSheet("color: white");
  layout->addWidget(ScrollBox1, 1);
  layout->addWidget(Titre);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen a 1024×768 area is assumed.
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  int width = 0, height = 0;
  ImagePreviewClientSize(picture.width(), picture.height(), area.width(), area.height(), width, height);
  // The whole screen's width from its left edge, centred up and down.
  (void)width;
  // With an area at top 0 and 1040 high and a height of 650, the window starts at 195.
  setGeometry(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
  // A release over the picture or the scroll viewport also closes the window; eventFilter accepts
  // and consumes it.
  Image1->installEventFilter(this);
  ScrollBox1->viewport()->installEventFilter(this);
}

// Any key, Esc included, ends the preview as accepted.
void TFApercuImage::keyPressEvent(QKeyEvent*) { accept(); }
void TFApercuImage::mouseReleaseEvent(QMouseEvent*) { accept(); }
bool TFApercuImage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowImagePreview(const std::string& name) {
  const std::string file = FindImageFile(name);
  // Nothing is shown when the name finds no file or finds a folder.
  if (file.empty() || !QFileInfo(Q(file)).isFile()) return;
  // The title is the file name of the name given, not of the path found.
  TFApercuImage preview(nullptr, file, FileNameOf(name));
  preview.exec();
}

// ---------------------------------------------------------------- all pictures

TFallBmp::TFallBmp(QWidget* owner, const std::vector<std::string>& images) : QDialog(owner) {
  setObjectName("FallBmp");
  setWindowTitle(Q("Images du projet - double clic pour choisir - clic droit pour agrandir"));
  auto* layout = new QVBoxLayout(this);
  Grid = new QListView(this);
  Grid->setObjectName("Grid");
  Grid->setViewMode(QListView::IconMode);
  Grid->setFlow(QListView::LeftToRight);
  Grid->setWrapping(true);
  Grid->setResizeMode(QListView::Adjust);
  Grid->setUniformItemSizes(true);
  Grid->setMovement(QListView::Static);
  Grid->setGridSize(QSize(kImageCellSide, kImageCellSide));
  model_ = new TImageStripModel(this);
  model_->SetImages(images);
  Grid->setModel(model_);
  Grid->setItemDelegate(new TImageCellDelegate(Grid));
  Grid->viewport()->installEventFilter(this);
  layout->addWidget(Grid);
  // The window fits six cells across and three rows, plus 40 pixels each way.
  resize(6 * kImageCellSide + 40, 3 * kImageCellSide + 40);
}

int TFallBmp::IndexAt(const QPoint& position) const {
  const QModelIndex index = Grid->indexAt(position);
  // The model row is taken as the picture's index in the list passed in.
  return index.isValid() ? index.row() : -1;
}

void TFallBmp::ChooseAt(const QPoint& position) {
  const int index = IndexAt(position);
  // An empty cell after the last picture chooses nothing.
  if (index < 0) return;
  Chosen = index;
  accept();
}

bool TFallBmp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid->viewport()) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      // A double-click chooses the cell under the pointer, and the event is consumed so the view
      // does not act on it.
      ChooseAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    // A right-button release previews the picture; it is consumed even over an empty cell.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      const int index = IndexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // The modal preview opens over the grid, which stays open for another choice.
      if (index >= 0) ShowImagePreview(model_->Images()[static_cast<std::size_t>(index)]);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int PickFromAllImages(TBmpDlg* manager) {
  // With no manager nothing is shown.
  if (manager == nullptr) return -1;
  TFallBmp dialog(manager, manager->Images());
  if (dialog.exec() != QDialog::Accepted) return -1;
  // The index counts into manager->Images(), the list the grid was given.
  return dialog.Chosen;
}

// ---------------------------------------------------------------- several pictures

TImgMulti::TImgMulti(QWidget* owner, const std::vector<std::string>& paths) : QDialog(owner), paths_(paths) {
  setObjectName("ImgMulti");
  setWindowTitle(Q("Sélection d'images"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Liste = new QListWidget(this);
  Liste->setObjectName("Liste");
  for (const std::string& path : paths_) {
    // Entries show lowercased file names and the filter is matched against them, while Checked
    // returns the names from paths_ in their own case.
    auto* item = new QListWidgetItem(Q(FileNameOf(path)).toLower(), Liste);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  left->addWidget(Liste, 1);
  left->addWidget(new QLabel(Q("Filtre (? et * autorisé )"), this));
  Filtre = new QLineEdit(Q("*.*"), this);
  Filtre->setObjectName("Filtre");
  left->addWidget(Filtre);
  auto* row = new QHBoxLayout;
  Selectionner = new QPushButton(Q("Sélectionner"), this);
  Selectionner->setObjectName("Selectionner");
  Deselectionner = new QPushButton(Q("Déselectionner"), this);
  Deselectionner->setObjectName("Deselectionner");
  row->addWidget(Selectionner);
  row->addWidget(Deselectionner);
  left->addLayout(row);
  layout->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  Apercu = new QLabel(this);
  Apercu->setObjectName("Apercu");
  Apercu->setFixedSize(136, 124);
  right->addWidget(Apercu);
  right->addStretch();
  Valider = new QPushButton(Q("Valider le choix"), this);
  Valider->setObjectName("Valider");
  Annuler = new QPushButton(Q("Annuler"), this);
  Annuler->setObjectName("Annuler");
  right->addWidget(Valider);
  right->addWidget(Annuler);
  layout->addLayout(right);
  // With no auto-default button, Enter in the filter field presses no button and does not close
  // the dialog.
  for (QPushButton* b : {Selectionner, Deselectionner, Valider, Annuler}) b->setAutoDefault(false);
  connect(Selectionner, &QPushButton::clicked, this, [this] { SelectionnerClick(); });
  connect(Deselectionner, &QPushButton::clicked, this, [this] { DeselectionnerClick(); });
  connect(Valider, &QPushButton::clicked, this, &QDialog::accept);
  connect(Annuler, &QPushButton::clicked, this, &QDialog::reject);
  connect(Liste, &QListWidget::currentRowChanged, this, [this](int row) { ShowPreview(row); });
  CenterControlOnMouse(this);
}

void TImgMulti::SelectionnerClick() {
  const std::string pattern = A(Filtre->text());
  for (int i = 0; i < Liste->count(); ++i)
    Liste->item(i)->setCheckState(MatchesWildcard(pattern, A(Liste->item(i)->text())) ? Qt::Checked : Qt::Unchecked);
}

void TImgMulti::DeselectionnerClick() {
  const std::string pattern = A(Filtre->text());
  for (int i = 0; i < Liste->count(); ++i)
    if (MatchesWildcard(pattern, A(Liste->item(i)->text()))) Liste->item(i)->setCheckState(Qt::Unchecked);
}

void TImgMulti::ShowPreview(int row) {
  // Row -1 comes when the list has no current entry; such rows show nothing.
  if (row < 0 || row >= static_cast<int>(paths_.size())) return;
  QImage picture = ImageRoutinesLinks().LoadPicture(paths_[static_cast<std::size_t>(row)]);
  if (picture.isNull()) {
    Apercu->clear();
    return;
  }
  MakeThumbnailFrame(picture);
  // The frame's outer background takes the dialog's colour.
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  // Pixel (1,1) is taken as the frame's outer colour, and every pixel of exactly that colour takes
  // the window colour.
  const QRgb outer = picture.pixel(1, 1);
  const QRgb back = palette().color(QPalette::Window).rgb();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == outer) picture.setPixel(x, y, back);
  Apercu->setPixmap(QPixmap::fromImage(picture));
}

std::vector<std::string> TImgMulti::Checked() const {
  std::vector<std::string> names;
  for (int i = 0; i < Liste->count(); ++i)
    if (Liste->item(i)->checkState() == Qt::Checked) names.push_back(FileNameOf(paths_[static_cast<std::size_t>(i)]));
  return names;
}

bool ChooseSeveralImages(const std::vector<std::string>& paths, std::vector<std::string>* chosen) {
  // Without a list there is nothing to clear, so false comes at once; otherwise `chosen` is
  // emptied first, so a cancel leaves it empty.
  if (chosen == nullptr) return false;
  chosen->clear();
  TImgMulti dialog(nullptr, paths);
  if (dialog.exec() != QDialog::Accepted) return false;
  *chosen = dialog.Checked();
  // Accepting with nothing checked still gives false.
  return !chosen->empty();
}

// ---------------------------------------------------------------- linking a file

TDlgLienBmp::TDlgLienBmp(QWidget* owner, const std::string& file) : QDialog(owner) {
  setObjectName("DlgLienBmp");
  setWindowTitle(Q(file));
  auto* layout = new QVBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap::fromImage(ImageRoutinesLinks().LoadPicture(file)));
  layout->addWidget(Image1, 1);
  RbSysteme = new QRadioButton(Q("Recopier le fichier dans le répertoire Images d'Varnel "), this);
  RbSysteme->setObjectName("RbSysteme");
  RbProjet = new QRadioButton(Q("Recopier le fichier dans le répertoire Images du projet"), this);
  RbProjet->setObjectName("RbProjet");
  // The project's folder is the default target.
  RbProjet->setChecked(true);
  layout->addWidget(RbSysteme);
  layout->addWidget(RbProjet);
  auto* row = new QHBoxLayout;
  OKBtn = new QPushButton(Q("OK"), this);
  OKBtn->setObjectName("OKBtn");
  CancelBtn = new QPushButton(Q("Annuler"), this);
  CancelBtn->setObjectName("CancelBtn");
  row->addStretch();
  row->addWidget(OKBtn);
  row->addWidget(CancelBtn);
  layout->addLayout(row);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TDlgLienBmp::TargetFolder() const {
  if (RbSysteme->isChecked()) return WorkFolder() + "IMAGES.VRN/";
  TkaskVrProject* project = VrProject();
  // With no project open, only "IMAGES.VRN/" is left.
  return (project != nullptr ? project->ProjectFolder : std::string()) + "IMAGES.VRN/";
}

std::string LinkImageFile(QWidget* owner) {
  std::string picked;
  // A cancelled pick leaves the remembered folder unchanged.
  if (!PickImageFile(LastImageFolder(), "*.bmp", picked)) return {};
  const std::size_t slash = picked.find_last_of('/');
  // "/x/pics/a.bmp" keeps "/x/pics/", with its slash; a path without a slash gives an empty
  // folder.
  SetLastImageFolder(slash == std::string::npos ? std::string() : picked.substr(0, slash + 1));
  TDlgLienBmp dialog(owner, picked);
  if (dialog.exec() != QDialog::Accepted) return {};
  const std::string folder = dialog.TargetFolder();
  // A failure here is passed over, and the copy below then fails and shows its own message.
  try {
    ForceFolder(folder);
  } catch (const Exception&) {
    // A folder that cannot be made shows in the copy's own error.
  }
  try {
    // Even when the author refuses to replace a file, the name of the copy already there is
    // returned.
    return FileNameOf(CopyPictureAsking(picked, folder));
  } catch (const Exception& error) {
    ShowMessageDlg(error.Message(), mtError, mbOK);
    return {};
  }
}
