/*
 * Builds the "Incorporer Bouton" form and runs it for RunButtonDialog. Load fills the widgets from
 * a TButtonValues, and Values reads them back. The preview page calls Values through a callback
 * each time it paints, so it always draws the form's current state. The colour, glyph and macro
 * buttons go through replaceable std::function members. The form ends with done(1) on "Valider"
 * and done(2) on "Annuler" or Escape, and RunButtonDialog builds code only for result 1.
 */
#include "objects/dialogs/button_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/macro_editor.h"
#include "mainwindow/palette/palette.h"
#include "objects/dialogs/glyph_chooser.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"

namespace {
constexpr const char* kButtonHelpPage = "html/objets_boutons.htm";
// Side in pixels of one cell of the colour grid; the grid is 8 columns by 2 rows of such cells.
constexpr int kGridSide = 18;

QColor ToQ(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Replaces every comma typed into the edit by a blank, the caret kept.
void BlankCommas(QLineEdit* edit) {
  // setText fires textChanged again, but the second pass finds no comma and returns at once, so
  // there is no loop. A comma becomes exactly one blank, so the length stays the same and the
  // saved caret position is still valid.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    if (!text.contains(',')) return;
    const int caret = edit->cursorPosition();
    QString blanked = text;
    blanked.replace(',', ' ');
    edit->setText(blanked);
    edit->setCursorPosition(caret);
  });
}

}  // namespace

// ---------------------------------------------------------------- colour grid
TStandardColourGrid::TStandardColourGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("ColorPen");
  // The extra pixel keeps the right and bottom border lines of the last cells inside the widget (8
  // × 18 + 1 = 145 by 2 × 18 + 1 = 37).
  setFixedSize(8 * kGridSide + 1, 2 * kGridSide + 1);
}

void TStandardColourGrid::SetPosition(int position) {
  // Out-of-range positions, including ones passed in by Load, are pulled into 1..16: 0 becomes 1
  // and 20 becomes 16.
  position_ = std::clamp(position, 1, 16);
  update();
}

void TStandardColourGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < 16; ++i) {
    // Cell i sits at column i % 8 and row i / 8 and shows palette index i + 1; for example, i = 10
    // is drawn at (36, 18) with colour 11.
    const QRect cell((i % 8) * kGridSide, (i / 8) * kGridSide, kGridSide, kGridSide);
    painter.fillRect(cell, ToQ(PaletteIndexToColor(i + 1)));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(cell);
  }
  // The chosen colour is marked "FG", as colour grids do.
  const QRect chosen(((position_ - 1) % 8) * kGridSide, ((position_ - 1) / 8) * kGridSide, kGridSide, kGridSide);
  const TColor c = PaletteIndexToColor(position_);
  // Black text on light colours, white on dark: when the channel sum is over 380, black is used.
  // White (765) and grey 128 (384) get black; grey 120 (360) gets white.
  painter.setPen(GetRValue(c) + GetGValue(c) + GetBValue(c) > 380 ? QColor(Qt::black) : QColor(Qt::white));
  painter.drawText(chosen, Qt::AlignCenter, QStringLiteral("FG"));
}

void TStandardColourGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Releases outside the 144 × 36 cell area, such as on the extra border pixel, are ignored.
  if (at.x() < 0 || at.y() < 0 || at.x() >= 8 * kGridSide || at.y() >= 2 * kGridSide) return;
  // Maps the release point back to a position. A release at (40, 20) gives row 1 and column 2, so
  // 1 × 8 + 2 + 1 = 11.
  SetPosition(at.y() / kGridSide * 8 + at.x() / kGridSide + 1);
}

// ---------------------------------------------------------------- preview
void PaintButtonPreview(QPainter& painter, QSize size, const TButtonValues& v) {
  // Centres a width × height box inside `size`; when the box is larger, the offset is clamped to
  // 0, so it starts at the edge.
  const auto origin = [&](int width, int height) {
    return QPoint(std::max((size.width() - width) / 2, 0), std::max((size.height() - height) / 2, 0));
  };
  if (!v.Custom) {
    const std::string caption = " " + v.Caption + " ";
    // A standard button is sized from its caption padded with one blank on each side: 7 px per
    // character plus 14, and 25 px high. For "OK" the padded caption has 4 characters, giving 42 ×
    // 25.
    const QPoint at = origin(static_cast<int>(caption.size()) * 7 + 14, 25);
    DrawButton(painter, at.x(), at.y(), caption, 1);
    return;
  }
  TButtonParams p;
  p.Caption = v.Caption;
  p.Width = v.Width;
  p.Flat = v.Smooth;
  p.Height = v.Height;
  p.ButtonColor = v.Background;
  // TextColour is a grid position (1..16) and is turned into the palette colour here.
  p.CaptionColor = PaletteIndexToColor(v.TextColour);
  p.Layout = v.GlyphPosition;
  p.Bevel = v.Border;
  p.Shadow = v.Shadow ? 1 : 0;
  QImage glyph;
  if (const int number = ButtonGlyphNumber(v.Glyph); number > 0) {
    glyph = GetButtonGlyph(number);
    if (!glyph.isNull()) {
      // Glyphs wider than 35 px lose their last pixel column before drawing.
      if (glyph.width() > 35) glyph = glyph.copy(0, 0, glyph.width() - 1, glyph.height());
      glyph = glyph.convertToFormat(QImage::Format_ARGB32);
      // The glyph's ground (its top-left colour) takes the button's colour.
      FloodFill(glyph, 0, 0, v.Background);
    }
  }
  const QPoint at = origin(v.Width, v.Height);
  DrawDrawnButton(painter, glyph, at.x(), at.y(), p, 1);
}

void TButtonPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is filled first so the previous drawing is erased. When no values callback is
  // set, only the background is drawn.
  painter.fillRect(rect(), palette().window());
  if (values) PaintButtonPreview(painter, size(), values());
}

// ---------------------------------------------------------------- the form
TBTNdlg::TBTNdlg(QWidget* owner) : QDialog(owner) {
  setObjectName("BTNdlg");
  setWindowTitle(QStringLiteral("Incorporer Bouton"));
  auto* layout = new QVBoxLayout(this);
  StyleBouton = new QTabWidget(this);
  StyleBouton->setObjectName("StyleBouton");
  layout->addWidget(StyleBouton, 1);

  // "Type de bouton"
  auto* kindPage = new QWidget(StyleBouton);
  kindPage->setObjectName("TypeBouton");
  auto* kindLayout = new QVBoxLayout(kindPage);
  // btn and cbt are the only button kinds added to the layout; chk and bicbt are created but stay
  // hidden and out of any layout.
  btn = new QRadioButton(QStringLiteral("Bouton &Standard"), kindPage);
  btn->setObjectName("btn");
  cbt = new QRadioButton(QStringLiteral("Bouton &Custom"), kindPage);
  cbt->setObjectName("cbt");
  chk = new QRadioButton(QString::fromUtf8("C&ase à Cocher"), kindPage);
  chk->setObjectName("chk");
  chk->hide();
  bicbt = new QRadioButton(QString::fromUtf8("&Bi-états Custom"), kindPage);
  bicbt->setObjectName("bicbt");
  bicbt->hide();
  kindLayout->addWidget(btn);
  kindLayout->addWidget(cbt);
  kindLayout->addStretch();
  StyleBouton->addTab(kindPage, QStringLiteral("Type de bouton"));

  // "Bouton déclencheur"
  auto* triggerPage = new QWidget(StyleBouton);
  triggerPage->setObjectName("Declenche");
  auto* triggerLayout = new QVBoxLayout(triggerPage);
  Declencheur = new QTabWidget(triggerPage);
  Declencheur->setObjectName("Declencheur");
  triggerLayout->addWidget(Declencheur);
  StyleBouton->addTab(triggerPage, QString::fromUtf8("Bouton déclencheur"));

  auto* standard = new QWidget(Declencheur);
  standard->setObjectName("Standard");
  auto* standardLayout = new QVBoxLayout(standard);
  standardLayout->addWidget(new QLabel(QStringLiteral("Texte du bouton :"), standard));
  Texte = new QLineEdit(standard);
  Texte->setObjectName("Texte");
  Texte->setMaxLength(60);
  standardLayout->addWidget(Texte);
  standardLayout->addWidget(new QLabel(QString::fromUtf8("Macro associée au bouton:"), standard));
  Macro = new QLineEdit(standard);
  Macro->setObjectName("Macro");
  standardLayout->addWidget(Macro);
  EditeurMacro = new QPushButton(QStringLiteral("&Editeur de macrocommandes"), standard);
  EditeurMacro->setObjectName("EditeurMacro");
  standardLayout->addWidget(EditeurMacro, 0, Qt::AlignLeft);
  standardLayout->addStretch();
  Declencheur->addTab(standard, QStringLiteral("Standard"));

  auto* extensions = new QWidget(Declencheur);
  extensions->setObjectName("Extensions");
  auto* extensionsLayout = new QFormLayout(extensions);
  // Helper that makes a named spin box on the Extensions page with a range, step and starting
  // value; Load later overwrites these values.
  const auto spin = [&](const char* name, int low, int high, int step, int value) {
    auto* box = new QSpinBox(extensions);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
  };
  Lar = spin("Lar", 5, 999, 5, 50);
  Hau = spin("Hau", 5, 999, 5, 25);
  bordure = spin("bordure", 1, 99, 2, 1);
  extensionsLayout->addRow(QStringLiteral("Largeur "), Lar);
  extensionsLayout->addRow(QStringLiteral("Hauteur "), Hau);
  extensionsLayout->addRow(QStringLiteral("Epaisseur de la Bordure"), bordure);
  W95 = new QCheckBox(QStringLiteral("Bouton lisse ( style  Windows 97 )"), extensions);
  W95->setObjectName("W95");
  extensionsLayout->addRow(W95);
  Info_Bulle = new QLineEdit(extensions);
  Info_Bulle->setObjectName("Info_Bulle");
  Info_Bulle->setMaxLength(80);
  Son = new QPushButton(QStringLiteral("Son"), extensions);
  Son->setObjectName("Son");
  auto* tipRow = new QHBoxLayout();
  tipRow->addWidget(Info_Bulle, 1);
  tipRow->addWidget(Son);
  extensionsLayout->addRow(QStringLiteral("Info-bulle"), tipRow);
  Declencheur->addTab(extensions, QStringLiteral("Extensions"));

  auto* colours = new QWidget(Declencheur);
  colours->setObjectName("Couleurs");
  auto* coloursLayout = new QVBoxLayout(colours);
  coloursLayout->addWidget(new QLabel(QStringLiteral("Couleur du texte"), colours));
  ColorPen = new TStandardColourGrid(colours);
  coloursLayout->addWidget(ColorPen);
  Fond = new QPushButton(QStringLiteral("Couleur de fond"), colours);
  Fond->setObjectName("Fond");
  coloursLayout->addWidget(Fond, 0, Qt::AlignLeft);
  ombre = new QCheckBox(QStringLiteral("Effet d'ombrage"), colours);
  ombre->setObjectName("ombre");
  ombre->setChecked(true);
  coloursLayout->addWidget(ombre);
  coloursLayout->addStretch();
  Declencheur->addTab(colours, QStringLiteral("Couleurs"));

  auto* bitmap = new QWidget(Declencheur);
  bitmap->setObjectName("Bitmap");
  auto* bitmapLayout = new QVBoxLayout(bitmap);
  auto* dllRow = new QHBoxLayout();
  dllRow->addWidget(new QLabel(QStringLiteral("DLL"), bitmap));
  // Default glyph source and glyph name. ChoixBitmap writes the same DLL text, and clicking cbt
  // resets the name to "#0".
  DLL = new QLineEdit(QStringLiteral("TEBRIX"), bitmap);
  DLL->setObjectName("DLL");
  DLL->setMaxLength(8);
  dllRow->addWidget(DLL);
  ChoixBitmap = new QPushButton(QStringLiteral("..."), bitmap);
  ChoixBitmap->setObjectName("ChoixBitmap");
  ChoixBitmap->setToolTip(QString::fromUtf8("Bitmaps d'Varnel - Cliquez pour choisir"));
  dllRow->addWidget(ChoixBitmap);
  bitmapLayout->addLayout(dllRow);
  bitmapLayout->addWidget(
      new QLabel(QString::fromUtf8("Nom du bitmap ( faire précéder de # pour les nombres )"), bitmap));
  NomBitmap = new QLineEdit(QStringLiteral("#0"), bitmap);
  NomBitmap->setObjectName("NomBitmap");
  bitmapLayout->addWidget(NomBitmap);
  position0 = new QRadioButton(QString::fromUtf8("Bitmap à gauche du texte"), bitmap);
  position0->setObjectName("position0");
  position0->setChecked(true);
  position1 = new QRadioButton(QStringLiteral("Bitmap au dessus du texte"), bitmap);
  position1->setObjectName("position1");
  position3 = new QRadioButton(QString::fromUtf8("Bitmap utilisé comme texture"), bitmap);
  position3->setObjectName("position3");
  for (QRadioButton* r : {position0, position1, position3}) bitmapLayout->addWidget(r);
  bitmapLayout->addStretch();
  Declencheur->addTab(bitmap, QStringLiteral("Bitmap"));

  // "Aperçu"
  Apercu = new TButtonPreview(StyleBouton);
  Apercu->setObjectName("Apercu");
  // The preview pulls the live form state through this callback on every repaint, so it needs no
  // copy of the values.
  Apercu->values = [this] { return Values(); };
  StyleBouton->addTab(Apercu, QString::fromUtf8("Aperçu"));

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = new QPushButton(QStringLiteral("&Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName("Annuler");
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // Handlers.
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  // The caption and tooltip edits never keep a comma; Load applies CommasToBlanks to the same two
  // fields.
  BlankCommas(Texte);
  BlankCommas(Info_Bulle);
  chooseColour = [](TColor& color) { return ChooseColor(color); };
  chooseGlyph = [this] {
    TDlgBmpDLL chooser(this);
    return chooser.Execute();
  };
  editMacro = [this](std::string& macro) {
    const std::string edited = EditMacro(this, macro);
    if (edited.empty()) return false;
    macro = edited;
    return true;
  };
  connect(Fond, &QPushButton::clicked, this, [this] {
    // The colour chooser starts from the current background. The colour is applied only when the
    // callback exists and returns true.
    TColor color = background_;
    if (chooseColour && chooseColour(color)) SetFondColour(color);
  });
  connect(ChoixBitmap, &QPushButton::clicked, this, [this] {
    // A glyph number of 0 or less, or no chooser, leaves the DLL and glyph name unchanged.
    const int number = chooseGlyph ? chooseGlyph() : 0;
    if (number <= 0) return;
    DLL->setText(QStringLiteral("TEBRIX"));
    NomBitmap->setText("#" + QString::number(number));
  });
  connect(cbt, &QRadioButton::clicked, this, [this] { NomBitmap->setText(QStringLiteral("#0")); });
  connect(Son, &QPushButton::clicked, this, [this] {
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("Fichiers sons (*.wav)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // Only the chosen file's name, without its folder, is written, and it goes into the Info_Bulle
    // edit.
    Info_Bulle->setText(QFileInfo(dialog.selectedFiles().first()).fileName());
  });
  connect(EditeurMacro, &QPushButton::clicked, this, [this] {
    std::string macro = QStringToAnsi(Macro->text());
    if (editMacro && editMacro(macro)) Macro->setText(AnsiToQString(macro));
  });
  // A standard button has only its caption and action.
  connect(Declencheur, &QTabWidget::currentChanged, this, [this](int page) {
    // While "Standard" is checked, every page except the first snaps back to page 0. Checking the
    // radio button does not move the current page.
    if (page != 0 && btn->isChecked()) Declencheur->setCurrentIndex(0);
  });
  connect(StyleBouton, &QTabWidget::tabBarClicked, this, [this] { FocusCaption(); });
  connect(Declencheur, &QTabWidget::tabBarClicked, this, [this] { FocusCaption(); });
  // Switching to "Aperçu" forces a repaint so the preview reflects edits made on the other pages.
  connect(StyleBouton, &QTabWidget::currentChanged, this, [this] {
    FocusCaption();
    if (StyleBouton->currentWidget() == Apercu) Apercu->update();
  });

  // btn is the default kind. SetFondColour paints the Fond button with the initial grey before
  // Load runs.
  btn->setChecked(true);
  SetFondColour(background_);
  StyleBouton->setCurrentIndex(1);
  Declencheur->setCurrentIndex(0);
  // pushedHelp_ records whether a topic was pushed, so the destructor pops only what this form
  // pushed.
  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(kButtonHelpPage);
    pushedHelp_ = true;
  }
  // Runs after every widget exists and is named, since the language file addresses components by
  // object name.
  TranslateForm(this);
  resize(420, 330);
  CenterControlOnMouse(this);
}

TBTNdlg::~TBTNdlg() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushedHelp_) help->PopTopic();
}

void TBTNdlg::SetFondColour(TColor color) {
  // Only the low 24 bits (the RGB channels) are kept, so any value in the top byte is dropped.
  background_ = color & 0xFFFFFF;
  const TColor c = background_;
  // The selector is limited to the object name "Fond" so the style does not reach other push
  // buttons. The text colour uses the same over-380 brightness rule as the colour grid.
  Fond->setStyleSheet(QStringLiteral("QPushButton#Fond { background: rgb(%1,%2,%3); color: %4; }")
                          .arg(GetRValue(c))
                          .arg(GetGValue(c))
                          .arg(GetBValue(c))
                          .arg(GetRValue(c) + GetGValue(c) + GetBValue(c) > 380 ? "black" : "white"));
  Apercu->update();
}

void TBTNdlg::Load(const TButtonValues& v) {
  (v.Custom ? cbt : btn)->setChecked(true);
  Texte->setText(AnsiToQString(CommasToBlanks(v.Caption)));
  Macro->setText(AnsiToQString(v.Action));
  Info_Bulle->setText(AnsiToQString(CommasToBlanks(v.Tooltip)));
  Lar->setValue(v.Width);
  Hau->setValue(v.Height);
  bordure->setValue(v.Border);
  W95->setChecked(v.Smooth);
  SetFondColour(v.Background);
  ombre->setChecked(v.Shadow);
  ColorPen->SetPosition(v.TextColour);
  (v.GlyphPosition == 1 ? position1 : v.GlyphPosition == 3 ? position3 : position0)->setChecked(true);
  DLL->setText(AnsiToQString(v.Dll));
  NomBitmap->setText(AnsiToQString(v.Glyph));
  // Every Load returns to the caption page, whatever page was open before.
  StyleBouton->setCurrentIndex(1);
  Declencheur->setCurrentIndex(0);
}

TButtonValues TBTNdlg::Values() const {
  TButtonValues v;
  v.Custom = cbt->isChecked();
  v.Caption = QStringToAnsi(Texte->text());
  v.Action = QStringToAnsi(Macro->text());
  v.Tooltip = QStringToAnsi(Info_Bulle->text());
  v.Width = Lar->value();
  v.Height = Hau->value();
  v.Border = bordure->value();
  v.Smooth = W95->isChecked();
  v.Background = background_;
  v.Shadow = ombre->isChecked();
  v.TextColour = ColorPen->Position();
  // The glyph position comes back as 0, 1 or 3, never 2.
  v.GlyphPosition = position1->isChecked() ? 1 : position3->isChecked() ? 3 : 0;
  v.Dll = QStringToAnsi(DLL->text());
  v.Glyph = QStringToAnsi(NomBitmap->text());
  return v;
}

void TBTNdlg::FocusCaption() {
  // Focus moves only when the "Standard" caption page is the one showing.
  if (StyleBouton->currentIndex() != 1 || Declencheur->currentIndex() != 0) return;
  Texte->setFocus();
  // Puts the caret at the end of the caption.
  Texte->setCursorPosition(static_cast<int>(Texte->text().size()));
}

void TBTNdlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape ends with 2, the same code as Annuler, instead of QDialog's default rejection result
    // of 0.
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TBTNdlg::showEvent(QShowEvent* event) {
  // The base class runs first so the dialog is shown before FocusCaption gives the caption edit
  // focus.
  QDialog::showEvent(event);
  FocusCaption();
}

std::string RunButtonDialog(QWidget* owner, int kind, const std::string* params) {
  TBTNdlg form(owner);
  form.Load(ButtonValuesFromCode(kind, params));
  // Any result other than 1 (Annuler, Escape or closing the window) returns empty without building
  // code.
  if (form.exec() != 1) return {};
  return BuildButtonCode(form.Values());
}
