/*
 * Shows the caller's markup in a modal plain-text box with Ok and Annuler, and on Ok hands the
 * edited text back with its line ends turned back to CR LF.
 */
#include "styles/templates/dialogs/markup_source_editor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/windows/message_box.h"

bool EditMarkupSource(QWidget* owner, const std::string& text, std::string& result, bool /*tableButton*/) {
  // Cleared first, so any false return leaves an empty result.
  result.clear();
  QDialog dialog(owner);
  dialog.setObjectName("Tdlgkillmodele");
  dialog.setWindowTitle("Editeur mode source");
  auto* layout = new QVBoxLayout(&dialog);
  auto* editor = new QPlainTextEdit(&dialog);
  editor->setObjectName("Editeur");
  // The box works with bare line feeds; topic markup ends its lines with CR LF.
  editor->setPlainText(AnsiToQString(ReplaceAll(text, "\r\n", "\n")));
  layout->addWidget(editor, 1);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("Ok");
  QPushButton* cancel = buttons->addButton("Annuler", QDialogButtonBox::RejectRole);
  cancel->setObjectName("Cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(520, 320);
  PlaceFormNearMouse(&dialog, 0, 0);
  // Any way of closing other than Ok, such as Annuler or Escape, returns false with the result
  // still empty.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Undoes the conversion made on entry by turning each bare line feed back into CR LF; for
  // example, "a\nb" comes back as "a\r\nb".
  result = ReplaceAll(QStringToAnsi(editor->toPlainText()), "\n", "\r\n");
  return true;
}
