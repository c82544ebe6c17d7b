/*
 * Builds and runs the image button form. The constructor lays out the two tabs, wires every
 * control and loads default values. Load pushes a TImageButtonValues into the controls and Values
 * reads them back, so the two must stay in step field by field. EditImageButton is the entry path:
 * it parses the parameters into values, runs the form, and on OK turns the values into code and
 * adds the bitmap to the project. The bitmap, sound and macro buttons call the replaceable
 * function members only when they are set. Enter and Esc act on key release and give 1 or 2, like
 * OK and Annuler.
 */
#include "objects/dialogs/image_button_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/macro_editor.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/image_link.h"
#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/paths.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"

namespace {

// The range always starts at 0, and `name` becomes the object name.
QSpinBox* Spin(QWidget* parent, const char* name, int max, int step) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, max);
  spin->setSingleStep(step);
  return spin;
}

}  // namespace

QImage ImageButtonPreview(const QImage& picture, const TImageButtonValues& v) {
  // The conversion gives a separate RGB32 image, so drawing never touches `picture`; a null
  // picture stays null.
  QImage image = picture.convertToFormat(QImage::Format_RGB32);
  // When the whole button is the hot zone, or the picture did not load, the image comes back
  // undrawn.
  if (!v.Zone || image.isNull()) return image;
  QPainter painter(&image);
  // Inverting keeps the zone visible over any picture.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  // With X 10, Y 20, L 30 and H 40 the corners are (10,20) and (40,60); a QRect made from two
  // points includes both, so it spans 31 by 41 pixels.
  painter.drawRect(QRect(QPoint(v.X, v.Y), QPoint(v.X + v.L, v.Y + v.H)));
  return image;
}

TDlgDBT::TDlgDBT(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgDBT");
  setWindowTitle(QStringLiteral("Boutons images"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  layout->addWidget(Pages);

  auto* props = new QWidget(Pages);
  auto* grid = new QGridLayout(props);

  auto* bitmapBox = new QGroupBox(QStringLiteral(" Bitmap (.BMP)"), props);
  auto* bitmapLayout = new QHBoxLayout(bitmapBox);
  Bitmap = new QComboBox(bitmapBox);
  Bitmap->setObjectName("Bitmap");
  Bitmap->setEditable(true);
  Bitmap->setMinimumWidth(180);
  Parcourir = new QPushButton(QStringLiteral("Parcourir..."), bitmapBox);
  Parcourir->setObjectName("Parcourir");
  bitmapLayout->addWidget(Bitmap, 1);
  bitmapLayout->addWidget(Parcourir);
  grid->addWidget(bitmapBox, 0, 0, 1, 2);

  auto* macroBox = new QGroupBox(QStringLiteral("Macro"), props);
  auto* macroLayout = new QGridLayout(macroBox);
  Macro = new QLineEdit(macroBox);
  Macro->setObjectName("Macro");
  EditeurMacro = new QPushButton(QStringLiteral("Editeur..."), macroBox);
  EditeurMacro->setObjectName("EditeurMacro");
  AuClic = new QRadioButton(QString::fromUtf8("Exécuter au clic de la souris"), macroBox);
  AuClic->setObjectName("AuClic");
  AuPassage = new QRadioButton(QString::fromUtf8("Exécuter au passage de la souris"), macroBox);
  AuPassage->setObjectName("AuPassage");
  macroLayout->addWidget(Macro, 0, 0);
  macroLayout->addWidget(EditeurMacro, 0, 1);
  macroLayout->addWidget(AuClic, 1, 0, 1, 2);
  macroLayout->addWidget(AuPassage, 2, 0, 1, 2);
  grid->addWidget(macroBox, 1, 0, 1, 2);

  auto* typeBox = new QGroupBox(QStringLiteral(" Type "), props);
  auto* typeLayout = new QVBoxLayout(typeBox);
  // The index in this array is the Type value that Load checks and Values returns, so the order
  // matters.
  const char* types[5] = {"Hyperlien standard", "Hyperlien encadrable", "Hyperlien auto changeant",
                          "Hyperlien changeant si clic", "Hyperlien auto + clic"};
  for (int i = 0; i < 5; ++i) {
    Type[i] = new QRadioButton(QString::fromUtf8(types[i]), typeBox);
    Type[i]->setObjectName(QStringLiteral("Type%1").arg(i));
    typeLayout->addWidget(Type[i]);
    // Every toggle re-runs ShowFrameAndZone, so the frame group follows the chosen type.
    connect(Type[i], &QRadioButton::toggled, this, [this] { ShowFrameAndZone(); });
  }
  grid->addWidget(typeBox, 2, 0, 2, 1);

  Cadre = new QGroupBox(QStringLiteral(" Cadre  "), props);
  Cadre->setObjectName("Cadre");
  auto* cadreLayout = new QGridLayout(Cadre);
  Couleur = new TStandardColourGrid(Cadre);
  Couleur->setObjectName("Couleur");
  // Thickness runs from 0 to 99 in steps of 2.
  Epaisseur = Spin(Cadre, "Epaisseur", 99, 2);
  cadreLayout->addWidget(new QLabel(QStringLiteral("Couleur"), Cadre), 0, 0);
  cadreLayout->addWidget(Couleur, 0, 1);
  cadreLayout->addWidget(new QLabel(QStringLiteral("Epaisseur"), Cadre), 1, 0);
  cadreLayout->addWidget(Epaisseur, 1, 1);
  grid->addWidget(Cadre, 2, 1);

  auto* zoneBox = new QGroupBox(QString::fromUtf8(" Zone réactive ( Hot Spot ) "), props);
  auto* zoneLayout = new QGridLayout(zoneBox);
  BoutonEntier = new QRadioButton(QStringLiteral("Le bouton entier"), zoneBox);
  BoutonEntier->setObjectName("BoutonEntier");
  ZoneParticuliere = new QRadioButton(QString::fromUtf8("Zone particulière"), zoneBox);
  ZoneParticuliere->setObjectName("ZoneParticuliere");
  zoneLayout->addWidget(BoutonEntier, 0, 0, 1, 4);
  zoneLayout->addWidget(ZoneParticuliere, 1, 0, 1, 4);
  zoneFields_ = new QWidget(zoneBox);
  auto* fieldsLayout = new QGridLayout(zoneFields_);
  fieldsLayout->setContentsMargins(0, 0, 0, 0);
  // Each zone field runs from 0 to 999 in steps of 10.
  ZoneX = Spin(zoneFields_, "ZoneX", 999, 10);
  ZoneY = Spin(zoneFields_, "ZoneY", 999, 10);
  ZoneL = Spin(zoneFields_, "ZoneL", 999, 10);
  ZoneH = Spin(zoneFields_, "ZoneH", 999, 10);
  const char* zoneNames[4] = {"X ", "Y ", "L ", "H "};
  QSpinBox* zoneSpins[4] = {ZoneX, ZoneY, ZoneL, ZoneH};
  for (int i = 0; i < 4; ++i) {
    // The fields go two to a row: i 0 and 1 fill row 0 (X in columns 0–1, Y in 2–3), and i 2 and 3
    // fill row 1 (L, H).
    fieldsLayout->addWidget(new QLabel(QString::fromLatin1(zoneNames[i]), zoneFields_), i / 2, (i % 2) * 2);
    fieldsLayout->addWidget(zoneSpins[i], i / 2, (i % 2) * 2 + 1);
  }
  zoneLayout->addWidget(zoneFields_, 2, 0, 1, 4);
  // Only ZoneParticuliere is connected; the two buttons are exclusive in one group box, so
  // choosing BoutonEntier unchecks it and still fires toggled.
  connect(ZoneParticuliere, &QRadioButton::toggled, this, [this] { ShowFrameAndZone(); });
  grid->addWidget(zoneBox, 3, 1);

  auto* tipBox = new QGroupBox(QStringLiteral(" Info-bulle "), props);
  auto* tipLayout = new QHBoxLayout(tipBox);
  InfoBulle = new QLineEdit(tipBox);
  InfoBulle->setObjectName("InfoBulle");
  Son = new QPushButton(QStringLiteral("Son"), tipBox);
  Son->setObjectName("Son");
  tipLayout->addWidget(InfoBulle, 1);
  tipLayout->addWidget(Son);
  grid->addWidget(tipBox, 4, 0, 1, 2);
  Pages->addTab(props, QString::fromUtf8("Propriétés"));

  Apercu = new QLabel(Pages);
  Apercu->setObjectName("Apercu");
  Apercu->setAlignment(Qt::AlignCenter);
  Pages->addTab(Apercu, QString::fromUtf8("Aperçu"));

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName("OK");
  OK->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName("Annuler");
  buttons->addWidget(OK);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // Result 1 is OK and 2 is Annuler; EditImageButton accepts only 1.
  connect(OK, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  // A comma would end the bitmap field early on reading.
  connect(InfoBulle, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Each comma becomes a space and the caret goes back where it was; setText runs this handler
    // again, but then no comma is left and it returns at once.
    if (!text.contains(',')) return;
    const int caret = InfoBulle->cursorPosition();
    QString blanked = text;
    blanked.replace(',', ' ');
    InfoBulle->setText(blanked);
    InfoBulle->setCursorPosition(caret);
  });
  // The tooltip shows the whole name of the item chosen from the list.
  connect(Bitmap, &QComboBox::activated, this, [this] { Bitmap->setToolTip(Bitmap->currentText()); });
  pickBitmap = [] {
    std::string chosen;
    // The picker starts in the last image folder with the *.bmp filter; when cancelled it gives an
    // empty string, which Browse treats as nothing chosen.
    if (!PickImageFile(LastImageFolder(), "*.bmp", chosen)) return std::string();
    return chosen;
  };
  pickSound = [this] {
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("Fichiers sons (*.wav)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection gives an empty string, which the Son button
    // ignores.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return QStringToAnsi(dialog.selectedFiles().first());
  };
  editMacro = [this](std::string& macro) {
    const std::string edited = EditMacro(this, macro);
    // An empty result counts as cancelled and leaves `macro` as it was.
    if (edited.empty()) return false;
    macro = edited;
    return true;
  };
  connect(Parcourir, &QPushButton::clicked, this, [this] { Browse(); });
  connect(Son, &QPushButton::clicked, this, [this] {
    const std::string sound = pickSound ? pickSound() : std::string();
    // Only the sound's file name goes into the tooltip field, replacing its text.
    if (!sound.empty()) InfoBulle->setText(AnsiToQString(ExtractFileName(sound)));
  });
  connect(EditeurMacro, &QPushButton::clicked, this, [this] {
    std::string macro = QStringToAnsi(Macro->text());
    if (editMacro && editMacro(macro)) Macro->setText(AnsiToQString(macro));
  });
  // RefreshPreview does nothing unless "Aperçu" is now current, so the preview is rebuilt from the
  // values as they stand each time that tab is shown.
  connect(Pages, &QTabWidget::currentChanged, this, [this] { RefreshPreview(); });

  // The project's bitmaps fill the list first, and Load then sets the edit text over them.
  for (const std::string& name : ProjectBitmaps()) Bitmap->addItem(AnsiToQString(name));
  // The defaults check one Type and one zone button and set which groups show; EditImageButton may
  // Load over them.
  Load(TImageButtonValues{});
  TranslateForm(this);
  resize(460, 480);
  CenterControlOnMouse(this);
}

void TDlgDBT::ShowFrameAndZone() {
  // The frame shows only for the first two types, and the zone fields only for a particular zone.
  Cadre->setVisible(Type[0]->isChecked() || Type[1]->isChecked());
  zoneFields_->setVisible(ZoneParticuliere->isChecked());
}

void TDlgDBT::Browse() {
  std::string chosen = pickBitmap ? pickBitmap() : std::string();
  if (chosen.empty()) return;
  // The test looks for ".bmp" anywhere in the lowercased path, not only at its end.
  if (AnsiLowerCase(chosen).find(".bmp") == std::string::npos) {
    ShowMessageDlg("Vous devez utiliser une image de type BMP", mtWarning, mbOK);
    return;
  }
  // The folder is remembered, cut to 128 characters, before the picture is taken into the project,
  // so it stays even if that step fails.
  LastImageFolder() = ExtractFilePath(chosen).substr(0, 128);
  // If the picture cannot be taken in, the field keeps its previous name.
  if (!TakePictureIntoProject(chosen)) return;
  Bitmap->setEditText(AnsiToQString(ExtractFileName(chosen)));
}

void TDlgDBT::Load(const TImageButtonValues& v) {
  Bitmap->setEditText(AnsiToQString(v.Bitmap));
  Macro->setText(AnsiToQString(v.Macro));
  (v.OnMouseOver ? AuPassage : AuClic)->setChecked(true);
  // Out-of-range types are clamped (-3 checks the first button, 7 the fifth), so Values always
  // finds one checked.
  Type[std::clamp(v.Type, 0, 4)]->setChecked(true);
  Couleur->SetPosition(v.FrameColour);
  Epaisseur->setValue(v.Thickness);
  (v.Zone ? ZoneParticuliere : BoutonEntier)->setChecked(true);
  ZoneX->setValue(v.X);
  ZoneY->setValue(v.Y);
  ZoneL->setValue(v.L);
  ZoneH->setValue(v.H);
  InfoBulle->setText(AnsiToQString(v.Tooltip));
  // If the page changes here, RefreshPreview runs and returns at once, since "Propriétés" is
  // current.
  Pages->setCurrentIndex(0);
  ShowFrameAndZone();
}

TImageButtonValues TDlgDBT::Values() const {
  TImageButtonValues v;
  // The name is trimmed, as RefreshPreview trims it too, so blanks around it never reach the code.
  v.Bitmap = QStringToAnsi(Bitmap->currentText().trimmed());
  v.Macro = QStringToAnsi(Macro->text());
  v.OnMouseOver = AuPassage->isChecked();
  for (int i = 0; i < 5; ++i)
    if (Type[i]->isChecked()) v.Type = i;
  v.FrameColour = Couleur->Position();
  v.Thickness = Epaisseur->value();
  v.Zone = ZoneParticuliere->isChecked();
  // With the whole button chosen, X, Y, L and H keep the TImageButtonValues defaults, whatever the
  // spins still hold.
  if (v.Zone) {
    v.X = ZoneX->value();
    v.Y = ZoneY->value();
    v.L = ZoneL->value();
    v.H = ZoneH->value();
  }
  v.Tooltip = QStringToAnsi(InfoBulle->text());
  return v;
}

void TDlgDBT::RefreshPreview() {
  if (Pages->currentWidget() != Apercu) return;
  const std::string bitmap = QStringToAnsi(Bitmap->currentText().trimmed());
  if (bitmap.empty()) {
    Apercu->clear();
    return;
  }
  // A file that does not load gives a null image, which ImageButtonPreview returns undrawn.
  const QImage picture(AnsiToQString(ResolveImagePath(bitmap)));
  // Values() is read now, so the drawn zone matches the spins as they stand.
  Apercu->setPixmap(QPixmap::fromImage(ImageButtonPreview(picture, Values())));
}

void TDlgDBT::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc act when released.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void TDlgDBT::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Same result as the OK button.
    done(1);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Same result as Annuler.
    done(2);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

std::string EditImageButton(QWidget* owner, const std::string* params) {
  TDlgDBT form(owner);
  // Without parameters the form keeps the constructor's defaults.
  if (params != nullptr) form.Load(ImageButtonValuesFromParams(params));
  if (form.exec() != 1) return {};
  const TImageButtonValues values = form.Values();
  const std::string code = BuildImageButtonCode(values);
  // An empty code also counts as cancelled, and then the bitmap is not added to the project.
  if (code.empty()) return {};
  AddProjectPicture(values.Bitmap);
  return code;
}

std::string EditImageButtonObject(QWidget* owner, const std::string& params) {
  // An empty parameter text opens the form for a new button.
  return EditImageButton(owner, params.empty() ? nullptr : &params);
}
