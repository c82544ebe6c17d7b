// Markup insertion at the caret, the erasing of a code, the keyboard's
// paragraph and title commands, the corrections made while typing, and the
// lists these aids load at start.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>

#include "mainwindow/commands/editor_positions.h"
#include "mainwindow/commands/markup_rules.h"
#include "mainwindow/commands/typing_lists.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"

// True only while a project is open and the source page both has focus and is enabled; a focused
// markup editor does not count.
bool TMainForm::IsSourceEditorActive() {
  QsciScintilla* page = editorViews_.Page;
  return IsProjectOpen() && page->hasFocus() && page->isEnabled();
}

void TMainForm::PlaceCaretOutsideCode() {
  QsciScintilla* editor = CurrentMarkupEditor != nullptr ? CurrentMarkupEditor : editorViews_.Page;
  // An existing selection is left alone, and so is any markup editor other than the page.
  if (editor->hasSelectedText() || editor != editorViews_.Page) return;
  const int kind = CodeKindAtCaret();
  // The selection test repeats after CodeKindAtCaret; when no selection exists at this point, the
  // caret stays where it is.
  if (!editor->hasSelectedText()) return;
  const std::size_t start = EditorSelectionStart(editor);
  const std::size_t caret = CaretOutsideCode(kind, start, EditorSelectionEnd(editor) - start);
  // Collapsing the range to a single position moves the caret to the spot CaretOutsideCode
  // computes from the code kind and the selected span, with no selection left.
  SelectEditorRange(editor, caret, caret);
}

void TMainForm::InsertMarkupAtCaret(const std::string& markup) {
  // On tab 1 the markup replaces the selection of the active editor. On every other tab it goes to
  // the project's editor, and only when a project exists.
  if (editorViews_.TabEdition->currentIndex() == 1) {
    PlaceCaretOutsideCode();
    QsciScintilla* editor = CurrentMarkupEditor != nullptr ? CurrentMarkupEditor : editorViews_.Page;
    editor->replaceSelectedText(AnsiToQString(markup));
  } else if (Project) {
    Project->InsertMarkupInEditor(markup);
  }
}

void TMainForm::EraseMarkAtCaret(int kind) {
  QsciScintilla* editor = CurrentMarkupEditor != nullptr ? CurrentMarkupEditor : editorViews_.Page;
  if (!editor->hasSelectedText()) return;
  const std::string code = QStringToAnsi(editor->selectedText());
  const std::size_t start = EditorSelectionStart(editor);
  // The whole code goes to the clipboard before it is erased, so it can be pasted back.
  QApplication::clipboard()->setText(AnsiToQString(code));
  std::string putBack;
  // Kind 4 keeps the text between the first ':' and the last ')'. For example, "(link:word)" has
  // the colon at 5 and the bracket at 10, so substr(6, 4) gives "word". Every other kind, or a
  // code lacking either sign, erases the selection completely.
  if (kind == 4) {
    const std::size_t colon = code.find(':');
    const std::size_t bracket = code.rfind(')');
    if (colon != std::string::npos && bracket != std::string::npos && bracket > colon)
      putBack = code.substr(colon + 1, bracket - colon - 1);
    // A text holding codes of its own goes with the run.
    if (putBack.find("<<") != std::string::npos && putBack.find(">>") != std::string::npos) putBack.clear();
  }
  editor->replaceSelectedText(AnsiToQString(putBack));
  // The caret lands just after the text put back, or at the old selection start when nothing was
  // put back.
  const std::size_t caret = start + putBack.size();
  SelectEditorRange(editor, caret, caret);
}

void TMainForm::AlignParagraph(const std::string& word) {
  QsciScintilla* page = editorViews_.Page;
  // The edit is computed from the whole text and the caret, and is applied only when
  // AlignParagraphEdit marks it as applicable.
  const TTextEdit edit = AlignParagraphEdit(EditorText(page), EditorSelectionStart(page), word);
  if (edit.Apply) ReplaceEditorRange(page, edit.Start, edit.End, edit.Text);
}

void TMainForm::InsertTitleComponent(int level) {
  QsciScintilla* page = editorViews_.Page;
  std::string title;
  // TitleComponentEdit also returns the heading's text through title. That text is used as a jump
  // target below.
  const TTextEdit edit = TitleComponentEdit(EditorText(page), EditorSelectionStart(page), level, title);
  if (!edit.Apply) return;
  // The edit's range is selected first, so the replaceSelectedText call at the end writes over
  // exactly that range.
  SelectEditorRange(page, edit.Start, edit.End);
  // A title is added to the jump targets and to the combo box only once, so repeating the command
  // leaves no duplicates.
  if (IntraTopicTargets.IndexOf(title) < 0) {
    IntraTopicTargets.Add(title);
    if (topicBar_.cbINtraJump != nullptr) topicBar_.cbINtraJump->addItem(AnsiToQString(title));
  }
  if (Project) Project->UpdateBookmarkPanel();
  page->replaceSelectedText(AnsiToQString(edit.Text));
}

namespace {

// True when `word` is among the keywords of the topic on show, as command
// 23 writes them into the project's ".KEY" file.
bool IsTopicKeyword(const std::string& word, const std::string& title, const std::string& projectFile) {
  // An empty section or an unknown project file means no keyword is found. Otherwise, each value
  // of the section in the ".KEY" file beside the project file is trimmed and compared without
  // regard to case.
  const std::string section = TVrn_Macro::KeywordSection(title);
  if (section.empty() || projectFile.empty()) return false;
  TIniFile32 keywords(ChangeFileExt(projectFile, ".KEY"));
  TStringList values;
  keywords.ReadSectionValues(section, values);
  for (int i = 0; i < values.Count(); ++i)
    if (SameText(Trim(values.ValueFromIndex(i)), word)) return true;
  return false;
}

}  // namespace

void TMainForm::CorrectTypedWord(QsciScintilla* editor) {
  if (editor == nullptr) return;
  // The caret comes back as a byte offset. Counting characters from the line start converts it
  // into a column that can index lineText.
  const long caretByte = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long line = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caretByte));
  const long lineStart = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  // The line is enough: a word never reaches over a line break.
  const std::string lineText = QStringToAnsi(editor->text(static_cast<int>(line)));
  const std::size_t column = static_cast<std::size_t>(
      editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart), caretByte));
  // At column 0 a line break is assumed, except on the first line, where a space is used instead.
  // The column is capped at the line's length before the preceding character is read.
  const char c = column == 0 ? (line > 0 ? '\n' : ' ') : lineText[std::min(column, lineText.size()) - 1];
  // Starting a new line clears the recorded word start, and nothing is corrected.
  if (c == '\n') {
    WordStartRecorded = false;
    return;
  }
  if (!Settings.Correction || !IsWordSeparator(c)) return;
  const std::size_t end = column - 1;  // the separator
  const std::size_t start = TypedWordStart(lineText, end);
  const std::string word = lineText.substr(start, end - start);
  // The full stops of an address being typed end no word.
  if (c == '.' && (word == "www" || word.starts_with("www.") || word.starts_with("mailto:"))) return;
  WordStartRecorded = false;
  if (word.empty()) return;
  // Subtracting the column from the caret position gives the line's start in the same units, so
  // lineChars + start addresses the word in the editor.
  const std::size_t lineChars = EditorSelectionStart(editor) - column;
  const bool attached = pageChangeAttached_;
  // Page-change handling is detached while the edits below run, and is restored to its earlier
  // state at the end. No return comes in between.
  pageChangeAttached_ = false;
  const std::string defined = "DEF_" + AnsiUpperCase(word);
  const int definedLine = Outline().GetTextItem(defined);
  // A word has a definition when the outline holds a topic titled "DEF_" plus the word in upper
  // case. This applies only in the source page, where the word becomes a link to that topic.
  if (definedLine > 0 && editor == editorViews_.Page) {
    // A term is added to the topic's keywords once, not at each typing.
    if (!IsTopicKeyword(word, CurrentTopicTitle, ProjectFile) && Commands) Commands->Execute(23, word);
    SelectEditorRange(editor, lineChars + start, lineChars + end);
    InsertTopicLink(definedLine);
    // The +1 steps over the separator typed after the word, so typing continues after it.
    const std::size_t after = EditorSelectionEnd(editor) + 1;
    SelectEditorRange(editor, after, after);
    WordStartRecorded = true;
  } else if (const std::string replacement = ReplacementFor(ReplacementList(), word); !replacement.empty()) {
    ReplaceEditorRange(editor, lineChars + start, lineChars + end, replacement);
    // For example, with lineChars 100, start 4 and "teh" replaced by "the", the word spans 104 to
    // 107, and the caret goes to 108, past the separator.
    const std::size_t after = lineChars + start + replacement.size() + 1;
    SelectEditorRange(editor, after, after);
    WordStartRecorded = true;
  } else if (const std::string link = AddressLinkFor(word); !link.empty()) {
    ReplaceEditorRange(editor, lineChars + start, lineChars + end, link);
    const std::size_t after = lineChars + start + link.size() + 1;
    SelectEditorRange(editor, after, after);
  } else {
    WordStartRecorded = true;
  }
  pageChangeAttached_ = attached;
}

void TMainForm::LoadMainWindowLists() {
  // The lists load on every system: the help-context command and the typing
  // corrections need them wherever the program runs.
  LoadControlClassList();
  // After the control classes and the replacement list load, each heading level h1 to h6 gets a
  // default font in "Web Options" only when its value is absent or empty. Without an application
  // ini file, the fonts are skipped.
  LoadReplacementList();
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  for (int level = 1; level <= 6; ++level) {
    const std::string key = "h" + IntToStr(level);
    if (ini->ReadString("Web Options", key, "").empty()) ini->WriteString("Web Options", key, DefaultHeadingFont(level));
  }
}
