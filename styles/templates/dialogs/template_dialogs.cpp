/*
 * Builds the two modal dialogs of the template library and the two functions that run them.
 * AskTemplateName shows TDlgSaveModele, then makes a template name from its description.
 * SelectTemplate fills TDlgOpenModele from ListTemplateChoices and turns the chosen line's key
 * into a name. Both dialogs get their Ok and Annuler buttons from ButtonRow, which ends a dialog
 * with result 1 or 2, and both functions accept only 1. Each dialog centres itself on the mouse,
 * and its key handler lets Enter or Escape close it through CloseDialogOnEnterOrEscape.
 */
#include "styles/templates/dialogs/template_dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/vcl/sysutils.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// The buttons come back through the reference parameters so that each dialog keeps them in its own
// Ok and Annuler fields. Ok ends the dialog with 1 and Annuler with 2, the codes both callers
// test.
QHBoxLayout* ButtonRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout();
  row->addStretch();
  ok = new QPushButton("Ok", dialog);
  ok->setObjectName("Ok");
  cancel = new QPushButton("Annuler", dialog);
  cancel->setObjectName("Annuler");
  // A focused Annuler does not become the default button, so Enter does not cancel.
  cancel->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
  return row;
}

}  // namespace

TDlgSaveModele::TDlgSaveModele(QWidget* owner, const std::string& section) : QDialog(owner) {
  setObjectName("DlgSaveModele");
  setWindowTitle(QString::fromUtf8("Sauvegarde d'un modèle"));
  auto* layout = new QVBoxLayout(this);
  Groupe = new QGroupBox(AnsiToQString(section), this);
  Groupe->setObjectName("Groupe");
  auto* g = new QVBoxLayout(Groupe);
  Detail = new QLineEdit(Groupe);
  Detail->setObjectName("Detail");
  Detail->setMaxLength(50);
  Detail->setMinimumWidth(300);
  g->addWidget(Detail);
  global = new QCheckBox(QString::fromUtf8("Modèle objet disponible pour tous les projets"), Groupe);
  global->setObjectName("global");
  // The all-projects box applies only to object templates. AskTemplateName reads it only while it
  // is visible, so a checked box for "Standard" or "Popup" counts for nothing.
  global->setVisible(section == "Objet");
  g->addWidget(global);
  layout->addWidget(Groupe);
  layout->addLayout(ButtonRow(this, Ok, Annuler));
  Ok->setEnabled(false);
  connect(Detail, &QLineEdit::textChanged, this, [this](const QString& text) { Ok->setEnabled(!text.isEmpty()); });
  CenterControlOnMouse(this);
}

void TDlgSaveModele::keyPressEvent(QKeyEvent* event) {
  // While Ok is disabled, that is while the description is empty, Enter is swallowed before the
  // shared handler can confirm the dialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Ok->isEnabled()) return;
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

TDlgOpenModele::TDlgOpenModele(QWidget* owner, const std::string& section, std::vector<TTemplateChoice> choices)
    : QDialog(owner), choices_(std::move(choices)) {
  setObjectName("DlgOpenModele");
  setWindowTitle(QString::fromUtf8("Sélection d'un modèle"));
  auto* layout = new QVBoxLayout(this);
  Groupe = new QGroupBox(AnsiToQString(section), this);
  Groupe->setObjectName("Groupe");
  auto* g = new QVBoxLayout(Groupe);
  liste = new QListWidget(Groupe);
  liste->setObjectName("liste");
  liste->setMinimumSize(300, 240);
  // Rows are added in the order of choices_, so the list's row index is also the index ChosenKey
  // reads in choices_.
  for (const TTemplateChoice& c : choices_) liste->addItem(AnsiToQString(c.shown));
  g->addWidget(liste);
  layout->addWidget(Groupe);
  layout->addLayout(ButtonRow(this, Ok, Annuler));
  connect(liste, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
  CenterControlOnMouse(this);
}

std::string TDlgOpenModele::ChosenKey() const {
  const int row = liste->currentRow();
  // A row can be current while nothing is selected. That case, like a row out of range, counts as
  // no choice.
  if (row < 0 || row >= static_cast<int>(choices_.size()) || !liste->item(row)->isSelected()) return {};
  return choices_[row].key;
}

void TDlgOpenModele::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

bool AskTemplateName(QWidget* owner, const std::string& section, std::string& name, std::string& description) {
  TDlgSaveModele dialog(owner, section);
  if (dialog.exec() != 1) return false;
  description = Trim(QStringToAnsi(dialog.Detail->text()));
  if (description.empty()) return false;
  // isVisibleTo is used because the dialog is already closed here, when a plain visibility check
  // would be false.
  name = TemplateNameFromDescription(description, dialog.global->isVisibleTo(&dialog) && dialog.global->isChecked());
  return true;
}

bool SelectTemplate(QWidget* owner, const std::string& section, const std::string& projectFolder,
                    const std::string& workFolder, const std::string& projectName, std::string& chosen) {
  TDlgOpenModele dialog(owner, section, ListTemplateChoices(section, projectFolder, workFolder, projectName));
  if (dialog.exec() != 1) return false;
  const std::string key = dialog.ChosenKey();
  if (key.empty()) return false;
  chosen = ChosenTemplateName(key);
  return true;
}
