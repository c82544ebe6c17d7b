// Cut, copy and paste for whichever control has the focus: the topic's source
// editor, another markup editor, or a plain text control. Text pasted into a
// markup editor keeps characters outside the code page as "<<&n>>" codes.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"

namespace {
// The plain text control's own clipboard operation; false for any other control.
template <typename Op>
bool OnTextControl(QWidget* w, Op op) {
  if (auto* e = qobject_cast<QTextEdit*>(w)) return op(*e), true;
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return op(*e), true;
  if (auto* e = qobject_cast<QLineEdit*>(w)) return op(*e), true;
  if (auto* e = qobject_cast<QsciScintilla*>(w)) return op(*e), true;
  if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->lineEdit() != nullptr) return op(*c->lineEdit()), true;
  return false;
}
}  // namespace

// The source editor is a syntax editor: its own cut and copy serve.
void TVrn_Macro::CutSelection() { OnTextControl(QApplication::focusWidget(), [](auto& e) { e.cut(); }); }

void TVrn_Macro::CopySelection() { OnTextControl(QApplication::focusWidget(), [](auto& e) { e.copy(); }); }

void TVrn_Macro::PasteClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  QWidget* focus = QApplication::focusWidget();
  if (data == nullptr || (!data->hasText() && !data->hasHtml())) {
    // A picture alone: pasting pictures is not available yet.
    if (focus == form_->EditorViews().Page && data != nullptr && data->hasImage()) ShowCommandUnavailable();
    form_->SetLinkMode(false);
    return;
  }
  // The topic in its visual view takes the paste, unless a plain text control
  // of the window (a search field, the title) has the focus.
  const bool textControl = qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QComboBox*>(focus) != nullptr ||
                           qobject_cast<QTextEdit*>(focus) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(focus) != nullptr ||
                           (qobject_cast<QsciScintilla*>(focus) != nullptr && focus != form_->EditorViews().Page);
  if (form_->IsEditorPageActive() && form_->Project && !textControl) {
    if (data->hasText()) form_->Project->InsertMarkupInEditor(WideToSpanEntities(data->text().toStdU16String()));
    else form_->Project->InsertHtmlInEditor(QStringToAnsi(data->html()));
    form_->SetLinkMode(false);
    return;
  }
  if (!data->hasText()) {
    form_->SetLinkMode(false);
    return;
  }
  // Rich text is taken as its plain text: no converter turns it into markup yet.
  const QString text = data->text();
  const std::string markup = WideToMarkupEntities(text.toStdU16String());
  if (form_->EditorViews().Flatpage->currentIndex() == 0 && focus == form_->EditorViews().Page) {
    form_->EditorViews().Page->replaceSelectedText(AnsiToQString(markup));
  } else if (form_->CurrentMarkupEditor != nullptr && focus == form_->CurrentMarkupEditor) {
    form_->CurrentMarkupEditor->replaceSelectedText(AnsiToQString(markup));
  } else if (qobject_cast<QsciScintilla*>(focus) != nullptr) {
    static_cast<QsciScintilla*>(focus)->replaceSelectedText(AnsiToQString(markup));
  } else if (auto* e = qobject_cast<QTextEdit*>(focus)) {
    e->insertPlainText(text);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(focus)) {
    p->insertPlainText(text);
  } else if (auto* l = qobject_cast<QLineEdit*>(focus)) {
    l->insert(text);
  } else if (auto* c = qobject_cast<QComboBox*>(focus); c != nullptr && c->lineEdit() != nullptr) {
    c->lineEdit()->insert(text);
  }
  form_->SetLinkMode(false);
}
