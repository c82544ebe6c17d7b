/*
 * Builds the text enrichment dialog and carries a TFontDialogFields through it: Fill copies the
 * fields into the controls, exec shows the form, and Read copies them back. The direct font's
 * controls sit in a hidden widget, so the author never sees them, yet Fill and Read still move
 * their values through. The colour has no control at all and rides in colour_. RunFont ties these
 * steps together, and the fields change only when the author presses Valider.
 */
#include "objects/dialogs/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/windows/message_box.h"

TDlgFonteHLP::TDlgFonteHLP(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgFonteHLP"));
  setWindowTitle(QString::fromUtf8(" Enrichissement de texte"));
  auto* layout = new QVBoxLayout(this);

  ptexte = new QWidget(this);
  ptexte->setObjectName(QStringLiteral("ptexte"));
  auto* textRow = new QHBoxLayout(ptexte);
  textRow->setContentsMargins(0, 0, 0, 0);
  textRow->addWidget(new QLabel(QStringLiteral("Texte"), ptexte));
  texte = new QLineEdit(ptexte);
  texte->setObjectName(QStringLiteral("texte"));
  textRow->addWidget(texte, 1);
  layout->addWidget(ptexte);

  auto* cssRow = new QHBoxLayout;
  cssRow->addWidget(new QLabel(QStringLiteral("Style CSS"), this));
  css = new QComboBox(this);
  css->setObjectName(QStringLiteral("css"));
  css->setEditable(true);
  TStringList classes;
  GetCssClassNames(&classes);
  // The class names are sorted before they fill the list, so the CSS box lists them
  // alphabetically.
  classes.Sort();
  for (int i = 0; i < classes.Count(); ++i) css->addItem(AnsiToQString(classes[i]));
  cssRow->addWidget(css, 1);
  layout->addLayout(cssRow);

  // The direct font: carried, not shown.
  auto* hidden = new QWidget(this);
  // Hiding the holder also hides every control created inside it below.
  hidden->hide();
  listpolice = new QComboBox(hidden);
  listpolice->setObjectName(QStringLiteral("listpolice"));
  listpolice->addItems(QFontDatabase::families());
  ListTaille = new QSpinBox(hidden);
  ListTaille->setObjectName(QStringLiteral("ListTaille"));
  ListTaille->setRange(6, 999);
  ListTaille->setSingleStep(2);
  auto check = [hidden](const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), hidden);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  PolDef = check("PolDef", "Défaut");
  TaiDef = check("TaiDef", "Défaut");
  ColDef = check("ColDef", "Défaut");
  cGras = check("cGras", "&Gras");
  cItalique = check("cItalique", "&Italique");
  cUnder = check("cUnder", "&Souligné");
  cStrike = check("cStrike", "&Barré");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setDefault(true);
  Fermer = new QPushButton(QStringLiteral("X"), this);
  Fermer->setObjectName(QStringLiteral("Fermer"));
  buttons->addWidget(Valider);
  buttons->addWidget(Fermer);
  layout->addLayout(buttons);
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Fermer, &QPushButton::clicked, this, [this] { done(2); });
  CenterControlOnMouse(this);
}

void TDlgFonteHLP::Fill(const TFontDialogFields& fields) {
  texte->setText(AnsiToQString(fields.texte));
  // NoInput changes the title and hides the text row. The row is also hidden when there is no text
  // to show.
  if (fields.NoInput) setWindowTitle(QString::fromUtf8("Sélection d'une fonte"));
  ptexte->setVisible(!fields.NoInput && !fields.texte.empty());
  css->setCurrentText(AnsiToQString(fields.css));
  const TFontSpecFields& f = fields.Font;
  // Picks the font by a case-insensitive match (MatchFixedString), then falls back to Arial, then
  // to the first family. With an empty list the index stays -1 and nothing is selected.
  int font = listpolice->findText(AnsiToQString(f.Font), Qt::MatchFixedString);
  if (font < 0) font = listpolice->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
  if (font < 0 && listpolice->count() > 0) font = 0;
  listpolice->setCurrentIndex(font);
  // An old font the system lacks is kept as it was rather than lost.
  if (!f.DefaultFont && listpolice->findText(AnsiToQString(f.Font), Qt::MatchFixedString) < 0 && !f.Font.empty()) {
    // The missing name is added at the end and selected, so Read hands the same name back. This
    // happens only when the run uses a named font (not the default) and that name is not empty.
    listpolice->addItem(AnsiToQString(f.Font));
    listpolice->setCurrentIndex(listpolice->count() - 1);
  }
  PolDef->setChecked(f.DefaultFont);
  ListTaille->setValue(f.Size);
  TaiDef->setChecked(f.DefaultSize);
  ColDef->setChecked(f.DefaultColor);
  // The colour has no widget; it is kept here only so that Read can return it.
  colour_ = f.Color;
  cGras->setChecked(f.Bold);
  cItalique->setChecked(f.Italic);
  cUnder->setChecked(f.Underline);
  cStrike->setChecked(f.Strike);
}

// The CSS class is trimmed but the text is kept as typed. The font name is whatever listpolice
// currently shows.
void TDlgFonteHLP::Read(TFontDialogFields& fields) const {
  fields.texte = QStringToAnsi(texte->text());
  fields.css = QStringToAnsi(css->currentText().trimmed());
  TFontSpecFields& f = fields.Font;
  f.DefaultFont = PolDef->isChecked();
  f.Font = QStringToAnsi(listpolice->currentText());
  f.DefaultSize = TaiDef->isChecked();
  f.Size = ListTaille->value();
  f.DefaultColor = ColDef->isChecked();
  f.Color = colour_;
  f.Bold = cGras->isChecked();
  f.Italic = cItalique->isChecked();
  f.Underline = cUnder->isChecked();
  f.Strike = cStrike->isChecked();
}

// The dialog has no owner. The fields are overwritten only on result 1, so after a cancel the
// caller's fields are exactly as they were passed in.
int TObjectDialogs::RunFont(TFontDialogFields& fields) {
  TDlgFonteHLP dialog(nullptr);
  dialog.Fill(fields);
  const int result = dialog.exec();
  if (result == 1) dialog.Read(fields);
  return result;
}
