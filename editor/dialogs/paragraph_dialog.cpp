/*
 * Builds the paragraph dialog, wires which fields may be edited, and turns a confirmed dialog into
 * the six markup codes. EditParagraphFormat creates the dialog and pre-fills the alignment and
 * class from an alignment code at the start of the selection. It then runs the dialog and, only
 * when the result is 1, passes Choice() to BuildParagraphCodes. The class list comes from
 * GetCssClassNames when the dialog is built, and again after the style-sheet editor closes. The
 * spacing, indent and border-style fields start disabled. They are enabled only while their
 * "Defaut" box is cleared, or while a frame other than the first entry is chosen.
 */
#include "editor/dialogs/paragraph_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/dialogs/editor_dialog_host.h"
#include "platform/vcl/classes.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Makes a disabled spin box for 0 to 30 points that starts at 8. It stays disabled while its
// group's "Defaut" box is checked, so Choice reports 8 if the user never changes it.
QSpinBox* SpacingBox(QWidget* parent, const char* name) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(0, 30);
  box->setValue(8);
  box->setEnabled(false);
  return box;
}

// Makes a disabled, editable combo of indents in cm. Choice returns whatever text is shown, so a
// typed value that is not in the list passes through as typed.
QComboBox* IndentBox(QWidget* parent, const char* name, int maxTyped) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  for (const char* v : {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5", "-0.5", "-1", "-1.5", "-2",
                        "-2.5", "-3.5", "-4", "-4.5", "-5"})
    box->addItem(v);
  box->setCurrentIndex(0);
  // A maxTyped of 0 or less keeps the line edit's own length limit; RetraitDroite passes 0.
  if (maxTyped > 0) box->lineEdit()->setMaxLength(maxTyped);
  box->setEnabled(false);
  return box;
}

}  // namespace

TDlgParagraphe::TDlgParagraphe(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgParagraphe");
  setWindowTitle(U("Paragraphe"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout();
  auto* alignGroup = new QGroupBox(U(" Alignement "), this);
  auto* alignLayout = new QVBoxLayout(alignGroup);
  Aligne = new QComboBox(alignGroup);
  Aligne->setObjectName("Aligne");
  Aligne->addItems({U("Gauche"), U("Centré"), U("Droite")});
  alignLayout->addWidget(Aligne);
  top->addWidget(alignGroup);
  auto* cssGroup = new QGroupBox(U("Css "), this);
  auto* cssLayout = new QVBoxLayout(cssGroup);
  css = new QComboBox(cssGroup);
  css->setObjectName("css");
  css->setEditable(true);
  cssLayout->addWidget(css);
  btcss = new QPushButton(U("Editer les feuilles de style CSS..."), cssGroup);
  btcss->setObjectName("btcss");
  btcss->setAutoDefault(false);
  cssLayout->addWidget(btcss);
  top->addWidget(cssGroup, 1);
  layout->addLayout(top);
  Label7 = new QLabel(U("en hlp seules les options concernant les fontes sont utilisées"), this);
  Label7->setObjectName("Label7");
  layout->addWidget(Label7);

  auto* middle = new QHBoxLayout();
  auto* spaceGroup = new QGroupBox(U(" Espacement en pts "), this);
  auto* spaceGrid = new QGridLayout(spaceGroup);
  EspaceAvant = SpacingBox(spaceGroup, "EspaceAvant");
  EspaceLigne = SpacingBox(spaceGroup, "EspaceLigne");
  EspaceApres = SpacingBox(spaceGroup, "EspaceApres");
  spaceGrid->addWidget(new QLabel(U("Avant le paragraphe:"), spaceGroup), 0, 0);
  spaceGrid->addWidget(EspaceAvant, 0, 1);
  spaceGrid->addWidget(new QLabel(U("Entre les lignes:"), spaceGroup), 1, 0);
  spaceGrid->addWidget(EspaceLigne, 1, 1);
  spaceGrid->addWidget(new QLabel(U("Apres le paragraphe:"), spaceGroup), 2, 0);
  spaceGrid->addWidget(EspaceApres, 2, 1);
  CheckEspace = new QCheckBox(U("Defaut"), spaceGroup);
  CheckEspace->setObjectName("CheckEspace");
  CheckEspace->setChecked(true);
  spaceGrid->addWidget(CheckEspace, 3, 0, 1, 2);
  middle->addWidget(spaceGroup);

  auto* indentGroup = new QGroupBox(U(" Retrait en cm "), this);
  auto* indentGrid = new QGridLayout(indentGroup);
  RetraitGauche = IndentBox(indentGroup, "RetraitGauche", 5);
  RetraitLigne = IndentBox(indentGroup, "RetraitLigne", 5);
  RetraitDroite = IndentBox(indentGroup, "RetraitDroite", 0);
  indentGrid->addWidget(new QLabel(U("Gauche:"), indentGroup), 0, 0);
  indentGrid->addWidget(RetraitGauche, 0, 1);
  indentGrid->addWidget(new QLabel(U("Premier ligne: "), indentGroup), 1, 0);
  indentGrid->addWidget(RetraitLigne, 1, 1);
  indentGrid->addWidget(new QLabel(U("Droite:"), indentGroup), 2, 0);
  indentGrid->addWidget(RetraitDroite, 2, 1);
  CheckRetrait = new QCheckBox(U("Defaut"), indentGroup);
  CheckRetrait->setObjectName("CheckRetrait");
  CheckRetrait->setChecked(true);
  indentGrid->addWidget(CheckRetrait, 3, 0, 1, 2);
  middle->addWidget(indentGroup);
  layout->addLayout(middle);

  auto* borderGroup = new QGroupBox(U(" Bordure "), this);
  auto* borderLayout = new QHBoxLayout(borderGroup);
  BordureCadre = new QComboBox(borderGroup);
  BordureCadre->setObjectName("BordureCadre");
  BordureCadre->addItems({U("Pas de bordure"), U("Boite"), U("Haut"), U("Bas"), U("Gauche"), U("Droite")});
  BordureStyle = new QComboBox(borderGroup);
  BordureStyle->setObjectName("BordureStyle");
  BordureStyle->addItems({U("Normale"), U("Double"), U("Epaisse"), U("Ombrée"), U("Pointillée")});
  // Starts disabled because the first frame entry, "Pas de bordure", is selected; the
  // currentIndexChanged connection below enables it for any later entry.
  BordureStyle->setEnabled(false);
  borderLayout->addWidget(BordureCadre);
  borderLayout->addWidget(BordureStyle);
  layout->addWidget(borderGroup);
  RetourLigne = new QCheckBox(U("Ne pas couper la ligne en fonction de la largeur de la fenêtre"), this);
  RetourLigne->setObjectName("RetourLigne");
  layout->addWidget(RetourLigne);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  OKBtn = new QPushButton(U("&Valider"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(U("Annuler"), this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setAutoDefault(false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  // Filling an empty combo makes the first class current. Resetting the index to -1 and clearing
  // the edit text makes the class field start empty unless PrefillFromSelection supplies one.
  FillClasses();
  css->setCurrentIndex(-1);
  css->setEditText(QString());

  // The boxes start checked and toggled is not emitted at construction, so the fields stay
  // disabled as SpacingBox and IndentBox left them until the user clears a "Defaut" box.
  connect(CheckEspace, &QCheckBox::toggled, this, [this](bool on) {
    for (QSpinBox* b : {EspaceAvant, EspaceLigne, EspaceApres}) b->setEnabled(!on);
  });
  connect(CheckRetrait, &QCheckBox::toggled, this, [this](bool on) {
    for (QComboBox* b : {RetraitGauche, RetraitLigne, RetraitDroite}) b->setEnabled(!on);
  });
  connect(BordureCadre, &QComboBox::currentIndexChanged, this,
          [this](int index) { BordureStyle->setEnabled(index > 0); });
  // Keeps the typed class, opens the project options, and refills the list because the style
  // sheets may have changed there. It then puts the typed text back over whatever the refill left
  // in the field.
  connect(btcss, &QPushButton::clicked, this, [this] {
    const QString typed = css->currentText();
    EditorDialogHost().ExecuteProjectOptions(3);
    FillClasses();
    css->setEditText(typed);
  });
  // EditParagraphFormat accepts only result 1; Cancel's 2 and any other close count as not
  // confirmed.
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  CenterControlOnMouse(this);
}

// Replaces every entry with the current class names, in the order GetCssClassNames gives them.
void TDlgParagraphe::FillClasses() {
  TStringList names;
  GetCssClassNames(&names);
  css->clear();
  for (int i = 0; i < names.Count(); ++i) css->addItem(AnsiToQString(names[i]));
}

// When ReadAlignmentCode finds no code, nothing changes: the class stays empty and the alignment
// stays at "Gauche", index 0. An alignment text that is not in the list gives findText -1, which
// clears the selection.
void TDlgParagraphe::PrefillFromSelection(const std::string& selection) {
  std::string cssText, align;
  if (!ReadAlignmentCode(selection, cssText, align)) return;
  css->setEditText(AnsiToQString(cssText));
  // An alignment that is not among the entries leaves none selected.
  Aligne->setCurrentIndex(Aligne->findText(AnsiToQString(align), Qt::MatchExactly));
}

// Reads every field whether or not it is enabled. Spacing and indents are reported even while the
// "Defaut" boxes are checked, alongside DefaultSpacing and DefaultIndent. Align is empty when no
// entry is selected, and Frame is empty for index 0 or -1. FrameStyle is always the current text,
// for example "Normale" even when there is no frame.
TParagraphChoice TDlgParagraphe::Choice() const {
  TParagraphChoice c;
  c.Css = QStringToAnsi(css->currentText());
  c.Align = Aligne->currentIndex() < 0 ? std::string() : QStringToAnsi(Aligne->currentText());
  c.DefaultSpacing = CheckEspace->isChecked();
  c.Before = EspaceAvant->value();
  c.Between = EspaceLigne->value();
  c.After = EspaceApres->value();
  c.DefaultIndent = CheckRetrait->isChecked();
  c.Left = QStringToAnsi(RetraitGauche->currentText());
  c.FirstLine = QStringToAnsi(RetraitLigne->currentText());
  c.Right = QStringToAnsi(RetraitDroite->currentText());
  c.KeepLine = RetourLigne->isChecked();
  c.Frame = BordureCadre->currentIndex() <= 0 ? std::string() : QStringToAnsi(BordureCadre->currentText());
  c.FrameStyle = QStringToAnsi(BordureStyle->currentText());
  return c;
}

// When CloseDialogOnEnterOrEscape handles the key, QDialog's own Enter and Escape handling is
// skipped.
void TDlgParagraphe::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

// codes is assigned only when the result is exactly 1; every other result returns false and leaves
// it untouched.
bool EditParagraphFormat(QWidget* owner, const std::string& selection, std::array<std::string, 6>& codes) {
  TDlgParagraphe dialog(owner);
  dialog.PrefillFromSelection(selection);
  if (dialog.exec() != 1) return false;
  codes = BuildParagraphCodes(dialog.Choice());
  return true;
}
