/*
 * Builds the version dialog and hands back the three numbers it yields. The constructor creates
 * the major, minor and build fields and routes their keys through the dialog's own eventFilter. On
 * a key press, that filter drops anything but ASCII digits. On a key release, it steps the value
 * and clamps it into 0 .. kMaxNumber. AskVersionNumbers fills the fields from the caller's
 * strings, runs the dialog modally, and writes the strings back only on OK, clamped once more.
 */
#include "project/dialogs/version_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "services/text/qtext.h"

namespace {

// Nine characters are more than kMaxNumber's digits need, so a longer value can be typed briefly.
// For example, typing 40000 shows 32700 once the last key is released.
constexpr int kMaxLength = 9;

}  // namespace

TFVersion::TFVersion(QWidget* parent) : QDialog(parent) {
  setObjectName("FVersion");
  setWindowTitle(QString::fromUtf8("Saisie du numéro de version"));
  auto* form = new QFormLayout(this);
  const auto field = [this, form](const char* name, const char* label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(kMaxLength);
    edit->installEventFilter(this);
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
  };
  majeure = field("majeure", "Majeure : ");
  mineure = field("mineure", "Mineure : ");
  revision = field("revision", "Construction : ");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Annuler"));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TFVersion::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Events of any other watched object go to the base filter, so only the three number fields are
  // restricted.
  if (edit == nullptr || (edit != majeure && edit != mineure && edit != revision)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // A typed character other than a digit is dropped, Backspace included.
    if (!text.isEmpty() && (text.size() != 1 || !text[0].isDigit() || text[0].unicode() > '9')) return true;
    return false;
  }
  // This also runs after a plain digit, so the text is normalised each time. For example, "007"
  // reads as 7 and is rewritten "7".
  if (event->type() == QEvent::KeyRelease && !edit->text().isEmpty()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    long long n = edit->text().toLongLong();
    if (key->key() == Qt::Key_Up || (keypad && key->key() == Qt::Key_Plus)) ++n;
    if (key->key() == Qt::Key_Down || (keypad && key->key() == Qt::Key_Minus)) --n;
    // Down on "0" gives -1, which is clamped back to 0. Up on "32700" stays 32700.
    n = std::clamp<long long>(n, 0, kMaxNumber);
    const QString shown = QString::number(n);
    // The field is left alone when the number already reads the same.
    if (edit->text() != shown) edit->setText(shown);
  }
  return false;
}

bool AskVersionNumbers(QWidget* owner, std::string& major, std::string& minor, std::string& build) {
  TFVersion dialog(owner);
  dialog.majeure->setText(AnsiToQString(major));
  dialog.mineure->setText(AnsiToQString(minor));
  dialog.revision->setText(AnsiToQString(build));
  // On cancel the three strings keep the caller's values.
  if (dialog.exec() != QDialog::Accepted) return false;
  // An emptied field counts as 0.
  const auto number = [](const QLineEdit* edit) {
    // Clamping is needed here as well because the starting texts were set without the filter. For
    // example, "99999" comes back as "32700", and text that is not a number comes back as "0".
    return std::to_string(std::clamp<long long>(edit->text().toLongLong(), 0, TFVersion::kMaxNumber));
  };
  major = number(dialog.majeure);
  minor = number(dialog.mineure);
  build = number(dialog.revision);
  return true;
}
