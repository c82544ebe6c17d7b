/*
 * Builds the form of a banner object and a popup palette picker. TMainBanniere shows the band's
 * properties on one tab. The other tab holds a TBannerPreview that draws the band's text letter by
 * letter, shifting each letter by a phase that a QTimer advances only while that tab is current.
 * Load and Values convert between the widgets and TBannerValues; the background colour lives in
 * background_, not in a widget, and is set through SetFondValue. Accept lets the form close with 1
 * only when BannerValuesProblem finds nothing, and EditBannerObject turns those values into code.
 * TDlg256Colors grabs the mouse, shows the colour under it and closes on release;
 * ChoosePaletteColor returns that entry.
 */
#include "objects/dialogs/banner_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "mainwindow/palette/palette.h"
#include "objects/dialogs/image_link.h"
#include "project/store/picture_list.h"
#include "services/dialogs/field_dialog.h"
#include "services/files/paths.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/field_codes.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

QColor ToQ(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Entry `index` (from 0) of the fixed palette.
QColor PaletteColour(int index) { return ToQ(PaletteIndexToColor(index + 1)); }

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int step) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  return spin;
}

// Sixteen entries whose text is their index and whose icon is that palette colour, so currentIndex
// is the palette index 0–15 that Values stores.
QComboBox* ColourList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (int i = 0; i < 16; ++i) {
    QPixmap swatch(24, 12);
    swatch.fill(PaletteColour(i));
    list->addItem(QIcon(swatch), QString::number(i));
  }
  return list;
}

}  // namespace

QColor BannerBackground(int value) {
  // kButtonFaceColour stands for the application palette's current button colour; any other value
  // is read as a colour from its low 24 bits.
  if (value == kButtonFaceColour) return QApplication::palette().color(QPalette::Button);
  return ToQ(static_cast<TColor>(value) & 0xFFFFFF);
}

// ---------------------------------------------------------------- preview
TBannerPreview::TBannerPreview(QWidget* parent) : QWidget(parent) { setObjectName("Apercu"); }

void TBannerPreview::SetValues(const TBannerValues& values, const std::string& text) {
  values_ = values;
  text_ = text;
  const std::string picture = values.Picture.empty() ? std::string() : ResolveImagePath(values.Picture);
  // A missing picture file leaves the image null, and only the fill is drawn.
  picture_ = FileExists(picture) ? QImage(AnsiToQString(picture)) : QImage();
  update();
}

void TBannerPreview::Step() {
  // The phase wraps at 1000, so it stays small; it only moves the letters' vertical offsets.
  phase_ = (phase_ + 1) % 1000;
  update();
}

void TBannerPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // An outline shows the band's size even when its colour is the window's.
  painter.translate(4, 4);
  const QRect band(0, 0, values_.Width, values_.Height);
  painter.setPen(palette().color(QPalette::Dark));
  // For a band W wide the outline runs from x −1 to x W, one pixel outside the band on every side.
  painter.drawRect(band.adjusted(-1, -1, 0, 0));
  // Clipping keeps the fill, the tiles and the letters inside the band.
  painter.setClipRect(band);
  QColor back = BannerBackground(values_.Background);
  if (values_.Gradient != 0) {
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0, back);
    // The gradient runs from top to bottom: 1 darkens towards the bottom, and any other non-zero
    // value lightens.
    gradient.setColorAt(1, values_.Gradient == 1 ? back.darker(200) : back.lighter(160));
    painter.fillRect(band, gradient);
  } else {
    painter.fillRect(band, back);
  }
  // The picture is repeated across the band on top of the fill.
  if (!picture_.isNull()) painter.drawTiledPixmap(band, QPixmap::fromImage(picture_));
  QFont font(AnsiToQString(values_.Font));
  font.setPixelSize(std::max(values_.Size, 1));
  font.setBold(values_.Bold);
  font.setItalic(values_.Italic);
  painter.setFont(font);
  const QString text = AnsiToQString(text_);
  // Letters advance by Spacing alone (at least 1), not by their own width: five letters with
  // spacing 12 start at X, X+12, …, X+48.
  int x = values_.X;
  for (int i = 0; i < text.size(); ++i) {
    // A wave moves the letters smoothly in turn; the nervous style shakes them.
    const int dy = values_.Style == 1 ? static_cast<int>(std::lround(4 * std::sin((i + phase_) * 0.6)))
                                      : ((i * 7 + phase_ * 3) % 5) - 2;
    // y is a baseline, so Y plus the ascent puts the letters' top at Y. A wave letter 2 at phase 1
    // gives 4·sin(1.8) ≈ 3.9, rounded to 4; a nervous letter 1 at phase 2 gives (7 + 6) % 5 − 2 =
    // 1, within −2..2 for these non-negative terms.
    const int y = values_.Y + painter.fontMetrics().ascent() + dy;
    // A negative ShadowColour means no shadow; the shadow is drawn first, moved by ShadowOffset on
    // both axes, so the letter lies over it.
    if (values_.ShadowColour >= 0) {
      painter.setPen(PaletteColour(values_.ShadowColour));
      painter.drawText(x + values_.ShadowOffset, y + values_.ShadowOffset, text.mid(i, 1));
    }
    painter.setPen(PaletteColour(values_.TextColour));
    painter.drawText(x, y, text.mid(i, 1));
    x += std::max(values_.Spacing, 1);
  }
}

// ---------------------------------------------------------------- form
TMainBanniere::TMainBanniere(QWidget* owner) : QDialog(owner) {
  setObjectName("MainBanniere");
  setWindowTitle(QString::fromUtf8("Bannière"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Optimisé pour des Hlp,  java en html sinon simple image"), this));
  layout->addWidget(new QLabel(QString::fromUtf8("Objet de peu d'utilité - Déprécié"), this));
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  layout->addWidget(Pages);

  auto* props = new QWidget(Pages);
  auto* grid = new QGridLayout(props);
  auto* size = new QFormLayout();
  L = Spin(props, "L", 10, 9999, 10);
  H = Spin(props, "H", 10, 9999, 10);
  size->addRow(QStringLiteral("L"), L);
  size->addRow(QStringLiteral("H"), H);
  grid->addLayout(size, 0, 0);

  auto* styleBox = new QGroupBox(QString::fromUtf8("Style d'animation du texte"), props);
  auto* styleLayout = new QVBoxLayout(styleBox);
  Nerveux = new QRadioButton(QStringLiteral("Nerveux"), styleBox);
  Nerveux->setObjectName("Nerveux");
  Vague = new QRadioButton(QStringLiteral("Vague"), styleBox);
  Vague->setObjectName("Vague");
  styleLayout->addWidget(Nerveux);
  styleLayout->addWidget(Vague);
  grid->addWidget(styleBox, 0, 1);

  auto* textRow = new QHBoxLayout();
  Texte = new QLineEdit(props);
  Texte->setObjectName("Texte");
  Champ = new QPushButton(QStringLiteral("Champ..."), props);
  Champ->setObjectName("Champ");
  textRow->addWidget(new QLabel(QStringLiteral("Texte"), props));
  textRow->addWidget(Texte, 1);
  textRow->addWidget(Champ);
  grid->addLayout(textRow, 1, 0, 1, 2);

  auto* fontRow = new QHBoxLayout();
  Police = new QFontComboBox(props);
  Police->setObjectName("Police");
  Taille = Spin(props, "Taille", 6, 999, 10);
  Gras = new QCheckBox(QStringLiteral("Gras"), props);
  Gras->setObjectName("Gras");
  Italique = new QCheckBox(QStringLiteral("Italique"), props);
  Italique->setObjectName("Italique");
  fontRow->addWidget(new QLabel(QStringLiteral("Police"), props));
  fontRow->addWidget(Police, 1);
  fontRow->addWidget(new QLabel(QStringLiteral("Taille"), props));
  fontRow->addWidget(Taille);
  fontRow->addWidget(Gras);
  fontRow->addWidget(Italique);
  grid->addLayout(fontRow, 2, 0, 1, 2);

  auto* colours = new QGridLayout();
  CouleurTexte = ColourList(props, "CouleurTexte");
  TableauTexte = new QPushButton(QStringLiteral("Tableau des couleurs "), props);
  TableauTexte->setObjectName("TableauTexte");
  Ombre = new QCheckBox(QStringLiteral("Ombre"), props);
  Ombre->setObjectName("Ombre");
  CouleurOmbre = ColourList(props, "CouleurOmbre");
  TableauOmbre = new QPushButton(QStringLiteral("Tableau des couleurs "), props);
  TableauOmbre->setObjectName("TableauOmbre");
  colours->addWidget(new QLabel(QStringLiteral("Couleur Texte "), props), 0, 0);
  colours->addWidget(CouleurTexte, 0, 1);
  colours->addWidget(TableauTexte, 0, 2);
  colours->addWidget(Ombre, 1, 0);
  colours->addWidget(CouleurOmbre, 1, 1);
  colours->addWidget(TableauOmbre, 1, 2);
  Fond = new QPushButton(QString::fromUtf8("Couleur du fond de la bannière"), props);
  Fond->setObjectName("Fond");
  colours->addWidget(Fond, 2, 0, 1, 2);
  auto* pictureRow = new QHBoxLayout();
  Image = new QComboBox(props);
  Image->setObjectName("Image");
  Image->setEditable(true);
  ChoixImage = new QPushButton(QStringLiteral("..."), props);
  ChoixImage->setObjectName("ChoixImage");
  pictureRow->addWidget(Image, 1);
  pictureRow->addWidget(ChoixImage);
  colours->addWidget(new QLabel(QString::fromUtf8("Image de fond de la bannière"), props), 3, 0);
  colours->addLayout(pictureRow, 3, 1, 1, 2);
  grid->addLayout(colours, 3, 0, 1, 2);
  // The palette picker they open stays available to other callers.
  TableauTexte->hide();
  TableauOmbre->hide();

  auto* offsets = new QFormLayout();
  X = Spin(props, "X", -100, 9999, 10);
  Y = Spin(props, "Y", -100, 9999, 10);
  Decalage = Spin(props, "Decalage", -999, 999, 1);
  Espacement = Spin(props, "Espacement", 0, 999, 2);
  offsets->addRow(QStringLiteral("X"), X);
  offsets->addRow(QStringLiteral("Y"), Y);
  offsets->addRow(QString::fromUtf8("Décalage de l'ombre"), Decalage);
  offsets->addRow(QString::fromUtf8("Espacement entre les caractères"), Espacement);
  grid->addLayout(offsets, 4, 0);
  auto* gradientBox = new QGroupBox(QString::fromUtf8("dégradé seulement en HLP 32 bits"), props);
  auto* gradientLayout = new QVBoxLayout(gradientBox);
  // The array index of each choice is the Gradient value that Load checks and Values reads.
  const char* gradients[3] = {"Normal", "Dégradé sombre", "Dégradé clair"};
  for (int i = 0; i < 3; ++i) {
    Degrade[i] = new QRadioButton(QString::fromUtf8(gradients[i]), gradientBox);
    Degrade[i]->setObjectName(QStringLiteral("Degrade%1").arg(i));
    gradientLayout->addWidget(Degrade[i]);
  }
  grid->addWidget(gradientBox, 4, 1);
  Pages->addTab(props, QString::fromUtf8("Propriétés"));

  Apercu = new TBannerPreview(Pages);
  Pages->addTab(Apercu, QString::fromUtf8("Aperçu"));
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // Steps the preview every 100 ms, once the tab handler below starts it.
  Timer->setInterval(100);
  connect(Timer, &QTimer::timeout, Apercu, &TBannerPreview::Step);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName("Annuler");
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // Default dialogs kept in std::function members so they can be replaced; each button checks that
  // its member is set before calling it.
  chooseColour = [](TColor& color) { return ChooseColor(color); };
  linkImage = [this] { return LinkImageFile(this); };
  chooseField = [this](std::string& markup) { return ChooseFieldDialog(this, markup); };
  connect(Valider, &QPushButton::clicked, this, [this] { Accept(); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  // The shadow colour list can be used only while Ombre is checked.
  connect(Ombre, &QCheckBox::toggled, CouleurOmbre, &QWidget::setEnabled);
  connect(Fond, &QPushButton::clicked, this, [this] {
    // The chooser starts from the colour shown, so the button-face value becomes its actual RGB; a
    // chosen colour is stored as plain RGB from then on.
    const QColor shown = BannerBackground(background_);
    TColor color = RGB(shown.red(), shown.green(), shown.blue());
    if (chooseColour && chooseColour(color)) SetFondValue(static_cast<int>(color & 0xFFFFFF));
  });
  connect(ChoixImage, &QPushButton::clicked, this, [this] {
    const std::string name = linkImage ? linkImage() : std::string();
    // An empty answer, or a name whose resolved file is missing, changes nothing.
    if (name.empty() || !FileExists(ResolveImagePath(name))) return;
    // MatchFixedString ignores case, so a name differing only in case is not added twice.
    if (Image->findText(AnsiToQString(name), Qt::MatchFixedString) < 0) Image->addItem(AnsiToQString(name));
    Image->setEditText(AnsiToQString(name));
  });
  connect(Champ, &QPushButton::clicked, this, [this] {
    std::string markup;
    // The markup goes in at the cursor of Texte, replacing any selection.
    if (chooseField && chooseField(markup)) Texte->insert(AnsiToQString(markup));
  });
  // The animation runs only while it can be seen.
  connect(Pages, &QTabWidget::currentChanged, this, [this] {
    // The preview takes a fresh copy of the values each time its tab is entered; edits on the
    // other tab show only then.
    if (Pages->currentWidget() == Apercu) {
      RefreshPreview();
      Timer->start();
    } else {
      Timer->stop();
    }
  });

  for (const std::string& name : ProjectBitmaps(true)) Image->addItem(AnsiToQString(name));
  // The defaults fill the form, so EditBannerObject needs to reload only when it has parameters.
  Load(TBannerValues{});
  TranslateForm(this);
  resize(520, 520);
  CenterControlOnMouse(this);
}

void TMainBanniere::SetFondValue(int value) {
  background_ = value;
  const QColor c = BannerBackground(value);
  // The text colour follows the background's lightness: white (255) gets black text, navy (about
  // 64) gets white.
  Fond->setStyleSheet(QStringLiteral("QPushButton#Fond { background: %1; color: %2; }")
                          .arg(c.name(), c.lightness() > 128 ? "black" : "white"));
}

void TMainBanniere::Load(const TBannerValues& v) {
  L->setValue(v.Width);
  H->setValue(v.Height);
  (v.Style == 1 ? Vague : Nerveux)->setChecked(true);
  Texte->setText(AnsiToQString(v.Text));
  // No font named: the first one.
  if (v.Font.empty()) {
    Police->setCurrentIndex(0);
  } else {
    Police->setCurrentFont(QFont(AnsiToQString(v.Font)));
    // Setting the edit text after setCurrentFont makes the field show the stored name as written,
    // whichever entry was selected.
    Police->setEditText(AnsiToQString(v.Font));
  }
  Taille->setValue(v.Size);
  Gras->setChecked(v.Bold);
  Italique->setChecked(v.Italic);
  // A colour outside 0–15 shows as entry 0.
  CouleurTexte->setCurrentIndex(v.TextColour >= 0 && v.TextColour < 16 ? v.TextColour : 0);
  Ombre->setChecked(v.ShadowColour >= 0);
  // Set directly as well, because setChecked emits toggled only when the state changes.
  CouleurOmbre->setEnabled(v.ShadowColour >= 0);
  CouleurOmbre->setCurrentIndex(v.ShadowColour >= 0 && v.ShadowColour < 16 ? v.ShadowColour : 0);
  SetFondValue(v.Background);
  Image->setEditText(AnsiToQString(v.Picture));
  X->setValue(v.X);
  Y->setValue(v.Y);
  Decalage->setValue(v.ShadowOffset);
  Espacement->setValue(v.Spacing);
  // The value is clamped: 5 checks "Dégradé clair" and −1 checks "Normal".
  Degrade[std::clamp(v.Gradient, 0, 2)]->setChecked(true);
  // The form opens on the properties tab; when the preview was current, this change stops the
  // timer.
  Pages->setCurrentIndex(0);
}

TBannerValues TMainBanniere::Values() const {
  TBannerValues v;
  v.Width = L->value();
  v.Height = H->value();
  v.Style = Vague->isChecked() ? 1 : 0;
  v.Text = QStringToAnsi(Texte->text());
  v.Font = QStringToAnsi(Police->currentText().trimmed());
  v.Size = Taille->value();
  v.Bold = Gras->isChecked();
  v.Italic = Italique->isChecked();
  v.TextColour = CouleurTexte->currentIndex();
  // −1 when Ombre is unchecked, the value Load reads as no shadow.
  v.ShadowColour = Ombre->isChecked() ? CouleurOmbre->currentIndex() : -1;
  v.Background = background_;
  v.Picture = QStringToAnsi(Image->currentText().trimmed());
  v.X = X->value();
  v.Y = Y->value();
  v.ShadowOffset = Decalage->value();
  v.Spacing = Espacement->value();
  // Degrade[0], or no button checked, gives 0.
  v.Gradient = Degrade[1]->isChecked() ? 1 : Degrade[2]->isChecked() ? 2 : 0;
  return v;
}

void TMainBanniere::RefreshPreview() {
  const TBannerValues v = Values();
  // The text goes through SubstituteFields, so the preview shows field markup already replaced.
  Apercu->SetValues(v, SubstituteFields(v.Text));
}

void TMainBanniere::Accept() {
  const std::string problem = BannerValuesProblem(Values());
  // A problem is shown and the form stays open.
  if (!problem.empty()) {
    ShowMessageDlg(problem, mtWarning, mbOK);
    return;
  }
  done(1);
}

std::string EditBannerObject(QWidget* owner, const std::string* params) {
  TMainBanniere form(owner);
  if (params != nullptr) form.Load(BannerValuesFromParams(params));
  if (form.exec() != 1) return {};
  const TBannerValues values = form.Values();
  const std::string picture = values.Picture.empty() ? std::string() : ResolveImagePath(values.Picture);
  // The picture joins the project by its file name only when its resolved file exists.
  if (FileExists(picture)) AddProjectPicture(ExtractFileName(values.Picture), true);
  return BuildBannerCode(values);
}

// ---------------------------------------------------------------- palette picker
QImage TDlg256Colors::PaletteImage() {
  // A black image with 11 rows of 16 squares, 13 pixels wide on an 18-pixel pitch from (4,4).
  // Square 16·row + column covers entries 0–175, and row 10, column 15 sits at (274,184).
  QImage image(292, 201, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  for (int row = 0; row < 11; ++row)
    for (int column = 0; column < 16; ++column)
      painter.fillRect(4 + 18 * column, 4 + 18 * row, 13, 13, PaletteColour(16 * row + column));
  return image;
}

TDlg256Colors::TDlg256Colors(QWidget* owner) : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("Dlg256Colors");
  // Mouse tracking updates the readout while no button is held.
  setMouseTracking(true);
  Picture = new QLabel(this);
  Picture->setObjectName("Picture");
  Picture->setPixmap(QPixmap::fromImage(PaletteImage()));
  Picture->setGeometry(0, 0, 292, 201);
  // The picture lets mouse events through, so the dialog's own handlers see every move and click
  // over the squares.
  Picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  Swatch = new QLabel(this);
  Swatch->setObjectName("Swatch");
  Swatch->setGeometry(300, 8, 48, 32);
  Swatch->setAlignment(Qt::AlignCenter);
  R = new QLabel(QStringLiteral("R : "), this);
  G = new QLabel(QStringLiteral("G : "), this);
  B = new QLabel(QStringLiteral("B : "), this);
  R->setGeometry(300, 50, 60, 18);
  G->setGeometry(300, 70, 60, 18);
  B->setGeometry(300, 90, 60, 18);
  setFixedSize(364, 205);
}

TDlg256Colors::~TDlg256Colors() {
  if (grabbed_) releaseMouse();
}

void TDlg256Colors::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The mouse is grabbed on the first show only, so moves and the release reach the picker
  // wherever the pointer is; the destructor releases it.
  if (!grabbed_) {
    grabMouse();
    grabbed_ = true;
  }
}

void TDlg256Colors::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  index_ = PalettePickerIndex(p.x(), p.y());
  // Off the squares, the last readout stays.
  if (index_ < 0) return;
  const QColor c = PaletteColour(index_);
  Swatch->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(c.name(), c.lightness() > 128 ? "black" : "white"));
  Swatch->setText(QString::number(index_));
  R->setText(QStringLiteral("R : %1").arg(c.red()));
  G->setText(QStringLiteral("G : %1").arg(c.green()));
  B->setText(QStringLiteral("B : %1").arg(c.blue()));
}

// The press is taken but chooses nothing; the release decides.
void TDlg256Colors::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TDlg256Colors::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  index_ = PalettePickerIndex(p.x(), p.y());
  // A release off the squares rejects, and ChoosePaletteColor then returns false.
  done(index_ >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

bool ChoosePaletteColor(QWidget* owner, int left, int top, TColor& colour, int& index) {
  TDlg256Colors picker(owner);
  picker.move(left, top);
  if (picker.exec() != QDialog::Accepted || picker.Index() < 0) return false;
  index = picker.Index();
  // The same +1 shift as PaletteColour, so the colour matches the square chosen.
  colour = PaletteIndexToColor(index + 1);
  return true;
}
