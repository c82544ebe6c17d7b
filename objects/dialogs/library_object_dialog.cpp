/*
 * Builds the "Nouvel objet" dialog: a name field, an object field, and kind buttons that hand the
 * object text to the installed TObjectTagEditor, whose answer replaces the whole field.
 * ObjectTagEditor() falls back to a default instance when none is installed, so the buttons work
 * even with no main window. OK stays disabled until both fields have text or the name is hidden,
 * and a name rejected by IsLibraryObjectName keeps the dialog open. Enter and Escape do nothing on
 * press and act on release. ChooseLibraryObject and NewLibraryObject run the dialog modally and
 * treat result code 1 as acceptance.
 */
#include "objects/dialogs/library_object_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "services/messages/message_table.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"

namespace {
// Fallback handed out while no editor is installed; being a namespace-scope object, the reference
// it yields stays valid for the whole run.
TObjectTagEditor gNoEditor;
// Not owned: SetObjectTagEditor only stores the pointer, so whoever installs an editor must keep
// it alive or put nullptr back.
TObjectTagEditor* gEditor = nullptr;

// Name of the dynamic property that holds a button's object kind, which BitBtn2Click reads back.
constexpr const char* kKindProperty = "tag";
}  // namespace

TObjectTagEditor& ObjectTagEditor() { return gEditor != nullptr ? *gEditor : gNoEditor; }
void SetObjectTagEditor(TObjectTagEditor* editor) { gEditor = editor; }

// Only the blank and dot tests use the trimmed text; the character scan covers the untrimmed name.
// So " a " passes, while "   ", ".." and "a/b" fail.
bool IsLibraryObjectName(const std::string& name) {
  const std::string trimmed = TrimText(name);
  if (trimmed.empty() || trimmed == "." || trimmed == "..") return false;
  // The cast to unsigned char rejects control bytes below 32 and lets bytes from 128 upward pass.
  for (const unsigned char c : name)
    if (c < 32 || std::string_view("^\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) return false;
  return true;
}

TDlgObjetBibli::TDlgObjetBibli(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgObjetBibli");
  setWindowTitle(QStringLiteral("Nouvel objet"));
  auto* layout = new QVBoxLayout(this);

  auto* nameRow = new QHBoxLayout();
  Label3 = new QLabel(QStringLiteral("Nom de l'objet"), this);
  Label3->setObjectName("Label3");
  nameRow->addWidget(Label3);
  NomObjet = new QLineEdit(this);
  NomObjet->setObjectName("NomObjet");
  nameRow->addWidget(NomObjet, 1);
  layout->addLayout(nameRow);

  GroupBox1 = new QGroupBox(QString::fromUtf8(" Type d'objet "), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  Objet = new QLineEdit(GroupBox1);
  Objet->setObjectName("Objet");
  Objet->setMinimumWidth(420);
  grid->addWidget(Objet, 0, 0, 1, 4);
  // Buttons go four to a grid row, starting under the object field. For example, at = 9 lands in
  // row 3, column 1. Kind 0 sets no property; those buttons are connected to their own handlers.
  auto button = [this, grid](QPushButton*& field, const char* name, const QString& caption, int kind, int at) {
    field = new QPushButton(caption, GroupBox1);
    field->setObjectName(name);
    if (kind > 0) field->setProperty(kKindProperty, kind);
    grid->addWidget(field, 1 + at / 4, at % 4);
  };
  button(BitBtn1, "BitBtn1", "&Bitmaps", 0, 0);
  button(BitBtn4, "BitBtn4", "Bo&utons", 0, 1);
  button(BitBtn7, "BitBtn7", "&Texte enrichi", 0, 2);
  button(BitBtn12, "BitBtn12", QString::fromUtf8("Texte &Spécial"), 102, 3);
  button(BitBtn2, "BitBtn2", "&Figures", 101, 4);
  button(btimage, "btimage", "Bouton &Image", 121, 5);
  button(BitBtn3, "BitBtn3", "&WingDings", 103, 6);
  button(Animer, "Animer", "A&nimation", 140, 7);
  button(BitBtn5, "BitBtn5", QString::fromUtf8("Réf. mod. objet"), 120, 8);
  BitBtn5->setToolTip("<<ROJ(...)>>");
  button(BitBtn6, "BitBtn6", QString::fromUtf8("Bannière"), 149, 9);
  button(BitBtn8, "BitBtn8", "Jeux d'&Onglets", 114, 10);
  button(BitBtn11, "BitBtn11", "     &Alias     ", 113, 11);
  button(btscript, "btscript", "Script / Gabarit", 0, 12);
  layout->addWidget(GroupBox1);

  auto* row = new QHBoxLayout();
  row->addStretch();
  OKBtn = new QPushButton("&Valider", this);
  OKBtn->setObjectName("OKBtn");
  row->addWidget(OKBtn);
  CancelBtn = new QPushButton("&Annuler", this);
  CancelBtn->setObjectName("CancelBtn");
  row->addWidget(CancelBtn);
  layout->addLayout(row);
  // Enter is handled on release (below); no button takes it on press.
  OKBtn->setAutoDefault(false);
  CancelBtn->setAutoDefault(false);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  // Every button that carries a kind shares one handler, which is passed the button so that its
  // property selects the kind.
  for (QPushButton* kinded : {BitBtn12, BitBtn2, btimage, BitBtn3, Animer, BitBtn5, BitBtn6, BitBtn8, BitBtn11})
    connect(kinded, &QPushButton::clicked, this, [this, kinded] { BitBtn2Click(kinded); });
  connect(btscript, &QPushButton::clicked, this, [this] { btscriptClick(); });
  connect(NomObjet, &QLineEdit::textChanged, this, [this] { NomObjetChange(); });
  connect(Objet, &QLineEdit::textChanged, this, [this] { NomObjetChange(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Cancel ends with code 2, and both helpers accept only code 1.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  // No button is auto-default, so pressing Enter never clicks whichever button has focus.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // Sets the starting enable state; with both fields empty, OK starts disabled.
  NomObjetChange();
  TranslateForm(this);
}

// With the name hidden, NomObjetChange enables OK whatever the fields hold.
void TDlgObjetBibli::HideName() {
  Label3->hide();
  NomObjet->hide();
  NomObjetChange();
}

std::string TDlgObjetBibli::ObjectText() const { return QStringToAnsi(Objet->text()); }

// An empty answer is how a cancel shows up, and it leaves the field untouched. Using selectAll and
// insert instead of setText replaces the text while keeping the edit's undo history, and it still
// fires textChanged.
void TDlgObjetBibli::PutMarkup(const std::string& markup) {
  if (markup.empty()) return;
  Objet->selectAll();
  Objet->insert(AnsiToQString(markup));
}

void TDlgObjetBibli::BitBtn1Click() {
  const std::string text = ObjectText();
  // "BSP(" is tested first, so a text holding both markers gets 110. For example, "<<256(x)>>"
  // gives 111, and a text with neither gives 109.
  const int kind = text.find("BSP(") != std::string::npos ? 110 : text.find("256(") != std::string::npos ? 111 : 109;
  PutMarkup(ObjectTagEditor().EditObjectTag(kind, text));
}

void TDlgObjetBibli::BitBtn4Click() {
  const std::string text = ObjectText();
  // "BTN(" gives 105, "CBT(" gives 107, and anything else gives 106.
  const int kind = text.find("BTN(") != std::string::npos ? 105 : text.find("CBT(") != std::string::npos ? 107 : 106;
  PutMarkup(ObjectTagEditor().EditObjectTag(kind, text));
}

// Ignores the current text and always starts from the same template.
void TDlgObjetBibli::BitBtn7Click() { PutMarkup(ObjectTagEditor().EditObjectTag(4, "<<FNT(-,-,-,-:Texte)>>")); }

void TDlgObjetBibli::BitBtn2Click(QPushButton* button) {
  PutMarkup(ObjectTagEditor().EditObjectTag(button->property(kKindProperty).toInt(), ObjectText()));
}

void TDlgObjetBibli::btscriptClick() {
  // Acts only on an empty object field; otherwise the button does nothing.
  if (!Objet->text().isEmpty()) return;
  // A cancelled choice names no script: the field stays as it was.
  const std::string file = ObjectTagEditor().ChooseScriptOrTemplateFile(".spr");
  if (!file.empty()) PutMarkup("<<REF(" + file + ")>>");
}

void TDlgObjetBibli::NomObjetChange() {
  OKBtn->setEnabled(NomObjet->isHidden() || (!NomObjet->text().isEmpty() && !Objet->text().isEmpty()));
}

void TDlgObjetBibli::OKBtnClick() {
  // Needed because keyReleaseEvent calls this directly, whatever the button's state.
  if (!OKBtn->isEnabled()) return;
  // The name is checked only while it is shown. A bad name gets a warning and returns focus to the
  // name field without closing the dialog.
  if (!NomObjet->isHidden() && !IsLibraryObjectName(QStringToAnsi(NomObjet->text()))) {
    ShowMessageDlg(MsgLibraryObjectBadName(), mtWarning, mbOK);
    NomObjet->setFocus();
    return;
  }
  done(1);
}

// Swallowing these keys on press stops QDialog's own handling, which would accept or reject on
// press, so the release handler decides between codes 1 and 2.
void TDlgObjetBibli::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape act when the key is released, not before.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDlgObjetBibli::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKBtnClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TDlgObjetBibli::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the visible name field gets focus; in the name-less mode, focus is left as Qt sets it.
  if (!NomObjet->isHidden()) NomObjet->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {
// A null owner falls back to the main window's dialog parent.
QWidget* Owner(QWidget* owner) { return owner != nullptr ? owner : MainWindowCommands().DialogParent(); }
}  // namespace

std::string ChooseLibraryObject(QWidget* owner) {
  TDlgObjetBibli dialog(Owner(owner));
  dialog.HideName();
  dialog.adjustSize();
  CenterControlOnMouse(&dialog);
  return dialog.exec() == 1 ? QStringToAnsi(dialog.Objet->text()) : std::string();
}

std::string NewLibraryObject(QWidget* owner) {
  TDlgObjetBibli dialog(Owner(owner));
  dialog.adjustSize();
  CenterControlOnMouse(&dialog);
  if (dialog.exec() != 1) return {};
  // For example, name "logo" and markup "<<BMP(a)>>" give "logo^<<BMP(a)>>". The first "^" splits
  // the two parts, since a valid name cannot hold one.
  return QStringToAnsi(dialog.NomObjet->text()) + "^" + QStringToAnsi(dialog.Objet->text());
}
