/*
 * Supplies the small modal dialogs that the macro editor opens for macro parameters: an
 * accelerator key, a window background, a moving direction, hint bubble properties and a
 * questionnaire file. Each dialog class is paired with a Choose function that runs it. That
 * function returns the choice only when exec gives 1, and an empty or default value otherwise. The
 * shared OkCancel row ends a dialog with 1 or 2. Colour picking goes through a replaceable
 * PickColour function that defaults to ChooseColor. The questionnaire list is read from folders
 * named in the application INI, and it is searched again after a new questionnaire is created.
 */
#include "editor/dialogs/macro_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dialogs/editor_dialog_host.h"
#include "editor/lookups/link_topics.h"
#include "mainwindow/palette/palette.h"
#include "platform/vcl/classes.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/link_dialog_codes.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// Converts UTF-8 literals to QString, so the accented captions keep their characters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// TColor packs red in the low byte, then green, then blue. So 0x0000FF gives red 255, 0x00FF00
// gives green 255 and 0xFF0000 gives blue 255; bits above 23 are ignored.
QColor ToQColor(TColor c) {
  const unsigned v = static_cast<unsigned>(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// Sets both the Window and Button roles, so the colour shows on labels and buttons alike; labels
// need autoFillBackground to paint it.
void ShowColour(QWidget* w, TColor c) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(c));
  p.setColor(QPalette::Button, ToQColor(c));
  w->setPalette(p);
}

// Builds the row but does not add it to a layout; callers place it. OK ends the dialog with 1 and
// Annuler with 2, the values the Choose functions compare against. Annuler is not auto-default, so
// focusing it does not take Enter away from OK.
QHBoxLayout* OkCancel(QDialog* d, QPushButton*& ok, QPushButton*& cancel, const char* okText = "OK") {
  auto* row = new QHBoxLayout();
  row->addStretch();
  ok = new QPushButton(U(okText), d);
  ok->setObjectName("OKBtn");
  cancel = new QPushButton(U("Annuler"), d);
  cancel->setObjectName("CancelBtn");
  cancel->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
  QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(2); });
  return row;
}

// Makes a solid 24 × 12 pixmap to serve as the icon of a colour entry.
QIcon Swatch(TColor c) {
  QPixmap pixmap(24, 12);
  pixmap.fill(ToQColor(c));
  return QIcon(pixmap);
}

void FillPaletteColours(QComboBox* box) {
  // Adds palette entries 1 to 16 in order, so combo index i holds palette entry i + 1;
  // TDataHint::Choice adds the 1 back.
  for (int n = 1; n <= 16; ++n) box->addItem(Swatch(PaletteIndexToColor(n)), QString::number(n));
}

}  // namespace

// ---------------------------------------------------------------- key

TDlgKey::TDlgKey(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgKey");
  setWindowTitle(U("Touche"));
  auto* layout = new QVBoxLayout(this);
  Keys = new QComboBox(this);
  Keys->setObjectName("Keys");
  for (const std::string& entry : MacroKeyEntries()) Keys->addItem(AnsiToQString(entry));
  // No key is selected at the start, so Choice passes index -1 to MacroKeyChoice until the user
  // picks one.
  Keys->setCurrentIndex(-1);
  layout->addWidget(Keys);
  auto* row = new QHBoxLayout();
  Alt = new QCheckBox(U("  &ALT"), this);
  Alt->setObjectName("Alt");
  Ctrl = new QCheckBox(U(" &CTRL"), this);
  Ctrl->setObjectName("Ctrl");
  Shift = new QCheckBox(U("&SHIFT"), this);
  Shift->setObjectName("Shift");
  row->addWidget(Alt);
  row->addWidget(Ctrl);
  row->addWidget(Shift);
  layout->addLayout(row);
  layout->addLayout(OkCancel(this, OKBtn, CancelBtn));
  CenterControlOnMouse(this);
}

std::string TDlgKey::Choice() const {
  // MacroKeyChoice combines the chosen key with the three modifier boxes.
  return MacroKeyChoice(Keys->currentIndex(), Alt->isChecked(), Ctrl->isChecked(), Shift->isChecked());
}

std::string ChooseMacroKey(QWidget* owner) {
  TDlgKey dialog(owner);
  // Returns empty on cancel, which BuildMacro treats as no macro.
  return dialog.exec() == 1 ? dialog.Choice() : std::string();
}

// ---------------------------------------------------------------- background

TBScreenColors::TBScreenColors(QWidget* owner) : QDialog(owner), PickColour([](TColor& c) { return ChooseColor(c); }) {
  // PickColour defaults to the shared colour dialog; ChooseUniformColour goes through this member,
  // so it can be replaced.
  setObjectName("BScreenColors");
  setWindowTitle(U("Fond de la fenêtre"));
  auto* layout = new QVBoxLayout(this);
  Uniforme = new QRadioButton(U("Couleur uniforme "), this);
  Uniforme->setObjectName("Uniforme");
  Uniforme->setChecked(true);
  layout->addWidget(Uniforme);
  auto* uniformRow = new QHBoxLayout();
  Couleur = new QLabel(this);
  Couleur->setObjectName("Couleur");
  Couleur->setFixedSize(48, 24);
  Couleur->setFrameShape(QFrame::Box);
  // The swatch starts with the member's initial colour.
  ShowColour(Couleur, Color);
  Cliquez = new QPushButton(U("Cliquez ici"), this);
  Cliquez->setObjectName("Cliquez");
  Cliquez->setAutoDefault(false);
  uniformRow->addWidget(Couleur);
  uniformRow->addWidget(Cliquez);
  uniformRow->addStretch();
  layout->addLayout(uniformRow);
  Degrade = new QRadioButton(U("Dégradé de couleurs"), this);
  Degrade->setObjectName("Degrade");
  layout->addWidget(Degrade);
  ColorFonte = new QListWidget(this);
  ColorFonte->setObjectName("ColorFonte");
  // Seven gradient entries are shown as swatches only; the first is selected, so a row is current
  // from the start.
  for (int i = 0; i < 7; ++i) ColorFonte->addItem(new QListWidgetItem(Swatch(GradientEntryColor(i)), QString()));
  ColorFonte->setCurrentRow(0);
  // Seven rows of 18 px plus 6 px of margin give at most 132 px of height.
  ColorFonte->setMaximumHeight(7 * 18 + 6);
  layout->addWidget(ColorFonte);
  Direction = new QComboBox(this);
  Direction->setObjectName("Direction");
  Direction->addItems({U("Vertical, du clair au sombre"), U("Vertical, du sombre au clair"),
                       U("Horizontal, du clair au sombre"), U("Horizontal, du sombre au clair")});
  layout->addWidget(Direction);
  layout->addLayout(OkCancel(this, OKBtn, CancelBtn));
  connect(Cliquez, &QPushButton::clicked, this, [this] { ChooseUniformColour(); });
  // Translation runs after every caption has been set.
  TranslateForm(this);
  CenterControlOnMouse(this);
}

void TBScreenColors::ChooseUniformColour() {
  TColor chosen = Color;
  // A missing picker or a cancelled pick leaves both the colour and the radio choice unchanged.
  if (!PickColour || !PickColour(chosen)) return;
  Color = chosen;
  ShowColour(Couleur, Color);
  // Picking a colour also switches to the uniform mode, so Parameters returns the new colour.
  Uniforme->setChecked(true);
}

std::string TBScreenColors::Parameters() const {
  if (Uniforme->isChecked()) return UniformBackgroundParameters(Color);
  // Otherwise the gradient row (0 to 6) and the direction index (0 to 3) are passed as they are.
  return GradientBackgroundParameters(ColorFonte->currentRow(), Direction->currentIndex());
}

void TBScreenColors::keyPressEvent(QKeyEvent* event) {
  // An Enter or Escape handled by CloseDialogOnEnterOrEscape ends the dialog there; other keys go
  // to QDialog.
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

std::string ChooseBackground(QWidget* owner) {
  TBScreenColors dialog(owner);
  return dialog.exec() == 1 ? dialog.Parameters() : std::string();
}

// ---------------------------------------------------------------- direction

TDlgYoyo::TDlgYoyo(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgYoyo");
  setWindowTitle(U("Direction"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  // Up, then clockwise, around the centre of a 3 × 3 grid.
  const int cells[8][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
  // The arrows follow the same order as cells, so each button's arrow points away from the empty
  // centre cell toward the button's own position.
  const char* arrows[8] = {"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};
  for (int i = 0; i < 8; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString("Direction%1").arg(i + 1));
    b->setText(U(arrows[i]));
    b->setCheckable(true);
    b->setFixedSize(32, 32);
    grid->addWidget(b, cells[i][0], cells[i][1]);
    Directions[static_cast<std::size_t>(i)] = b;
    // Checking one button unchecks the others; clicking the checked button again leaves none
    // checked.
    connect(b, &QToolButton::toggled, this, [this, b](bool on) {
      if (!on) return;
      for (QToolButton* other : Directions)
        if (other != b) other->setChecked(false);
    });
  }
  // Up is chosen by default.
  Directions[0]->setChecked(true);
  layout->addLayout(grid);
  layout->addLayout(OkCancel(this, OKBtn, CancelBtn));
  CenterControlOnMouse(this);
}

std::string TDlgYoyo::Choice() const {
  // Returns the 1-based position of the checked button: the right arrow, index 2, gives "3". With
  // none checked the result is empty, even after OK.
  for (int i = 0; i < 8; ++i)
    if (Directions[static_cast<std::size_t>(i)]->isChecked()) return std::to_string(i + 1);
  return {};
}

std::string ChooseYoyoDirection(QWidget* owner) {
  TDlgYoyo dialog(owner);
  return dialog.exec() == 1 ? dialog.Choice() : std::string();
}

// ---------------------------------------------------------------- hints

TDataHint::TDataHint(QWidget* owner) : QDialog(owner), PickColour([](TColor& c) { return ChooseColor(c); }) {
  setObjectName("DataHint");
  setWindowFlag(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(U(" Propriétés des bulles d'aides"), this);
  caption->setObjectName("thecaption");
  caption->setStyleSheet("font-weight: bold; background: #2a4d7f; color: white; padding: 3px;");
  auto* close = new QToolButton(this);
  close->setObjectName("X");
  close->setText("X");
  auto* bar = new QHBoxLayout();
  bar->addWidget(caption, 1);
  bar->addWidget(close);
  layout->addLayout(bar);
  auto* grid = new QGridLayout();
  Taille = new QSpinBox(this);
  Taille->setObjectName("Taille");
  // The size runs from 8 to 72 in steps of 2, starting at 8.
  Taille->setRange(8, 72);
  Taille->setSingleStep(2);
  Taille->setValue(8);
  grid->addWidget(new QLabel(U("Taille de la fonte :"), this), 0, 0);
  grid->addWidget(Taille, 0, 1);
  ColorFonte = new QComboBox(this);
  ColorFonte->setObjectName("ColorFonte");
  FillPaletteColours(ColorFonte);
  ColorFonte->setCurrentIndex(0);
  grid->addWidget(new QLabel(U("Couleur de la fonte :"), this), 1, 0);
  grid->addWidget(ColorFonte, 1, 1);
  Ombrer = new QCheckBox(U("Ombrer"), this);
  Ombrer->setObjectName("Ombrer");
  ColorOmbre = new QComboBox(this);
  ColorOmbre->setObjectName("ColorOmbre");
  FillPaletteColours(ColorOmbre);
  // The shadow combo starts at index 7, which is palette entry 8.
  ColorOmbre->setCurrentIndex(7);
  grid->addWidget(Ombrer, 2, 0);
  grid->addWidget(ColorOmbre, 2, 1);
  Fond = new QPushButton(U("Fond"), this);
  Fond->setObjectName("Fond");
  Fond->setAutoDefault(false);
  Cadre = new QPushButton(U("Cadre"), this);
  Cadre->setObjectName("Cadre");
  Cadre->setAutoDefault(false);
  ShowColour(Fond, Background);
  ShowColour(Cadre, Frame);
  grid->addWidget(Fond, 3, 0);
  grid->addWidget(Cadre, 3, 1);
  layout->addLayout(grid);
  layout->addLayout(OkCancel(this, OKBtn, CancelBtn));
  connect(close, &QToolButton::clicked, this, [this] { done(2); });
  connect(Fond, &QPushButton::clicked, this, [this] {
    TColor c = Background;
    // The assignment inside the call stores the picked colour before showing it; a cancel leaves
    // Background as it was.
    if (PickColour && PickColour(c)) ShowColour(Fond, Background = c);
  });
  connect(Cadre, &QPushButton::clicked, this, [this] {
    TColor c = Frame;
    if (PickColour && PickColour(c)) ShowColour(Cadre, Frame = c);
  });
  TranslateForm(this);
  CenterControlOnMouse(this);
}

THintChoice TDataHint::Choice() const {
  THintChoice c;
  c.Accepted = true;
  c.Size = Taille->value();
  // Combo indexes become palette entries 1 to 16. The shadow is -1 whenever Ombrer is unchecked,
  // whatever the combo shows.
  c.FontColour = ColorFonte->currentIndex() + 1;
  c.ShadowColour = Ombrer->isChecked() ? ColorOmbre->currentIndex() + 1 : -1;
  c.Frame = Frame;
  c.Background = Background;
  return c;
}

void TDataHint::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TDataHint::mousePressEvent(QMouseEvent* event) {
  // Stores the pointer's offset so that mouseMoveEvent can drag the frameless dialog.
  from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TDataHint::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - from_);
  QDialog::mouseMoveEvent(event);
}

THintChoice ChooseHintProperties(QWidget* owner) {
  TDataHint dialog(owner);
  // A cancel returns a default-constructed choice; BuildMacro checks Accepted, which is set to
  // true only in Choice.
  if (dialog.exec() != 1) return {};
  return dialog.Choice();
}

// ---------------------------------------------------------------- questionnaires

TTSelectQCM::TTSelectQCM(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelectQCM");
  setWindowTitle(U("Sélection d'un Q.C.M"));
  auto* layout = new QVBoxLayout(this);
  Liste = new QListWidget(this);
  Liste->setObjectName("Liste");
  Liste->setMinimumSize(320, 200);
  layout->addWidget(Liste);
  auto* row = new QHBoxLayout();
  Creer = new QPushButton(U("Créer un nouveau Q.C.M..."), this);
  Creer->setObjectName("Creer");
  Creer->setAutoDefault(false);
  row->addWidget(Creer);
  row->addStretch();
  Ok = new QPushButton(U("Ok"), this);
  Ok->setObjectName("Ok");
  // OK stays disabled until the list has a current row.
  Ok->setEnabled(false);
  Annuler = new QPushButton(U("Annuler"), this);
  Annuler->setObjectName("Annuler");
  Annuler->setAutoDefault(false);
  row->addWidget(Ok);
  row->addWidget(Annuler);
  layout->addLayout(row);
  connect(Liste, &QListWidget::currentRowChanged, this, [this](int row) { Ok->setEnabled(row >= 0); });
  connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
  connect(Ok, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(Creer, &QPushButton::clicked, this, [this] {
    // Runs editor command 31 with "5", then searches again so that a questionnaire made there
    // shows in the list.
    EditorDialogHost().RunEditCommand(31, "5");
    Search();
  });
  Search();
  CenterControlOnMouse(this);
}

void TTSelectQCM::Search() {
  std::vector<std::string> folders;
  if (TIniFile32* ini = GetAppIni()) {
    TStringList values;
    // Each value in the SCRIPT.VRN.DIR section is a folder to search.
    ini->ReadValues("SCRIPT.VRN.DIR", values);
    for (int i = 0; i < values.Count(); ++i) folders.push_back(values[i]);
  }
  Files = FindQuestionnaireFiles(folders);
  Liste->clear();
  for (std::size_t i = 0; i < Files.size(); ++i)
    Liste->addItem(AnsiToQString(QuestionnaireTitle(Files[i], static_cast<int>(i) + 1)));
  // Refilling the list leaves no confirmed choice, so OK is disabled again.
  Ok->setEnabled(false);
}

std::string TTSelectQCM::Chosen() const {
  const int row = Liste->currentRow();
  // Returns empty when there is no current row or the row lies beyond Files.
  return row >= 0 && row < static_cast<int>(Files.size()) ? Files[static_cast<std::size_t>(row)] : std::string();
}

std::string ChooseQuestionnaire(QWidget* owner) {
  TTSelectQCM dialog(owner);
  // Returns empty on cancel; the Extensions handler then inserts nothing.
  return dialog.exec() == 1 ? dialog.Chosen() : std::string();
}
