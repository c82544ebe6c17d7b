/*
 * Builds the picture manager dialog: a one-row strip of thumbnail cells over the project's picture
 * files, with tabs that edit the chosen picture's keywords, short and long texts, position and
 * display options, and a pick-only entry point for choosing a picture. TImageStripModel holds the
 * list of paths and the highlighted row, fetches thumbnails through a shared picture cache and
 * repaints a row when its picture arrives; TImageCellDelegate draws each cell. TBmpDlg keeps the
 * chosen path in the hidden label choix and the key of the shown picture (its file name in
 * capitals) in previousKey_. BmpGrid1Click is the step every selection change goes through: it
 * stores the edits of the previous picture under the old key before loading the new one. Lists are
 * rebuilt by ListImages or AppendImage, which reset the model and refill the name combo, and the
 * destructor commits the last edits and saves the image keywords.
 */
#include "objects/dialogs/image_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/macro_editor.h"
#include "editor/net/translation_client.h"
#include "objects/dialogs/image_dialogs.h"
#include "platform/vcl/classes.h"
#include "project/containers/keyword_store.h"
#include "project/object/vr_project.h"
#include "project/store/picture_list.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/file_routines.h"
#include "services/files/system_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/windows/message_box.h"
#include "topic/pictures/image_strip.h"

namespace {
// Q and A convert between the program's ANSI strings and QString; Upper and Lower go through
// QString so case mapping follows Qt's rules rather than byte by byte.
QString Q(const std::string& text) { return AnsiToQString(text); }
// The dialog's own texts, written in this file.
QString Q(const char* text) { return QString::fromUtf8(text); }
std::string A(const QString& text) { return QStringToAnsi(text); }
std::string Upper(const std::string& text) { return A(Q(text).toUpper()); }
std::string Lower(const std::string& text) { return A(Q(text).toLower()); }
std::string FileNameOf(const std::string& path) { return A(QFileInfo(Q(path)).fileName()); }
// Keeps the trailing slash so callers can append a name directly: "a/b/c.bmp" gives "a/b/", and a
// path with no slash gives an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
// An empty path counts as no file without asking the disk.
bool IsFile(const std::string& path) { return !path.empty() && FileExists(path); }
// The path as the disk spells it (names are matched without case).
std::string OnDisk(const std::string& path) { return path.empty() ? path : AnsiPath(FsPath(path)); }

// The language suffix's code: the active language when it is not the first.
std::string SecondLanguage() {
  // A suffix such as "-en" gives "en"; a suffix without a leading dash, or a lone "-" (size 1), is
  // returned unchanged; no project gives an empty string, which hides the translate button.
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return {};
  const std::string suffix = project->GetLanguageSuffix();
  return suffix.size() > 1 && suffix[0] == '-' ? suffix.substr(1) : suffix;
}
std::string FirstLanguageCode() {
  TkaskVrProject* project = VrProject();
  return project == nullptr ? std::string() : project->GetFirstLanguage();
}
// The store of picture keywords, keyed by picture file names in capitals; null without a project,
// and every keyword routine then does nothing.
TkaskVrKeyWord* ImageStore() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ImageKeywords.get() : nullptr;
}
// "IMAGES.VRN/" is appended straight onto ProjectFolder. An empty result (no project or no folder)
// makes AddPicture list a picked file where it lies instead of copying it.
std::string ImagesFolder() {
  TkaskVrProject* project = VrProject();
  return project == nullptr || project->ProjectFolder.empty() ? std::string() : project->ProjectFolder + "IMAGES.VRN/";
}

// Filled into FxBmp in this order, so the combo index is the effect's number; index 0 is the only
// one that goes with a copy permission (see DisplayOptions and the FxBmp handler).
const char* const kEffects[] = {"Normal",       "Mosaique",     "Droite-Gauche", "Gauche-Droite",  "Haut-Bas",
                                "Bas-Haut",     "H. split",     "V. split",      "Serpentin H.",   "Serpentin V.",
                                "Centré Haut-Bas", "Bâtonnets", "Ecoulement Haut-Bas", "Zoom",     "Au hasard"};
// HTML align values offered in the editable ALIGN combo, which starts with nothing chosen so an
// empty value can be kept.
const char* const kAligns[] = {"top", "middle", "bottom", "left", "right", "textop", "absmiddle", "baseline",
                               "absbottom"};
}  // namespace

void EditImageMap(const std::string& path) { (void)path; }
bool EditNumberedBullets(const std::string& path) {
  (void)path;
  return false;
}

// ---------------------------------------------------------------- strip model

TImageStripModel::TImageStripModel(QObject* parent) : QAbstractListModel(parent) {
  // The cache is shared by every strip: the fallback loads a picture from its file when the cache
  // has none. The listener token is kept so the destructor can stop the notifications.
  CellPictureCache().SetFallback([](const std::string& file) { return ImageRoutinesLinks().LoadPicture(file); });
  token_ = CellPictureCache().Listen([this](const std::string& path) { Ready(path); });
}

// Stops the cache from calling Ready on a model that is being destroyed.
TImageStripModel::~TImageStripModel() { CellPictureCache().Unlisten(token_); }

int TImageStripModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(images_.size());
}

// Display gives the cell label, tooltip and UserRole the full path, UserRole+1 whether the row is
// the highlighted one. For the picture, a cache miss asks the cache to load it and returns nothing
// for now; Ready later repaints that row and the delegate asks again.
QVariant TImageStripModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(images_.size())) return {};
  const std::string& path = images_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) return Q(CellLabel(path));
  if (role == Qt::ToolTipRole) return Q(path);
  if (role == Qt::DecorationRole) {
    QImage picture;
    if (CellPictureCache().Find(path, picture)) return picture;
    CellPictureCache().Request(path);
    return {};
  }
  if (role == Qt::UserRole) return Q(path);
  if (role == Qt::UserRole + 1) return index.row() == selected_;
  return {};
}

// rows_ maps each path to its row for Ready. emplace does not overwrite, so a path listed twice
// keeps its first row and only that cell is repainted. The highlight is dropped only when it falls
// past the new end; otherwise it stays on the same row number.
void TImageStripModel::SetImages(const std::vector<std::string>& images) {
  beginResetModel();
  images_ = images;
  rows_.clear();
  for (std::size_t i = 0; i < images_.size(); ++i) rows_.emplace(images_[i], static_cast<int>(i));
  if (selected_ >= static_cast<int>(images_.size())) selected_ = -1;
  endResetModel();
}

// Repaints both the old and the new highlighted cell; -1 or a row past the end is stored but emits
// nothing.
void TImageStripModel::SetSelectedRow(int row) {
  const int old = selected_;
  selected_ = row;
  if (old >= 0 && old < rowCount()) Q_EMIT dataChanged(index(old), index(old));
  if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row), index(row));
}

// Called by the cache when a path's picture is loaded; paths not in this list are ignored.
void TImageStripModel::Ready(const std::string& path) {
  const auto found = rows_.find(path);
  if (found != rows_.end()) Q_EMIT dataChanged(index(found->second), index(found->second), {Qt::DecorationRole});
}

// Each cell: the base colour, the frame picture at the top-left corner, the thumbnail scaled into
// a 114x103 box 10 pixels in, then the name at the bottom, bold and red when the row is
// highlighted.
void TImageCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect cell = option.rect;
  painter->save();
  painter->fillRect(cell, option.palette.color(QPalette::Base));
  const QImage frame = ImageRoutinesLinks().ThumbnailFramePicture();
  if (!frame.isNull()) painter->drawImage(cell.topLeft(), frame);
  const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
  if (!picture.isNull())
    painter->drawImage(QRect(cell.left() + 10, cell.top() + 10, 114, 103), picture);
  const bool selected = index.data(Qt::UserRole + 1).toBool();
  QFont font = option.font;
  font.setBold(selected);
  painter->setFont(font);
  painter->setPen(selected ? QColor(210, 52, 30) : option.palette.color(QPalette::Dark));
  // Centred by the whole name's width, as the label always sat; a name too
  // wide for the box starts at its left edge.
  const std::string whole = Lower(FileNameOf(A(index.data(Qt::UserRole).toString())));
  const int wholeWidth = QFontMetrics(font).horizontalAdvance(Q(whole));
  // The width is measured on the lower-cased file name of the UserRole path. A name 60 pixels wide
  // starts at left + (114 - 60) / 2 + 10 = left + 37; one 130 wide starts at left + 10.
  const int x = wholeWidth < 114 ? cell.left() + (114 - wholeWidth) / 2 + 10 : cell.left() + 10;
  // The baseline sits the font's descent plus 2 pixels above the cell bottom, so descenders stay
  // inside the cell.
  const int y = cell.bottom() - QFontMetrics(font).descent() - 2;
  painter->drawText(x, y, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

// Every cell is the same square, matching setUniformItemSizes on the view.
QSize TImageCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {kImageCellSide, kImageCellSide};
}

// ---------------------------------------------------------------- dialog

TBmpDlg::TBmpDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("BmpDlg");
  setWindowTitle(Q("Gestionnaire d'images"));
  auto* outer = new QVBoxLayout(this);
  auto* caption = new QLabel(Q(" Incorporer une image"), this);
  caption->setObjectName("Caption");
  outer->addWidget(caption);

  // These widgets are never shown but hold the dialog's state: nombitmap the full paths, choix the
  // chosen path (read by CurrentPath), BmpSelected the current key.
  auto hidden = [this](auto* widget, const char* name) {
    widget->setObjectName(name);
    widget->setVisible(false);
    return widget;
  };
  nombitmap = hidden(new QComboBox(this), "nombitmap");
  choix = hidden(new QLabel(this), "choix");
  BmpSelected = hidden(new QLabel(this), "BmpSelected");

  auto* top = new QHBoxLayout;
  shortbmp = new QComboBox(this);
  shortbmp->setObjectName("shortbmp");
  shortbmp->setEditable(true);
  // Typing searches the list (ShortbmpEdited) instead of adding an item.
  shortbmp->setInsertPolicy(QComboBox::NoInsert);
  num = new QLabel(this);
  num->setObjectName("num");
  top->addWidget(shortbmp, 1);
  top->addWidget(num);
  outer->addLayout(top);

  BmpGrid1 = new QListView(this);
  BmpGrid1->setObjectName("BmpGrid1");
  BmpGrid1->setFlow(QListView::LeftToRight);
  BmpGrid1->setWrapping(false);
  BmpGrid1->setUniformItemSizes(true);
  BmpGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BmpGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height is fixed to one cell plus the always-on scroll bar and a small margin, so exactly
  // one row of pictures shows.
  BmpGrid1->setFixedHeight(kImageCellSide + BmpGrid1->horizontalScrollBar()->sizeHint().height() + 4);
  BmpGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  model_ = new TImageStripModel(this);
  BmpGrid1->setModel(model_);
  BmpGrid1->setItemDelegate(new TImageCellDelegate(BmpGrid1));
  // The filter on the viewport catches double-clicks and right-button releases; the one on the
  // view catches the Delete key (see eventFilter).
  BmpGrid1->viewport()->installEventFilter(this);
  BmpGrid1->installEventFilter(this);
  outer->addWidget(BmpGrid1);

  Onglets = new QTabBar(this);
  Onglets->setObjectName("Onglets");
  for (const char* tab : {"Général", "Description", "Position", "Html", "Hlp", "Liens"}) Onglets->addTab(Q(tab));
  // The WinHelp display options stay with the object but are no longer offered.
  Onglets->setTabVisible(4, false);
  Pages = new QStackedWidget(this);
  Pages->setObjectName("Pages");
  outer->addWidget(Onglets);
  outer->addWidget(Pages, 1);
  // Tabs and pages are added in the same order, so a tab's index is its page's index; the seventh
  // page, the repeat counts, has no tab.
  connect(Onglets, &QTabBar::currentChanged, Pages, &QStackedWidget::setCurrentIndex);

  // autoDefault is off so Return does not press whichever button has focus; keyPressEvent decides
  // what Return does.
  auto button = [this](const char* name, const char* text, const char* hint = nullptr) {
    auto* b = new QPushButton(Q(text), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (hint != nullptr) b->setToolTip(Q(hint));
    return b;
  };
  // Général
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    btAjouter = button("btAjouter", "Ajouter ", "Référencer une nouvelle image");
    btVignette = button("btVignette", "Vignette", "Créer une vignette de l'image");
    btTous = button("btTous", "Tous...", "Voir plus");
    btNumeroter = button("btNumeroter", "Numéroter", "Ajouter des puces numérotées et leurs légendes");
    for (QPushButton* b : {btAjouter, btVignette, btTous, btNumeroter}) row->addWidget(b);
    row->addStretch();
    lay->addLayout(row);
    auto* keyRow = new QHBoxLayout;
    keys = new QLineEdit(page);
    keys->setObjectName("keys");
    keys->setToolTip(Q("Liste de mots clefs séparés par une virgule"));
    allkey = new QComboBox(page);
    allkey->setObjectName("allkey");
    allkey->setEditable(true);
    btAjouterMot = button("btAjouterMot", "Ajouter le mot clef");
    btPlusieurs = button("btPlusieurs", "Ajouter les mots clefs à plusieurs images");
    keyRow->addWidget(keys, 2);
    keyRow->addWidget(allkey, 1);
    keyRow->addWidget(btAjouterMot);
    keyRow->addWidget(btPlusieurs);
    lay->addLayout(keyRow);
    auto* filterRow = new QHBoxLayout;
    btFiltre = new QToolButton(page);
    btFiltre->setObjectName("btFiltre");
    btFiltre->setText(Q("Filtrer par mots clefs"));
    btFiltre->setCheckable(true);
    filtres = new QLineEdit(page);
    filtres->setObjectName("filtres");
    filterRow->addWidget(btFiltre);
    filterRow->addWidget(filtres, 1);
    lay->addLayout(filterRow);
    Pages->addWidget(page);
  }
  // Description
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    ALT = new QLineEdit(page);
    ALT->setObjectName("ALT");
    // The short description is limited to 50 characters.
    ALT->setMaxLength(50);
    // firstCourt and FirstLong show the first-language texts only when they differ from the texts
    // being edited (FillTexts); disabled, they read as greyed reference text.
    firstCourt = new QLabel(page);
    firstCourt->setObjectName("firstCourt");
    firstCourt->setEnabled(false);
    description = new QPlainTextEdit(page);
    description->setObjectName("description");
    FirstLong = new QLabel(page);
    FirstLong->setObjectName("FirstLong");
    FirstLong->setEnabled(false);
    FirstLong->setWordWrap(true);
    btTraduire = button("btTraduire", "Traduire");
    for (QWidget* w : std::initializer_list<QWidget*>{ALT, firstCourt, description, FirstLong, btTraduire}) lay->addWidget(w);
    Pages->addWidget(page);
  }
  // Position
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    align_carac = new QRadioButton(Q("Dans le texte"), page);
    align_carac->setObjectName("align_carac");
    align_gauche = new QRadioButton(Q("A gauche du texte"), page);
    align_gauche->setObjectName("align_gauche");
    align_droite = new QRadioButton(Q("A droite du texte"), page);
    align_droite->setObjectName("align_droite");
    align_carac->setChecked(true);
    for (QWidget* w : {align_carac, align_gauche, align_droite}) lay->addWidget(w);
    lay->addStretch();
    Pages->addWidget(page);
  }
  // Html
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    css = new QComboBox(page);
    css->setObjectName("css");
    css->setEditable(true);
    ALIGN = new QComboBox(page);
    ALIGN->setObjectName("ALIGN");
    ALIGN->setEditable(true);
    for (const char* a : kAligns) ALIGN->addItem(a);
    ALIGN->setCurrentIndex(-1);
    ISMAP = new QLineEdit(page);
    ISMAP->setObjectName("ISMAP");
    for (QWidget* w : std::initializer_list<QWidget*>{css, ALIGN, ISMAP}) lay->addWidget(w);
    lay->addStretch();
    Pages->addWidget(page);
  }
  // Hlp
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    // BMP256 governs the copy choices and the effect combo through DisplayOptions.
    BMP256 = new QCheckBox(Q("Affiché par dll Varnel"), page);
    BMP256->setObjectName("BMP256");
    FxBmp = new QComboBox(page);
    FxBmp->setObjectName("FxBmp");
    for (const char* e : kEffects) FxBmp->addItem(Q(e));
    FxBmp->setCurrentIndex(0);
    rbnocopy = new QRadioButton(Q("Pas de copie"), page);
    rbnocopy->setObjectName("rbnocopy");
    rbcopy = new QRadioButton(Q("Copie autorisée "), page);
    rbcopy->setObjectName("rbcopy");
    rbcopyright = new QRadioButton(Q("Copie + Copyright"), page);
    rbcopyright->setObjectName("rbcopyright");
    rbnocopy->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BMP256, FxBmp, rbnocopy, rbcopy, rbcopyright}) lay->addWidget(w);
    lay->addStretch();
    Pages->addWidget(page);
  }
  // Liens
  {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    ckMap = new QCheckBox(Q("Image réactive Varnel (multi-zones)"), page);
    ckMap->setObjectName("ckMap");
    btZones = button("btZones", "Editer les zones réactives");
    btZones->setEnabled(false);
    auto* row = new QHBoxLayout;
    macro = new QLineEdit(page);
    macro->setObjectName("macro");
    btMacro = button("btMacro", "...");
    row->addWidget(macro, 1);
    row->addWidget(btMacro);
    lay->addWidget(ckMap);
    lay->addWidget(btZones);
    lay->addLayout(row);
    lay->addStretch();
    Pages->addWidget(page);
  }
  // Répétition: kept as preset, never shown.
  {
    auto* page = new QWidget;
    auto* lay = new QHBoxLayout(page);
    S_Lig = new QSpinBox(page);
    S_Lig->setObjectName("S_Lig");
    S_Col = new QSpinBox(page);
    S_Col->setObjectName("S_Col");
    for (QSpinBox* s : {S_Lig, S_Col}) {
      // Repeat counts range from 1 to 99 and start at 1.
      s->setRange(1, 99);
      s->setValue(1);
      lay->addWidget(s);
    }
    Pages->addWidget(page);
  }

  auto* bottom = new QHBoxLayout;
  btInserer = button("btInserer", "&Insérer");
  btMiniature = button("btMiniature", "Miniature");
  btLegender = button("btLegender", "Légender");
  btAnnuler = button("btAnnuler", "Annuler");
  bottom->addStretch();
  for (QPushButton* b : {btInserer, btMiniature, btLegender, btAnnuler}) bottom->addWidget(b);
  outer->addLayout(bottom);

  // Result codes: Insert 1, Miniature 4, Légender 8, Annuler 2; callers read them from exec, and
  // ChooseProjectImage accepts only 1.
  connect(btInserer, &QPushButton::clicked, this, [this] { done(1); });
  connect(btMiniature, &QPushButton::clicked, this, [this] { done(4); });
  connect(btLegender, &QPushButton::clicked, this, [this] { done(8); });
  connect(btAnnuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(btAjouter, &QPushButton::clicked, this, [this] { AjouterClick(); });
  connect(btVignette, &QPushButton::clicked, this, [this] { VignetteClick(); });
  connect(btTous, &QPushButton::clicked, this, [this] { TousClick(); });
  connect(btNumeroter, &QPushButton::clicked, this, [this] { NumeroterClick(); });
  connect(btAjouterMot, &QPushButton::clicked, this, [this] { AjouterMotClick(); });
  connect(btPlusieurs, &QPushButton::clicked, this, [this] { PlusieursClick(); });
  connect(btTraduire, &QPushButton::clicked, this, [this] { TraduireClick(); });
  connect(btFiltre, &QToolButton::toggled, this, [this](bool down) { FilterToggled(down); });
  connect(filtres, &QLineEdit::textEdited, this, [this] { FilterEdited(); });
  connect(filtres, &QLineEdit::returnPressed, this, [this] { btFiltre->setChecked(true); });
  connect(shortbmp, &QComboBox::editTextChanged, this, [this] { ShortbmpEdited(); });
  // Keywords are kept in lower case; when a capital is typed the text is replaced, which moves the
  // caret to the end.
  connect(keys, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text != text.toLower()) keys->setText(text.toLower());
  });
  // The tooltip shows the whole keyword for entries too long for the box; index 0 is the blank
  // first item and gets none.
  connect(allkey, &QComboBox::currentIndexChanged, this,
          [this](int i) { allkey->setToolTip(i > 0 ? allkey->itemText(i) : QString()); });
  connect(BmpGrid1, &QListView::clicked, this, [this] { BmpGrid1Click(); });
  connect(BmpGrid1, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) done(1);
  });
  connect(BMP256, &QCheckBox::toggled, this, [this] { DisplayOptions(); });
  connect(rbcopy, &QRadioButton::toggled, this, [this] { DisplayOptions(); });
  connect(rbcopyright, &QRadioButton::toggled, this, [this] { DisplayOptions(); });
  connect(rbnocopy, &QRadioButton::toggled, this, [this] { DisplayOptions(); });
  // Any effect but Normal resets the copy choice to none, the other half of the rule
  // DisplayOptions keeps.
  connect(FxBmp, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i > 0) rbnocopy->setChecked(true);
  });
  // A reactive map and a macro link exclude each other: turning the map on clears the macro.
  connect(ckMap, &QCheckBox::toggled, this, [this](bool on) {
    btZones->setEnabled(on);
    if (on) macro->clear();
  });
  connect(btZones, &QPushButton::clicked, this, [this] { EditImageMap(ResolveImagePath(CurrentPath())); });
  connect(btMacro, &QPushButton::clicked, this, [this] {
    // An empty result from the macro editor keeps the current macro text.
    const std::string edited = EditMacro(this, A(macro->text()));
    if (!edited.empty()) macro->setText(Q(edited));
  });

  // The keyword list: the topics' keywords first, then the pictures'.
  if (TkaskVrProject* project = VrProject(); project != nullptr) {
    // Keywords are loaded before the list is filled, and the destructor saves them. The blank
    // first item lets index 0 mean no keyword; AddToKeywordList skips duplicates across both
    // sources.
    project->LoadImageKeywords();
    allkey->addItem(QString());
    if (project->TopicKeywords)
      for (int i = 0; i < project->TopicKeywords->KeyWordCount(); ++i)
        AddToKeywordList(project->TopicKeywords->GetKeyWordName(i));
    if (project->ImageKeywords)
      for (int i = 0; i < project->ImageKeywords->KeyWordCount(); ++i)
        AddToKeywordList(project->ImageKeywords->GetKeyWordName(i));
  }
  TStringList classes;
  GetCssClassNames(&classes);
  for (int i = 0; i < classes.Count(); ++i) css->addItem(Q(classes[i]));
  css->setCurrentIndex(-1);
  // Run once so the enabled states match the defaults: BMP256 unchecked disables the copy choices
  // and the effect combo.
  DisplayOptions();
  // No expression lists every picture in the project's picture folder.
  ListImages();
  btTraduire->setVisible(!SecondLanguage().empty());
  resize(760, 520);
  CenterControlOnMouse(this);
}

// The shown picture's edits are only stored by BmpGrid1Click on a switch, so they are stored here
// first, and only then is the keyword store saved.
TBmpDlg::~TBmpDlg() {
  StoreImageKeywords();
  StoreTexts();
  if (TkaskVrProject* project = VrProject(); project != nullptr) project->SaveImageKeywords();
}

void TBmpDlg::AddToKeywordList(const std::string& keyword) {
  // MatchFixedString compares without case, so "Mer" is not added when "mer" is listed; empty
  // keywords are never added.
  if (keyword.empty() || allkey->findText(Q(keyword), Qt::MatchFixedString) >= 0) return;
  allkey->addItem(Q(keyword));
}

// The copy choices work only with BMP256 checked; the effect combo only with BMP256 checked and no
// copy permission.
void TBmpDlg::DisplayOptions() {
  const bool dll = BMP256->isChecked();
  rbnocopy->setEnabled(dll);
  rbcopy->setEnabled(dll);
  rbcopyright->setEnabled(dll);
  // A copy permission and a display effect never go together.
  if (rbcopy->isChecked() || rbcopyright->isChecked()) {
    FxBmp->setCurrentIndex(0);
    FxBmp->setEnabled(false);
  } else {
    FxBmp->setEnabled(dll);
  }
}

const std::vector<std::string>& TBmpDlg::Images() const { return model_->Images(); }

// Without an expression each name is joined to the picture folder; with one, each matching name is
// found through FindImageFile. Either way OnDisk gives the disk's spelling, e.g. "PHOTO.BMP" may
// become ".../IMAGES.VRN/photo.bmp".
void TBmpDlg::ListImages(const std::string& expression) {
  TStringList list;
  ListProjectImages(&list, expression);
  std::vector<std::string> images;
  images.reserve(static_cast<std::size_t>(list.Count()));
  // The keyword store knows names in capitals; the strip wants the files
  // as the disk spells them.
  for (int i = 0; i < list.Count(); ++i)
    images.push_back(OnDisk(expression.empty() ? ImagesFolder() + list[i] : FindImageFile(list[i])));
  model_->SetImages(images);
  FillListControls();
}

void TBmpDlg::FillListControls() {
  // Signals are blocked so clearing and refilling the combo does not run ShortbmpEdited's search;
  // the typed text is put back afterwards.
  const QSignalBlocker block(shortbmp);
  const QString typed = shortbmp->currentText();
  nombitmap->clear();
  shortbmp->clear();
  for (const std::string& path : Images()) {
    nombitmap->addItem(Q(path));
    shortbmp->addItem(Q(FileNameOf(path)));
  }
  shortbmp->setEditText(typed);
  num->setText(QString::number(Images().size()));
  // Re-finds the chosen path's row to highlight and make current; when a path is listed twice the
  // last row wins.
  const std::string current = CurrentPath();
  int row = -1;
  for (std::size_t i = 0; i < Images().size(); ++i)
    if (Images()[i] == current) row = static_cast<int>(i);
  model_->SetSelectedRow(row);
  if (row >= 0) BmpGrid1->setCurrentIndex(model_->index(row));
}

// Matches on the file name only, without case and whatever the folder; returns the first such row
// or -1.
int TBmpDlg::IndexOfImageName(const std::string& path) const {
  const QString name = QFileInfo(Q(path)).fileName();
  const auto& images = Images();
  for (std::size_t i = 0; i < images.size(); ++i)
    if (QFileInfo(Q(images[i])).fileName().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

// The whole list is copied and the model reset, so every cell reloads.
void TBmpDlg::AppendImage(const std::string& path) {
  std::vector<std::string> images = Images();
  images.push_back(path);
  model_->SetImages(images);
  FillListControls();
}

// The view's current row, which can differ from the model's highlighted row until BmpGrid1Click
// brings them together.
int TBmpDlg::Col() const {
  const QModelIndex index = BmpGrid1->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// An out-of-range column only clears the view's current index; the following BmpGrid1Click then
// reads -1 and clears the choice.
void TBmpDlg::SetCol(int column) {
  if (column < 0 || column >= static_cast<int>(Images().size())) {
    BmpGrid1->setCurrentIndex(QModelIndex());
    return;
  }
  BmpGrid1->setCurrentIndex(model_->index(column));
  BmpGrid1->scrollTo(model_->index(column));
}

std::string TBmpDlg::CurrentPath() const { return A(choix->text()); }

// The one step that changes the chosen picture; callers set the current row first and then call
// this.
void TBmpDlg::BmpGrid1Click() {
  const int column = Col();
  const std::string path =
      column >= 0 && column < static_cast<int>(Images().size()) ? Images()[static_cast<std::size_t>(column)] : std::string();
  choix->setText(Q(path));
  const bool any = !path.empty();
  ckMap->setEnabled(any);
  BMP256->setEnabled(any);
  if (!any) {
    ckMap->setChecked(false);
    BMP256->setChecked(false);
  }
  // Miniature is enabled even when no picture is chosen.
  btMiniature->setEnabled(true);
  // The previous picture's edits go under its own name before the new one shows.
  if (!previousKey_.empty()) {
    // Must run before previousKey_ changes below, or the old picture's edits would be stored under
    // the new picture's name.
    StoreImageKeywords();
    StoreTexts();
  }
  model_->SetSelectedRow(column);
  // The key is the file name in capitals: ".../photo.bmp" gives "PHOTO.BMP"; no picture gives an
  // empty key, which makes the store routines do nothing.
  previousKey_ = any ? Upper(FileNameOf(path)) : std::string();
  BmpSelected->setText(Q(previousKey_));
  FillTexts();
  ShowImageKeywords();
  btTraduire->setVisible(!SecondLanguage().empty());
  // Guards the name box update so ShortbmpEdited does not start another search from it.
  searching_ = true;
  shortbmp->setEditText(Q(FileNameOf(path)));
  searching_ = false;
}

// Writes the text boxes under the shown picture's key; nothing is written without a key.
void TBmpDlg::StoreTexts() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || previousKey_.empty()) return;
  project->SetImageAlt(previousKey_, A(ALT->text()));
  project->SetImageLongDesc(previousKey_, A(description->toPlainText()));
}

void TBmpDlg::FillTexts() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || previousKey_.empty()) {
    ALT->clear();
    description->clear();
    firstCourt->clear();
    FirstLong->clear();
    return;
  }
  const std::string alt = project->GetImageAlt(previousKey_);
  const std::string longText = project->GetImageLongDesc(previousKey_);
  ALT->setText(Q(alt));
  description->setPlainText(Q(longText));
  const std::string firstAlt = project->GetImageAltBase(previousKey_);
  const std::string firstLong = project->GetImageLongDescBase(previousKey_);
  // The first-language text is shown only when it differs, so an untranslated picture shows no
  // reference text.
  firstCourt->setText(firstAlt != alt ? Q(firstAlt) : QString());
  FirstLong->setText(firstLong != longText ? Q(firstLong) : QString());
}

void TBmpDlg::StoreImageKeywords() {
  TkaskVrKeyWord* store = ImageStore();
  if (store == nullptr || previousKey_.empty()) return;
  // Replaces the picture's keywords: the old ones are removed from the last index down so removing
  // does not shift the ones still to visit.
  if (TkaskTopicKeyWord* entry = store->FindTopic(previousKey_); entry != nullptr)
    for (int i = entry->Count() - 1; i >= 0; --i) store->RemoveTopicKeyWord(previousKey_, entry->GetKeyWord(i));
  // Each keyword from the box is also added to the combo, skipped there when already listed.
  for (const std::string& keyword : SplitKeywordBox(A(keys->text()))) {
    store->AddKeyWord(previousKey_, keyword, "", "");
    AddToKeywordList(keyword);
  }
}

// Keywords are joined with " , ", the separator AjouterMotClick also uses.
void TBmpDlg::ShowImageKeywords() {
  std::string text;
  if (TkaskVrKeyWord* store = ImageStore(); store != nullptr && !previousKey_.empty())
    if (TkaskTopicKeyWord* entry = store->FindTopic(previousKey_); entry != nullptr)
      for (int i = 0; i < entry->Count(); ++i) text += (text.empty() ? "" : " , ") + entry->GetKeyWord(i);
  keys->setText(Q(text));
}

// Each named picture is keyed by its file name in capitals, and its keywords are replaced by the
// ones in text.
void TBmpDlg::SetKeywordsOfImages(const std::vector<std::string>& names, const std::string& text) {
  TkaskVrKeyWord* store = ImageStore();
  if (store == nullptr) return;
  for (const std::string& name : names) {
    const std::string key = Upper(FileNameOf(name));
    if (TkaskTopicKeyWord* entry = store->FindTopic(key); entry != nullptr)
      for (int i = entry->Count() - 1; i >= 0; --i) store->RemoveTopicKeyWord(key, entry->GetKeyWord(i));
    for (const std::string& keyword : SplitKeywordBox(text)) {
      store->AddKeyWord(key, keyword, "", "");
      AddToKeywordList(keyword);
    }
  }
  // When the shown picture is among them, the box is refreshed; otherwise the next
  // StoreImageKeywords would write the older box text back over the new keywords.
  if (names.end() != std::find_if(names.begin(), names.end(), [this](const std::string& n) {
        return Upper(FileNameOf(n)) == previousKey_;
      }))
    ShowImageKeywords();
}

// A failed copy in AddPicture raises an Exception, whose message is shown.
void TBmpDlg::AjouterClick() {
  std::string picked;
  if (!PickImageFile(LastImageFolder(), "*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.wmf;*.shg", picked)) return;
  try {
    AddPicture(picked);
  } catch (const Exception& error) {
    // The copy routine says what failed; nothing new is listed.
    ShowMessageDlg(error.Message(), mtError, mbOK);
  }
}

void TBmpDlg::AddPicture(const std::string& picked) {
  {
    // The filter is turned off with its signal blocked so FilterToggled does not run; the full
    // list is then reloaded once.
    const QSignalBlocker block(btFiltre);
    btFiltre->setChecked(false);
  }
  ListImages();
  const std::string folder = FolderOf(picked);
  SetLastImageFolder(folder);
  const std::string images = ImagesFolder();
  const std::string lowerFolder = Lower(folder);
  std::string listed = picked;
  // A picture already in the project's picture folder or the work folder's "IMAGES.VRN/" is listed
  // where it lies; any other is copied into the project folder and the copy is listed. Folders are
  // compared lower-cased.
  if (!images.empty() && lowerFolder != Lower(images) && lowerFolder != Lower(WorkFolder() + "IMAGES.VRN/")) {
    try {
      ForceFolder(images);
    } catch (const Exception&) {
      // A folder that cannot be made shows in the copy's own error.
    }
    const std::string upper = Upper(picked);
    // Needs more than the four characters of ".SHG"; the first companion found, in the order
    // given, is copied before the picture itself.
    if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".SHG") == 0) {
      // A hot-spot picture is drawn from its bitmap (or metafile) companion.
      const std::string stem = picked.substr(0, picked.size() - 4);
      for (const char* extension : {".BMP", ".bmp", ".WMF", ".wmf"})
        if (IsFile(stem + extension)) {
          CopyPictureAsking(stem + extension, images);
          break;
        }
    }
    listed = CopyPictureAsking(picked, images);  // a failed copy raises: nothing is listed
  }
  // Appended unless the same path is already listed; a picture of the same name in another folder
  // is still appended.
  if (IndexOfImageName(listed) < 0 || Images()[static_cast<std::size_t>(IndexOfImageName(listed))] != listed)
    AppendImage(listed);
  AddImageName(FileNameOf(listed));
  int row = -1;
  for (std::size_t i = 0; i < Images().size(); ++i)
    if (Images()[i] == listed) row = static_cast<int>(i);
  // Selects the last row holding the listed path.
  SetCol(row);
  BmpGrid1Click();
}

// Deletes the chosen picture's file into the recycle bin, asked for by the Delete key in the
// strip.
void TBmpDlg::DeleteCurrent() {
  const std::string path = CurrentPath();
  if (!IsFile(path)) return;
  // The question is asked only once per dialog: after the first yes, later deletions go without
  // asking.
  if (!deleteConfirmed_) {
    if (ShowMessageDlg("Voulez-vous effacer " + FileNameOf(path), mtConfirmation, mbYesNo) != mrYes) return;
    deleteConfirmed_ = true;
  }
  const int column = Col();
  RecycleFile(path);
  {
    const QSignalBlocker block(btFiltre);
    btFiltre->setChecked(false);
  }
  ListImages();
  // Stays on the same column, or the new last one; an emptied list gives -1 and clears the choice.
  SetCol(std::min(column, static_cast<int>(Images().size()) - 1));
  // Cleared so BmpGrid1Click does not store edits under the deleted picture's name.
  previousKey_.clear();
  BmpGrid1Click();
}

// Makes a framed thumbnail, reduced to 256 colours, saved as PNG beside the picture.
void TBmpDlg::VignetteClick() {
  const std::string path = CurrentPath();
  if (!IsFile(path)) {
    ShowMessageDlg("Image introuvable!", mtError, mbOK);
    return;
  }
  QImage picture = ImageRoutinesLinks().LoadPicture(path);
  if (picture.isNull()) {
    ShowMessageDlg("Image introuvable!", mtError, mbOK);
    return;
  }
  MakeThumbnailFrame(picture);
  const QFileInfo info(Q(path));
  // "t" plus the base name: ".../IMAGES.VRN/photo.jpg" gives ".../IMAGES.VRN/tphoto.png".
  const std::string target = FolderOf(path) + "t" + A(info.completeBaseName()) + ".png";
  if (IsFile(target) &&
      ShowMessageDlg(FileNameOf(target) + " " + MsgExistsOverwrite(), mtConfirmation, mbYesNo) != mrYes) {
    // The copy already made stays; it is listed and chosen as a new one would be.
  } else {
    QImage reduced = QuantizeTo256Colors(picture, false);
    // The frame's outside, the colour of the top-left pixel, lets the page
    // show through: its palette entry is made transparent, whatever the
    // picture's size (the PNG writer's own transparency is for small
    // pictures only).
    if (reduced.format() == QImage::Format_Indexed8 && reduced.width() > 0 && reduced.height() > 0) {
      QVector<QRgb> table = reduced.colorTable();
      const int corner = reduced.pixelIndex(0, 0);
      // Clearing the top byte of the colour entry sets its alpha to zero and keeps its red, green
      // and blue.
      if (corner >= 0 && corner < table.size()) table[corner] &= 0x00FFFFFF;
      reduced.setColorTable(table);
    }
    if (!SaveImageFile(target, reduced, "PNG", 0)) {
      ShowMessageDlg(FileCreateErrorText(target), mtError, mbOK);
      return;
    }
  }
  // The thumbnail is selected whether it was just written or already listed; it is appended only
  // when missing.
  int row = -1;
  for (std::size_t i = 0; i < Images().size(); ++i)
    if (Images()[i] == target) row = static_cast<int>(i);
  if (row < 0) {
    AppendImage(target);
    row = static_cast<int>(Images().size()) - 1;
  }
  AddImageName(FileNameOf(target));
  SetCol(row);
  BmpGrid1Click();
}

// PickFromAllImages returns a row of the same list; a negative or out-of-range result changes
// nothing.
void TBmpDlg::TousClick() {
  const int index = PickFromAllImages(this);
  if (index >= 0 && index < static_cast<int>(Images().size())) {
    SetCol(index);
    BmpGrid1Click();
  }
}

void TBmpDlg::AjouterMotClick() {
  const QString keyword = allkey->currentText().trimmed();
  // Nothing is added when the box already contains the keyword's text or the combo is empty.
  if (keyword.isEmpty() || keys->text().contains(keyword)) return;
  keys->setText(keys->text().isEmpty() ? keyword : keys->text() + " , " + keyword);
}

// The combo's whole text replaces the keywords of every chosen picture.
void TBmpDlg::PlusieursClick() {
  const std::string text = A(allkey->currentText());
  if (text.empty()) return;
  std::vector<std::string> chosen;
  if (ChooseSeveralImages(Images(), &chosen)) SetKeywordsOfImages(chosen, text);
}

// The shown picture's keywords are stored first so the filter finds them.
void TBmpDlg::FilterToggled(bool down) {
  if (down) {
    StoreImageKeywords();
    ListImages(A(filtres->text()));
  } else {
    ListImages();
  }
}

// Editing the filter text turns the filter off, which lists all pictures again through
// FilterToggled; Return applies it again.
void TBmpDlg::FilterEdited() {
  if (btFiltre->isChecked()) btFiltre->setChecked(false);
}

void TBmpDlg::NumeroterClick() {
  if (!EditNumberedBullets(CurrentPath())) return;
  // "num" is added once, after a "," separator, and offered in the combo.
  if (keys->text().contains("num")) return;
  keys->setText(keys->text().isEmpty() ? QString("num") : keys->text() + ",num");
  AddToKeywordList("num");
}

// Translates the first-language texts into the active language in html mode.
void TBmpDlg::TraduireClick() {
  TkaskVrProject* project = VrProject();
  const std::string to = SecondLanguage();
  if (project == nullptr || previousKey_.empty() || to.empty()) return;
  // The wait cursor covers only the two translations and is restored before the boxes are filled.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string from = FirstLanguageCode();
  const std::string alt = TranslateText(from, to, project->GetImageAltBase(previousKey_), "html");
  const std::string longText = TranslateText(from, to, project->GetImageLongDescBase(previousKey_), "html");
  QApplication::restoreOverrideCursor();
  if (!alt.empty()) ALT->setText(Q(alt));
  if (!longText.empty()) description->setPlainText(Q(longText));
  // Stored at once, so a translation is kept even if the user switches pictures without editing.
  StoreTexts();
}

void TBmpDlg::ShortbmpEdited() {
  if (searching_) return;
  QLineEdit* edit = shortbmp->lineEdit();
  if (edit == nullptr) return;
  const int caret = edit->cursorPosition();
  // The text before the caret becomes a lower-cased prefix pattern: "Ph" gives "ph*", which
  // matches "photo.bmp"; the first match is selected.
  const std::string pattern = Lower(A(edit->text().left(caret))) + "*";
  for (std::size_t i = 0; i < Images().size(); ++i)
    if (MatchesWildcard(pattern, Lower(FileNameOf(Images()[i])))) {
      SetCol(static_cast<int>(i));
      // BmpGrid1Click writes the full name into the box; blocking the combo keeps that from
      // running this search again.
      const QSignalBlocker block(shortbmp);
      BmpGrid1Click();
      break;
    }
  // The caret goes back to where the user typed, so the rest of the found name follows it.
  edit->setCursorPosition(caret);
}

// Pick mode shows only the first tab and hides Miniature, Légender and Vignette, so the dialog can
// only end with 1 or 2.
void TBmpDlg::PickMode() {
  for (int i = 1; i < Onglets->count(); ++i) Onglets->setTabVisible(i, false);
  Onglets->setCurrentIndex(0);
  btMiniature->setVisible(false);
  btVignette->setVisible(false);
  btLegender->setVisible(false);
}

// A double-click on a cell chooses it and closes the dialog with 1.
void TBmpDlg::GridDoubleClickAt(const QPoint& position) {
  const QModelIndex index = BmpGrid1->indexAt(position);
  // Past the last picture there is nothing to choose.
  if (!index.isValid()) return;
  SetCol(index.row());
  BmpGrid1Click();
  done(1);
}

void TBmpDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return is left alone while the description or the filter box has focus; anywhere else it
    // closes with 1, and Escape closes with 2.
    if (description->hasFocus() || filtres->hasFocus()) return;
    done(1);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

// When shown, the view's current row is set again to the chosen picture.
void TBmpDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const std::string current = CurrentPath();
  for (std::size_t i = 0; i < Images().size(); ++i)
    if (Images()[i] == current) SetCol(static_cast<int>(i));
}

bool TBmpDlg::eventFilter(QObject* watched, QEvent* event) {
  // Delete in the strip deletes the chosen picture and is consumed.
  if (watched == BmpGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteCurrent();
    return true;
  }
  // Double-clicks in the strip are handled here and consumed, so the view does not see them.
  if (watched == BmpGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    GridDoubleClickAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  // A right-button release on a cell chooses it and opens its preview; the release is consumed
  // even on empty space.
  if (watched == BmpGrid1->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const QModelIndex index = BmpGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid()) {
      SetCol(index.row());
      BmpGrid1Click();
      ShowImagePreview(CurrentPath());
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Opens the dialog in pick mode on the picture called name and returns the name of the picture
// chosen, or an empty string unless the dialog ends with 1.
std::string ChooseProjectImage(const std::string& name) {
  TBmpDlg dialog(nullptr);
  // Compared without case; the path itself keeps its case, which names the
  // file on a case-sensitive disk.
  const std::string path = OnDisk(FindImageFile(name));
  // Paths are compared lower-cased, since the list and FindImageFile may spell the same file
  // differently.
  int index = -1;
  for (std::size_t i = 0; i < dialog.Images().size(); ++i)
    if (Lower(dialog.Images()[i]) == Lower(path)) {
      index = static_cast<int>(i);
      break;
    }
  // A picture on disk but not listed is appended so it can be shown and chosen.
  if (index < 0 && IsFile(path)) {
    dialog.AppendImage(path);
    index = static_cast<int>(dialog.Images().size()) - 1;
  }
  // With no match the first picture is chosen, or none when the list is empty.
  if (index < 0) index = dialog.Images().empty() ? -1 : 0;
  dialog.PickMode();
  dialog.SetCol(index);
  dialog.BmpGrid1Click();
  if (dialog.exec() != 1) return {};
  return ExtractImageName(dialog.CurrentPath());
}
