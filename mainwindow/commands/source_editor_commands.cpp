// The source editor's mouse release, its floating toolbar's actions, the
// paragraph codes, the macro-link wrapper and the small commands that
// replace the selection.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>

#include "editor/dialogs/editing_dialogs.h"
#include "editor/dialogs/keyword_dialogs.h"
#include "mainwindow/commands/editor_positions.h"
#include "mainwindow/commands/markup_rules.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/panels/object_builders.h"
#include "objects/dialogs/list_design.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/topic_store.h"
#include "services/messages/editor_messages.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/editor_commands.h"

namespace {

// Turns the editor's selection into the ANSI text the rules work on; a null editor and an empty
// selection both give an empty string, which callers read as nothing to do.
std::string Selection(QsciScintilla* editor) {
  return editor != nullptr && editor->hasSelectedText() ? QStringToAnsi(editor->selectedText()) : std::string();
}

}  // namespace

// Handles a release over the topic page in a fixed order: the right button opens the context menu,
// a read-only topic shows a notice, a pending object is inserted, object codes get their popup,
// and only then does the selection choose between the note menu and the floating toolbar.
void TMainForm::PageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at) {
  QsciScintilla* page = editorViews_.Page;
  if (button == Qt::RightButton) {
    PopupEditeur->popup(at);
    return;
  }
  // A protected or unreadable topic stops here only while the navigation's first page is current;
  // on the other pages the release goes on.
  const bool editable = TopicProtected == 0 && !CurrentTopicUnreadable();
  if (!editable && globalView_.FlatNav->currentIndex() == 0) {
    ShowProtectedTopicNotice();
    return;
  }
  const bool control = modifiers & Qt::ControlModifier;
  // The code under the caret (selected whole) and the link-drawing mode.
  UpdateLinkDrawingMode(control);
  // The tag under the caret is selected only without Ctrl, and a selected tag keeps the toolbar
  // from opening further down.
  const bool tagSelected = !control && SelectHtmlTagAtCaret();
  page->setToolTip(AnsiToQString(MsgSourceEditorHint()));
  UpdateTopicCommands();
  const int kind = CurrentObjectCode;
  // The object chosen beforehand is inserted at this click. On a code (kind > 0) the selection
  // collapses to its end so the code is kept, and the pending kind is cleared before the dialog
  // runs, so it is used once whatever the dialog answers.
  if (PendingObjectKind != 0) {
    if (kind > 0) {
      const std::size_t end = EditorSelectionEnd(page);
      SelectEditorRange(page, end, end);
    }
    const int pending = PendingObjectKind;
    PendingObjectKind = 0;
    const std::string markup = EditObjectTag(pending, std::string());
    // An empty answer leaves the text and its modified flag untouched.
    if (!markup.empty()) {
      page->replaceSelectedText(AnsiToQString(markup));
      page->setModified(true);
    }
    return;
  }
  // Codes above 100 and kind 4 never reach the toolbar; their popup opens only with a selection
  // and while the automatic object menu is checked.
  if (kind > 100 || kind == 4) {
    if (page->hasSelectedText() && AutoMenuObjet->isChecked()) PopupEdit->popup(at);
    return;
  }
  if (tagSelected || control) return;
  // The page becomes the markup target only when it has focus; otherwise the editor chosen earlier
  // keeps receiving the toolbar's output.
  if (page->hasFocus()) CurrentMarkupEditor = page;
  QsciScintilla* editor = CurrentMarkupEditor != nullptr ? CurrentMarkupEditor : page;
  const std::string selection = Selection(editor);
  if (selection.empty()) return;
  // A single code starting with "<<$" (no ">><<" joining two codes) opens the note menu instead,
  // on the first navigation page only.
  if (globalView_.FlatNav->currentIndex() == 0 && selection.starts_with("<<$") &&
      selection.find(">><<") == std::string::npos) {
    editnote->popup(at);
    return;
  }
  // The toolbar learns whether the selection holds both "<<" and ")>>"; focus then returns to the
  // page.
  EditingDialogs().ShowEditorToolbar(selection.find("<<") != std::string::npos &&
                                     selection.find(")>>") != std::string::npos);
  page->setFocus();
}

// The caret leaves any code first; the text goes to the current markup editor, or to the page when
// none is set.
void TMainForm::ReplaceSelection(const std::string& markup) {
  PlaceCaretOutsideCode();
  QsciScintilla* editor = CurrentMarkupEditor != nullptr ? CurrentMarkupEditor : editorViews_.Page;
  editor->replaceSelectedText(AnsiToQString(markup));
}

// Puts the six ParagraphCodes in front of the page's selection; sbtParagrapheClick fills them
// through the dialog before calling this.
void TMainForm::ApplyParagraphFormat() {
  QsciScintilla* page = editorViews_.Page;
  const std::string s = ApplyParagraphCodes(Selection(page), ParagraphCodes);
  page->replaceSelectedText(AnsiToQString(s));
}

void TMainForm::sbtParagrapheClick() {
  // Only an accepted dialog rewrites the selection; the commands' state is refreshed either way.
  if (EditingDialogs().EditParagraphFormat(Selection(editorViews_.Page), ParagraphCodes)) ApplyParagraphFormat();
  UpdateTopicCommands();
}

// The macro is "MCR(" followed by the dialog's lines joined by ";", e.g. lines a and b give
// "MCR(a;b". A refused dialog or no lines returns the text unchanged.
std::string TMainForm::WrapLinesInMacro(const std::string& text) {
  TMacroAnswer answer;
  if (!EditingDialogs().EditMacro(text, answer) || answer.Lines.empty()) return text;
  std::string macro = "MCR(";
  for (std::size_t i = 0; i < answer.Lines.size(); ++i) macro += (i > 0 ? ";" : "") + answer.Lines[i];
  const std::string result = WrapLinesInMacroLinks(text, macro);
  // Each target record chosen in the dialog is registered with the unwrapped text and the macro.
  for (int record : answer.TargetRecords) RegisterEditorLink(text, macro, record);
  return result;
}

void TMainForm::popAccentClick() {
  QsciScintilla* page = editorViews_.Page;
  const std::string result = WrapLinesInMacro(Selection(page));
  // Any empty result is shown as the too-long warning and the selection is kept.
  if (result.empty()) {
    AskUser(MsgStringTooLong(), mtWarning, mbOK);
    return;
  }
  page->replaceSelectedText(AnsiToQString(result));
}

// These commands run through Commands by number and then refresh the commands' state; nothing runs
// while Commands is null.
void TMainForm::cmdCouperClick() {
  if (Commands) Commands->Execute(17, std::string());
  UpdateTopicCommands();
}
void TMainForm::cmdCopierClick() {
  if (Commands) Commands->Execute(19, std::string());
  UpdateTopicCommands();
}
void TMainForm::cmdCollerClick() {
  if (Commands) Commands->Execute(18, std::string());
  UpdateTopicCommands();
}
void TMainForm::cmdSupprimerClick() {
  if (Commands) Commands->Execute(17, std::string());
  UpdateTopicCommands();
}
void TMainForm::cmdToutSelectClick() {
  editorViews_.Page->selectAll(true);
  UpdateTopicCommands();
}

// With a selection command 22 runs; without one sbtMotCleClick opens the dialog. Each calls the
// other only under the opposite selection state, so the pair never loops.
void TMainForm::cmdMotCleClick() {
  if (editorViews_.Page->hasSelectedText()) {
    if (Commands) Commands->Execute(22, std::string());
  } else {
    sbtMotCleClick();
  }
}

void TMainForm::sbtMotCleClick() {
  if (editorViews_.Page->hasSelectedText()) {
    cmdMotCleClick();
    return;
  }
  // The dialog's caption ends with the current topic's title; an empty answer adds nothing.
  const std::string entry = EditKeywords(this, " " + MsgKeywordsOf() + CurrentTopicTitle);
  if (!entry.empty() && Commands) Commands->AddKeywords(entry);
}

// The topic is saved first. The selection becomes "<<MCR(" macro ":" selection extras ")>>", e.g.
// macro m and selection Home give "<<MCR(m:Home)>>"; an empty macro changes nothing, link mode
// included.
void TMainForm::lienprojetClick(bool webLink) {
  SaveCurrentTopic();
  QsciScintilla* page = editorViews_.Page;
  const std::string s = Selection(page);
  std::string macro, extras;
  if (webLink) {
    if (!EditingDialogs().EditWebLink(s, macro, extras)) macro.clear();
  } else {
    macro = EditingDialogs().ChooseOtherProjectTopic(extras);
  }
  if (macro.empty()) return;
  page->replaceSelectedText(AnsiToQString("<<MCR(" + macro + ":" + s + extras + ")>>"));
  SetLinkMode(false);
}

// Numbers outside the tag table give an empty tag and change nothing.
void TMainForm::WrapInHtmlTagByNumber(int n) {
  const std::string tag = HtmlTagByNumber(n);
  if (tag.empty()) return;
  QsciScintilla* page = editorViews_.Page;
  page->replaceSelectedText(AnsiToQString(WrapInWebTag(tag, Selection(page))));
}

// FormatToolText's pure text rules are tried first; only the actions they leave unhandled reach
// the switch of dialogs and numbered commands.
void TMainForm::ApplyFormatTool(const TFormatToolState& tool) {
  QsciScintilla* page = editorViews_.Page;
  const int code = tool.Type;
  // The class applies only to the action it was chosen for.
  std::string cls;
  // CssTag -1 gives the class to every action.
  if (tool.CssTag == -1 || tool.CssTag == code) cls = Trim(tool.Css);
  // A used class moves to the front of ClassHistory: an existing entry is deleted before inserting
  // at index 0, so it never appears twice.
  if (!cls.empty()) {
    const int known = ClassHistory.IndexOf(cls);
    if (known >= 0) ClassHistory.Delete(known);
    ClassHistory.Insert(0, cls);
  }
  const std::string extra = cls.empty() ? std::string() : "^\xA8" + cls;
  const std::string s = Selection(page);
  // Asks only when a class is set, and is called only once a link exists, so a refused link dialog
  // asks nothing.
  auto askStyle = [&] {
    return !cls.empty() && AskUser(ReplaceAll(MsgApplyStyleQuestion(), "%s", cls), mtConfirmation, mbYesNo) == mrYes;
  };
  auto dispatch = [this](int number, const std::string& argument) {
    if (Commands) Commands->Execute(number, argument);
  };
  bool handled = false;
  const std::string text = FormatToolText(code, s, cls, handled);
  if (handled) {
    // One-line divisions and the bold and italic actions are font runs.
    if (text.starts_with("<<FNT(") && text.ends_with("<<FNT(END)>>")) {
      // The head lies between "<<FNT(" (6 characters) and ":)>>": "<<FNT(b.-:)>>x<<FNT(END)>>"
      // gives "b.-", and the live selection is wrapped again with it.
      const std::string fontHead = text.substr(6, text.find(":)>>") - 6);
      WrapSelectionInFont(fontHead);
    } else {
      ReplaceSelection(text);
    }
    return;
  }
  switch (code) {
    case 1: {
      TStringList declarations;
      // Empty values and the fixed default marker add no declaration. Underline and strike share
      // one text-decoration: both give "underline line-through", underline alone is trimmed to
      // "underline".
      if (tool.FontName != "d\xE9" "faut" && !tool.FontName.empty()) declarations.Add("Font-family=" + tool.FontName);
      if (tool.FontSize != "d\xE9" "faut" && !tool.FontSize.empty()) declarations.Add("Font-size=" + tool.FontSize + "pt");
      if (tool.Bold) declarations.Add("Font-weight=bold");
      if (tool.Italic) declarations.Add("Font-style=italic");
      if (tool.Underline || tool.Strike)
        declarations.Add("text-decoration=" +
                         Trim(std::string(tool.Underline ? "underline " : "") + (tool.Strike ? "line-through" : "")));
      if (tool.HasColor) declarations.Add("color=" + ColorToHtml(static_cast<TColor>(tool.Color)));
      if (tool.HasBackColor) declarations.Add("background-color=" + ColorToHtml(static_cast<TColor>(tool.BackColor)));
      // An empty class name leaves the selection as it is; otherwise it is wrapped in that class
      // followed by ".-,-,-,-".
      const std::string name = CssToolboxLinks().AddCssClass(declarations);
      if (!name.empty()) WrapSelectionInFont(name + ".-,-,-,-");
      break;
    }
    case 2: {
      SaveCurrentTopic();
      // Colons become #58# because ":" separates the link's parts; the style suffix goes just
      // before the closing ")>>", and the link is written only while the page has focus.
      std::string link = EditingDialogs().BuildTopicLink(ReplaceAll(s, ":", "#58#"));
      if (link.empty()) break;
      if (askStyle() && link.ends_with(")>>")) link.insert(link.size() - 3, extra);
      if (page->hasFocus()) ReplaceSelection(link);
      break;
    }
    case 3: case 401: dispatch(22, std::string()); break;
    case 5: ReplaceSelection(WrapLinesInMacro(s)); break;
    case 6: case 603: sbtParagrapheClick(); break;
    case 7: TopicsFromSelectedLines(); break;
    case 29: case 38:
      // 29 makes an "ol" list and 38 a "ul" list of the selected lines, with the chosen class.
      ReplaceSelection(SaveLinesAsList(std::string(), cls, code == 29 ? "ol" : "ul", s));
      break;
    case 400: {
      std::string term = s;
      // AddDefinition may rewrite term; the selection is replaced only on success with a non-empty
      // term.
      if (Project && Project->AddDefinition(term) && !term.empty()) ReplaceSelection(term);
      break;
    }
    case 10: dispatch(19, std::string()); break;
    case 11: dispatch(17, std::string()); break;
    case 12: dispatch(18, std::string()); break;
    // 137 and 149 pass their own number; 151, like 700 to 702, sets ComponentReference before
    // command 21 with argument "152".
    case 137: case 149: dispatch(21, IntToStr(code)); break;
    case 150: dispatch(21, "150"); break;
    case 151:
      ComponentReference = "expand.spr";
      dispatch(21, "152");
      break;
    case 200: dispatch(42, std::string()); break;
    case 500: {
      std::string target;
      // The target is topic id ">" bookmark ":" text, e.g. id 12, bookmark b1 and text a:b give
      // "<<MCR(@12>b1:a#58#b)>>"; without a project the id part is empty.
      if (TkaskVrProject* project = VrProject()) target = project->GetTopicId(CurrentTopicTitle);
      target += ">" + tool.Bookmark + ":" + ReplaceAll(s, ":", "#58#");
      if (askStyle()) target += extra;
      ReplaceSelection("<<MCR(@" + target + ")>>");
      break;
    }
    case 700: case 701: case 702:
      // 700 uses the component text up to its first carriage return.
      ComponentReference = code == 700 ? TextBeforeChar(tool.ComponentText, '\r')
                                       : code == 701 ? "tabtotable.spr" : "highlight-info.spr";
      dispatch(21, "152");
      break;
    case 1000:
      // The selection shrinks to its first character, whose byte picks the accent menu.
      if (!s.empty()) {
        const std::size_t start = EditorSelectionStart(page);
        SelectEditorRange(page, start, start + 1);
        ShowAccentMenu(static_cast<unsigned char>(s[0]));
      }
      break;
    default: break;  // 799 and 900 need dialogs of their own; others do nothing
  }
}

// The range is taken before the object dialog runs and receives its answer; the caret then
// collapses to the selection's end, also when the answer is empty.
void TMainForm::OuvrirMrkClick() {
  QsciScintilla* page = editorViews_.Page;
  const std::size_t start = EditorSelectionStart(page);
  const std::size_t end = EditorSelectionEnd(page);
  const std::string result = EditObjectTag(CurrentObjectCode, Selection(page));
  if (!result.empty()) {
    // The selection's own range is replaced, wherever it starts.
    ReplaceEditorRange(page, start, end, result);
    page->setModified(true);
  }
  const std::size_t caret = EditorSelectionEnd(page);
  SelectEditorRange(page, caret, caret);
}

// The page is the markup target only while the kind 4 dialog runs; the range it had is selected
// again before inserting, and the previous target returns even when nothing is inserted.
void TMainForm::popCaracteresClick() {
  QsciScintilla* page = editorViews_.Page;
  QsciScintilla* previous = CurrentMarkupEditor;
  CurrentMarkupEditor = page;
  const std::size_t start = EditorSelectionStart(page);
  const std::size_t end = EditorSelectionEnd(page);
  const std::string result = EditObjectTag(4, std::string());
  SelectEditorRange(page, start, end);
  page->setFocus();
  if (!result.empty()) page->replaceSelectedText(AnsiToQString(result));
  CurrentMarkupEditor = previous;
}

// Writes "<<FNT(" spec ":)>>" selection "<<FNT(END)>>": spec b and selection x give
// "<<FNT(b:)>>x<<FNT(END)>>". The page is the markup target only for this call.
void TMainForm::WrapSelectionInFont(const std::string& spec) {
  QsciScintilla* page = editorViews_.Page;
  QsciScintilla* previous = CurrentMarkupEditor;
  CurrentMarkupEditor = page;
  page->setFocus();
  page->replaceSelectedText(AnsiToQString("<<FNT(" + spec + ":)>>" + Selection(page) + "<<FNT(END)>>"));
  CurrentMarkupEditor = previous;
}
