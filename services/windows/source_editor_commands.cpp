/*
 * Adapts a QScintilla editor to the toolbox's source-editor access. With no editor given, each
 * method returns an empty string or false, or does nothing. Text crosses to and from Qt through
 * the Ansi conversions in both directions. The two free functions wrap the main window's source
 * editor for the length of one call.
 */
#include "services/windows/source_editor_commands.h"

#include "services/windows/main_window_commands.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/qtext.h"

bool TScintillaEditorAccess::IsVisible() { return editor_ != nullptr && editor_->isVisible(); }

std::string TScintillaEditorAccess::SelectedText() {
  return editor_ != nullptr ? QStringToAnsi(editor_->selectedText()) : std::string();
}

void TScintillaEditorAccess::ReplaceSelection(const std::string& text) {
  if (editor_ == nullptr) return;
  // Without a selection the text goes in at the caret.
  if (editor_->hasSelectedText())
    editor_->replaceSelectedText(AnsiToQString(text));
  else
    editor_->insert(AnsiToQString(text));
}

std::string TScintillaEditorAccess::LineBeforeCaret() {
  if (editor_ == nullptr) return {};
  int line = 0, index = 0;
  editor_->getCursorPosition(&line, &index);
  // Only the part of the caret's line to the left of the caret is returned; the rest of the line
  // is dropped.
  return QStringToAnsi(editor_->text(line).left(index));
}

void WrapPageSelectionInWebTag(const std::string& tag) {
  TScintillaEditorAccess page(MainWindowCommands().SourceEditor());
  WrapSelectionInWebTag(page, tag);
}

bool WrapPageSelectionAsRawHtml() {
  TScintillaEditorAccess page(MainWindowCommands().SourceEditor());
  return WrapSelectionAsRawHtml(page);
}
