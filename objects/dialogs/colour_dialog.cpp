/*
 * Builds and runs the colour picker and its two drawing widgets, and wraps the platform's colour
 * dialog around the personal colours. TColourSwatch paints one colour and reports mouse releases
 * through its released callback. TWebColourPicture paints the web grid from one shared image and
 * reports hovered, released and left cells. The TkaskColor constructor wires these callbacks so
 * that left clicks on web cells and on preset, personal, previous and variant swatches end in
 * MakeCurrent, which updates the current colour, the variants and every tooltip. The personal
 * slots read from and write into CustomColors, the same name=value list that
 * ExecuteStandardColorDialog and ChooseStandardColor exchange with the INI section.
 */
#include "objects/dialogs/colour_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "objects/dialogs/colour_values.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/file_values.h"
#include "services/windows/message_box.h"

namespace {
constexpr char kPersonalColours[] = "Couleurs personnelles";
// The black slot takes the index just after the personal slots, so Slot() maps 0..kPersonalSlots-1
// to Perso and kBlackSlot to Noir.
constexpr int kBlackSlot = kPersonalSlots;

// Channels are copied one by one between the two colour types, and no alpha is carried over.
QColor ToQColor(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Each cell is one solid rectangle from WebColourAt, so any pixel of a cell gives back its colour;
// WebColour relies on this by reading the centre.
QImage MakeWebPicture() {
  QImage image(kWebColumns * kWebCell, kWebRows * kWebCell, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int row = 0; row < kWebRows; ++row)
    for (int column = 0; column < kWebColumns; ++column)
      painter.fillRect(column * kWebCell, row * kWebCell, kWebCell, kWebCell, ToQColor(WebColourAt(column, row)));
  return image;
}
}  // namespace

// ---------------------------------------------------------------- swatch
TColourSwatch::TColourSwatch(QWidget* parent, const QString& name, QSize size) : QFrame(parent) {
  setObjectName(name);
  setFixedSize(size);
}

void TColourSwatch::SetColour(TColor color) {
  // Only the low 24 bits are kept, so the swatch shows and returns a plain RGB value.
  color_ = color & 0xFFFFFF;
  update();
}

void TColourSwatch::SetOutline(bool shown, TColor outline) {
  outlined_ = shown;
  outline_ = outline;
  update();
}

void TColourSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(color_));
  if (outlined_) {
    // Two pixels inside the swatch, so that its neighbours never cover it.
    painter.setPen(QPen(ToQColor(outline_), 2));
    // A 2-pixel pen is centred on its rectangle, so shrinking it by 1 on each side keeps the whole
    // line inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  } else {
    // Without an outline a 1-pixel grey frame is drawn; the -1 keeps the right and bottom edges
    // inside the widget.
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
  // The callback fires only when the release happens inside the swatch, so dragging off it cancels
  // the click. The button is passed on so a slot can tell left from right.
  if (released && rect().contains(event->position().toPoint())) released(event->button());
}

// ---------------------------------------------------------------- web colours
TWebColourPicture::TWebColourPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("Web");
  // The widget has exactly the picture's size, so points inside it fall on cells.
  setFixedSize(Picture().size());
  // Mouse tracking delivers moves with no button held, so the marker follows a plain hover.
  setMouseTracking(true);
}

const QImage& TWebColourPicture::Picture() const {
  // One picture for every opening of the picker.
  static const QImage picture = MakeWebPicture();
  return picture;
}

void TWebColourPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

namespace {
bool CellAt(const QPoint& p, int& column, int& row) {
  // Negative points are refused first, because integer division would round them into column or
  // row 0.
  if (p.x() < 0 || p.y() < 0) return false;
  column = p.x() / kWebCell;
  row = p.y() / kWebCell;
  return column < kWebColumns && row < kWebRows;
}
}  // namespace

void TWebColourPicture::mouseMoveEvent(QMouseEvent* event) {
  int column = 0, row = 0;
  if (CellAt(event->position().toPoint(), column, row)) {
    if (hovered) hovered(column, row);
  } else if (left) {
    left();
  }
}

void TWebColourPicture::mouseReleaseEvent(QMouseEvent* event) {
  int column = 0, row = 0;
  if (CellAt(event->position().toPoint(), column, row) && released) released(column, row);
}

void TWebColourPicture::leaveEvent(QEvent*) {
  if (left) left();
}

// ---------------------------------------------------------------- the picker
TkaskColor::TkaskColor(QWidget* owner) : QDialog(owner) {
  setObjectName("kaskColor");
  setWindowTitle(QString::fromUtf8(" Sélection d'une couleur"));
  auto* layout = new QVBoxLayout(this);
  // The close button ends with result 2, like Escape, so Execute reports it as not validated.
  Bar = AddCaptionBar(this, layout, "X", 4);
  Bar.caption->setText(QString::fromUtf8(" Sélection d'une couleur"));
  connect(Bar.close, &QAbstractButton::clicked, this, [this] { done(2); });

  auto* body = new QHBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(body);

  // The web colours, with the marker that follows the pointer.
  auto* webGroup = new QGroupBox(QStringLiteral("Standard Web"), this);
  webGroup->setObjectName("GroupWeb");
  auto* webLayout = new QVBoxLayout(webGroup);
  Web = new TWebColourPicture(webGroup);
  webLayout->addWidget(Web);
  webLayout->addStretch();
  // The marker is 4 pixels larger than a cell and later moved 2 pixels up and left, so it frames
  // the hovered cell. Because it ignores the mouse, moves and releases still reach the picture
  // beneath it.
  Marqueur = new TColourSwatch(webGroup, "Marqueur", QSize(kWebCell + 4, kWebCell + 4));
  Marqueur->setAttribute(Qt::WA_TransparentForMouseEvents);
  Marqueur->SetOutline(true, RGB(255, 255, 255));
  Marqueur->hide();
  Web->hovered = [this](int column, int row) {
    const TColor color = WebColour(column, row);
    Marqueur->SetColour(color);
    Marqueur->setToolTip(AnsiToQString(ColourHint(color, decimal_)));
    // Web and the marker share webGroup as parent, so Web->pos() plus the cell offset is in the
    // marker's own coordinates.
    Marqueur->move(Web->pos() + QPoint(column * kWebCell - 2, row * kWebCell - 2));
    Marqueur->show();
    Marqueur->raise();
  };
  Web->left = [this] { Marqueur->hide(); };
  // Releasing on a cell makes its colour current and rewrites the channel boxes.
  Web->released = [this](int column, int row) { MakeCurrent(WebColour(column, row), true); };
  body->addWidget(webGroup);

  auto* side = new QVBoxLayout();
  body->addLayout(side);
  auto* presetGroup = new QGroupBox(QString::fromUtf8("Sélection Varnel"), this);
  presetGroup->setObjectName("GroupVarnel");
  auto* presetGrid = new QGridLayout(presetGroup);
  presetGrid->setSpacing(3);
  // Sixteen presets in two rows of 8. Each goes into swatches_, so its tooltip follows the decimal
  // setting.
  for (int i = 0; i < 16; ++i) {
    Presets[i] = new TColourSwatch(presetGroup, QStringLiteral("Preset%1").arg(i + 1), QSize(16, 16));
    Presets[i]->SetColour(PresetColours()[i]);
    Presets[i]->released = [this, i](Qt::MouseButton) { MakeCurrent(Presets[i]->Colour(), true); };
    presetGrid->addWidget(Presets[i], i / 8, i % 8);
    swatches_.push_back(Presets[i]);
  }
  Noir = new TColourSwatch(presetGroup, "Noir", QSize(16, 16));
  // Noir goes on the third row and gets no colour here, so it keeps the swatch default 0. Its
  // click handler is set with the slots below.
  presetGrid->addWidget(Noir, 2, 0);
  swatches_.push_back(Noir);
  side->addWidget(presetGroup);

  auto* personalGroup = new QGroupBox(QString::fromUtf8("Mes préférées"), this);
  personalGroup->setObjectName("GroupPerso");
  auto* personalGrid = new QGridLayout(personalGroup);
  personalGrid->setSpacing(3);
  for (int i = 0; i < kPersonalSlots; ++i) {
    Perso[i] = new TColourSwatch(personalGroup, AnsiToQString(PersonalSlotName(i)), QSize(16, 16));
    personalGrid->addWidget(Perso[i], i / 8, i % 8);
    swatches_.push_back(Perso[i]);
  }
  // Slots 0..kBlackSlot cover the personal swatches and Noir. This has to run after both loops,
  // because Slot() returns the pointers they filled.
  for (int slot = 0; slot <= kBlackSlot; ++slot) {
    Slot(slot)->released = [this, slot](Qt::MouseButton button) {
      SelectSlot(slot);
      // The right button only chooses the slot that "Préférée" fills.
      if (button == Qt::LeftButton) MakeCurrent(Slot(slot)->Colour(), true);
    };
  }
  Preferee = new QPushButton(QString::fromUtf8("Préférée"), personalGroup);
  Preferee->setObjectName("Preferee");
  Preferee->setToolTip(QString::fromUtf8("Ajouter aux couleurs préférées"));
  Preferee->setAutoDefault(false);
  connect(Preferee, &QPushButton::clicked, this, [this] { AddToPreferred(); });
  personalGrid->addWidget(Preferee, 2, 0, 1, 8);
  side->addWidget(personalGroup);
  side->addStretch();

  // The current colour, the previous one and the variants.
  auto* shades = new QGridLayout();
  shades->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(shades);
  Couleur = new TColourSwatch(this, "Couleur", QSize(56, 36));
  swatches_.push_back(Couleur);
  shades->addWidget(Couleur, 0, 0, 2, 1);
  auto* previousLabel = new QLabel(QString::fromUtf8("Précédente"), this);
  previousLabel->setObjectName("LabelPrecedente");
  shades->addWidget(previousLabel, 0, 1);
  Precedente = new TColourSwatch(this, "Precedente", QSize(24, 16));
  Precedente->released = [this](Qt::MouseButton) { MakeCurrent(Precedente->Colour(), true); };
  swatches_.push_back(Precedente);
  shades->addWidget(Precedente, 1, 1);
  for (int i = 0; i < 3; ++i) {
    Clair[i] = new TColourSwatch(this, QStringLiteral("Clair%1").arg(i + 1), QSize(20, 16));
    Fonce[i] = new TColourSwatch(this, QStringLiteral("Fonce%1").arg(i + 1), QSize(20, 16));
    Clair[i]->released = [this, i](Qt::MouseButton) { MakeCurrent(Clair[i]->Colour(), true); };
    Fonce[i]->released = [this, i](Qt::MouseButton) { MakeCurrent(Fonce[i]->Colour(), true); };
    shades->addWidget(Clair[i], 0, 2 + i);
    shades->addWidget(Fonce[i], 1, 2 + i);
    swatches_.push_back(Clair[i]);
    swatches_.push_back(Fonce[i]);
  }
  Intensite = new QSlider(Qt::Horizontal, this);
  Intensite->setObjectName("Intensite");
  Intensite->setRange(0, 64);
  Intensite->setValue(0);
  Intensite->setToolTip(QString::fromUtf8("Variateur d'intensité"));
  // Moving the slider only recomputes the variants; the current colour stays as it is.
  connect(Intensite, &QSlider::valueChanged, this, [this] { ShowVariants(); });
  shades->addWidget(Intensite, 2, 2, 1, 3);
  shades->setColumnStretch(5, 1);

  // The channels.
  auto* channels = new QHBoxLayout();
  channels->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(channels);
  const auto addBox = [&](const char* label, const char* name) {
    auto* caption = new QLabel(QString::fromUtf8(label), this);
    caption->setObjectName(QString("Label") + name);
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setFixedWidth(40);
    channels->addWidget(caption);
    channels->addWidget(box);
    connect(box, &QLineEdit::textEdited, this, [this, box] { ChannelEdited(box); });
    return box;
  };
  Rouge = addBox("Rouge", "Rouge");
  Vert = addBox("Vert", "Vert");
  Bleu = addBox("Bleu", "Bleu");
  Decimal = new QCheckBox(QString::fromUtf8("décimal"), this);
  Decimal->setObjectName("Decimal");
  Decimal->setChecked(true);
  connect(Decimal, &QCheckBox::toggled, this, [this](bool on) { SetDecimal(on); });
  channels->addWidget(Decimal);
  channels->addStretch();

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(buttons);
  Autres = new QPushButton(QString::fromUtf8("Autres couleurs..."), this);
  Autres->setObjectName("Autres");
  Autres->setAutoDefault(false);
  // The button's lambda checks chooseOther for emptiness because it can be replaced after
  // construction.
  chooseOther = [this](TColor& color, TStringList& custom) { return ExecuteStandardColorDialog(this, color, custom); };
  connect(Autres, &QPushButton::clicked, this, [this] {
    TColor color = current_;
    if (chooseOther && chooseOther(color, CustomColors)) {
      MakeCurrent(color, true);
      // After an OK the list may hold rewritten slots, and reloading repaints them. A copy is
      // passed because LoadCustomColors assigns CustomColors from its argument.
      LoadCustomColors(TStringList(CustomColors));
    }
  });
  buttons->addWidget(Autres);
  buttons->addStretch();
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setAutoDefault(false);
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  buttons->addWidget(Valider);

  // The order matters. SelectSlot first gives selected_ a drawn outline. SetDecimal installs the
  // validators before any text is written. MakeCurrent(0) then fills the boxes with black and
  // computes the variants and tooltips.
  SelectSlot(0);
  SetDecimal(true);
  MakeCurrent(0, true);
  TranslateForm(this);
  adjustSize();
  CenterControlOnMouse(this);
}

// Any value other than kBlackSlot indexes Perso directly, so it has to lie in 0..kPersonalSlots-1.
TColourSwatch* TkaskColor::Slot(int slot) const { return slot == kBlackSlot ? Noir : Perso[slot]; }

TColor TkaskColor::WebColour(int column, int row) const {
  const QImage& picture = Web->Picture();
  // The centre pixel of the shared picture is read, so the colour is exactly what is painted.
  // Column and row come from CellAt, which keeps them inside the grid.
  return FromQColor(picture.pixelColor(column * kWebCell + kWebCell / 2, row * kWebCell + kWebCell / 2));
}

void TkaskColor::SetColor(TColor color) { MakeCurrent(color & 0xFFFFFF, true); }

void TkaskColor::MakeCurrent(TColor color, bool rewriteBoxes) {
  current_ = color & 0xFFFFFF;
  Couleur->SetColour(current_);
  // rewriteBoxes is false when the colour comes from typing in a box, so the text being edited and
  // its cursor are left alone.
  if (rewriteBoxes) {
    Rouge->setText(AnsiToQString(ChannelText(GetRValue(current_), decimal_)));
    Vert->setText(AnsiToQString(ChannelText(GetGValue(current_), decimal_)));
    Bleu->setText(AnsiToQString(ChannelText(GetBValue(current_), decimal_)));
  }
  ShowVariants();
}

void TkaskColor::ShowVariants() {
  for (int i = 0; i < 3; ++i) {
    // Both rows use the slider value 0..64; at 0 the steps for i = 0, 1, 2 are 64, 32 and 96.
    Clair[i]->SetColour(ColourVariant(current_, Intensite->value(), i, true));
    Fonce[i]->SetColour(ColourVariant(current_, Intensite->value(), i, false));
  }
  RefreshHints();
}

void TkaskColor::RefreshHints() {
  // The tooltip of every swatch in swatches_ is rebuilt, so each change of colour or base ends
  // here.
  for (TColourSwatch* swatch : swatches_) swatch->setToolTip(AnsiToQString(ColourHint(swatch->Colour(), decimal_)));
}

void TkaskColor::SetDecimal(bool decimal) {
  // The boxes are read in the old base before decimal_ changes. Read after, "FF" taken as decimal
  // would stop at "F" and give 0.
  const bool changed = decimal != decimal_;
  const int r = ReadChannel(QStringToAnsi(Rouge->text()), decimal_);
  const int g = ReadChannel(QStringToAnsi(Vert->text()), decimal_);
  const int b = ReadChannel(QStringToAnsi(Bleu->text()), decimal_);
  decimal_ = decimal;
  {
    // Blocking signals stops setChecked from calling SetDecimal again through the toggled
    // connection.
    const QSignalBlocker quiet(Decimal);
    Decimal->setChecked(decimal);
  }
  const QString allowed = decimal ? QStringLiteral("[0-9]{0,3}") : QStringLiteral("[0-9A-Fa-f]{0,2}");
  for (QLineEdit* box : {Rouge, Vert, Bleu}) {
    // Validators and max length allow up to 3 decimal digits or 2 hexadecimal digits per box.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), box));
    box->setMaxLength(decimal ? 3 : 2);
  }
  // The text is rewritten only on a real change of base, so repeating the same setting leaves the
  // boxes as typed.
  if (changed) {
    Rouge->setText(AnsiToQString(ChannelText(r, decimal)));
    Vert->setText(AnsiToQString(ChannelText(g, decimal)));
    Bleu->setText(AnsiToQString(ChannelText(b, decimal)));
  }
  RefreshHints();
}

void TkaskColor::ChannelEdited(QLineEdit* box) {
  const std::string text = QStringToAnsi(box->text());
  // In decimal, a value above 255 is replaced by "255" at once. Hexadecimal needs no such check,
  // because two digits never exceed FF.
  if (decimal_ && !text.empty() && std::atoi(text.c_str()) > 255) {
    // A channel cannot go above 255: the box says so at once.
    box->setText(QStringLiteral("255"));
  }
  // The colour is rebuilt from all three boxes, and an empty box reads as 0.
  MakeCurrent(RGB(ReadChannel(QStringToAnsi(Rouge->text()), decimal_),
                  ReadChannel(QStringToAnsi(Vert->text()), decimal_),
                  ReadChannel(QStringToAnsi(Bleu->text()), decimal_)),
              false);
}

void TkaskColor::SelectSlot(int slot) {
  // An out-of-range slot is ignored. The old slot's outline is cleared before the new one is
  // drawn, 64 darker than its own colour.
  if (slot < 0 || slot > kBlackSlot) return;
  Slot(selected_)->SetOutline(false, 0);
  selected_ = slot;
  Slot(slot)->SetOutline(true, Darker64(Slot(slot)->Colour()));
}

void TkaskColor::AddToPreferred() {
  TColourSwatch* slot = Slot(selected_);
  slot->SetColour(current_);
  slot->SetOutline(true, Darker64(current_));
  // Noir is only repainted. Personal slots are also stored in CustomColors as six hexadecimal
  // digits.
  if (selected_ < kPersonalSlots) CustomColors.SetValues(PersonalSlotName(selected_), PersonalColourText(current_));
  RefreshHints();
}

void TkaskColor::LoadCustomColors(const TStringList& colours) {
  CustomColors.Assign(colours);
  for (int i = 0; i < colours.Count(); ++i) {
    // Names other than the personal slot names are skipped. A value that does not read as a colour
    // leaves its swatch as it was.
    const int slot = PersonalSlotOf(colours.Names(i));
    if (slot < 0) continue;
    if (const auto color = ReadPersonalColour(colours.ValueFromIndex(i))) Perso[slot]->SetColour(*color);
  }
  // Reselecting redraws the outline from the slot's possibly new colour.
  SelectSlot(selected_);
  RefreshHints();
}

void TkaskColor::SetPreviousColor(TColor color, TColor outline) {
  Precedente->SetColour(color);
  Precedente->SetOutline(true, outline);
  RefreshHints();
}

bool TkaskColor::Execute() { return exec() == 1; }

void TkaskColor::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter) {
    // In a channel box Enter goes on to the next box; elsewhere it validates.
    QLineEdit* const order[] = {Rouge, Vert, Bleu};
    for (int i = 0; i < 3; ++i) {
      if (focusWidget() == order[i]) {
        // The modulo wraps Bleu back to Rouge. selectAll lets the next value be typed over the old
        // one.
        order[(i + 1) % 3]->setFocus();
        order[(i + 1) % 3]->selectAll();
        return;
      }
    }
    // Enter outside the boxes closes with 1, the result Execute treats as validated.
    done(1);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Escape closes with 2, like the close button.
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Presses and moves on the dialog's own area are handed to drag_.
void TkaskColor::mousePressEvent(QMouseEvent* event) { drag_.Press(this, event); }
void TkaskColor::mouseMoveEvent(QMouseEvent* event) {
  drag_.Move(this, event);
  // Leaving the web colours for the rest of the form hides the marker.
  if (!Web->rect().contains(Web->mapFrom(this, event->position().toPoint()))) Marqueur->hide();
}

// ---------------------------------------------------------------- the platform's dialog
bool ExecuteStandardColorDialog(QWidget* owner, TColor& color, TStringList& custom) {
  // The platform dialog keeps its custom colours for the whole process: they
  // are set from the list before and put back after, so that only the list
  // carries them.
  std::array<QColor, kPersonalSlots> before{}, loaded{};
  // before holds the process-wide values to restore afterwards. loaded holds what was set, so that
  // changes can be found after the dialog. A slot whose text does not read as a colour is shown
  // black.
  for (int i = 0; i < kPersonalSlots; ++i) {
    before[i] = QColorDialog::customColor(i);
    const auto value = ReadPersonalColour(custom.Values(PersonalSlotName(i)));
    loaded[i] = value ? ToQColor(*value) : QColor(Qt::black);
    QColorDialog::setCustomColor(i, loaded[i]);
  }
  QColorDialog dialog(ToQColor(color), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  CenterControlOnMouse(&dialog);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < kPersonalSlots; ++i) {
    const QColor now = QColorDialog::customColor(i);
    // Only a slot changed in the dialog is rewritten, so that a value the
    // program cannot read goes back as it was.
    if (confirmed && now.rgb() != loaded[i].rgb())
      custom.SetValues(PersonalSlotName(i), PersonalColourText(FromQColor(now)));
    QColorDialog::setCustomColor(i, before[i]);
  }
  // On cancel the caller's colour is left untouched.
  if (confirmed) color = FromQColor(dialog.selectedColor());
  return confirmed;
}

bool ChooseStandardColor(QWidget* owner, TColor& color, TIniFile32* ini) {
  TStringList custom;
  // Without an INI the dialog runs on an empty list, so every personal slot starts black and
  // nothing is saved.
  if (ini != nullptr) ini->ReadSectionValues(kPersonalColours, custom);
  if (!ExecuteStandardColorDialog(owner, color, custom)) return false;
  if (ini != nullptr) {
    const bool autoSave = ini->AutoSave;
    // AutoSave is off during the section write and restored after. The file is then updated once,
    // and only if AutoSave was on.
    ini->AutoSave = false;
    WriteIniSectionValues(ini, kPersonalColours, &custom);
    ini->AutoSave = autoSave;
    if (autoSave) ini->UpdateFile();
  }
  return true;
}
