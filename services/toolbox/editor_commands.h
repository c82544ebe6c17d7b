#pragma once
// The text side of small editor commands: wrapping a selection in web markup
// or in a raw-HTML block, the accent menu of a letter, the link button's
// number and hint, and the parts of a link element. The editors (QScintilla
// views of the user interface) implement TSourceEditorAccess and call these.
#include <string>

// What a wrap command needs of a source editor.
class TSourceEditorAccess {
 public:
  virtual ~TSourceEditorAccess() = default;
  virtual bool IsVisible() = 0;
  virtual std::string SelectedText() = 0;
  virtual void ReplaceSelection(const std::string& text) = 0;
  // The caret's line up to the caret.
  virtual std::string LineBeforeCaret() = 0;
};

// The text that wraps `selection` in the web tag (lower-cased): without a
// selection "<<WEB(tag)>> <<WEB(/first word)>>"; for "ul" or "ol" (alone or
// with attributes) each line of the selection becomes "<<WEB(li)>> " + the
// line trimmed + "<<WEB(</li>)>>", the lines joined with CR LF.
std::string WrapInWebTag(const std::string& tag, const std::string& selection);
// Replaces the editor's selection by WrapInWebTag; nothing when it is not visible.
void WrapSelectionInWebTag(TSourceEditorAccess& editor, const std::string& tag);
// True when the nearest raw-HTML marker before the caret on its line is the
// opening one ("<<WEB($html:+)>>"): a new block would be nested.
bool IsInsideRawHtml(const std::string& lineBeforeCaret);
// Wraps the selection in "<<WEB($html:+)>>" ... "<<WEB($html:-)>>"; false
// (nothing done) when the editor is not visible or the caret is inside an
// open raw-HTML block.
bool WrapSelectionAsRawHtml(TSourceEditorAccess& editor);

// The accent menu of a letter (Windows-1252): 'a', 'E', 'i', 'n', 'o', 'u',
// 'y', or 0 when the letter has none (Ë and ë included).
char AccentMenuOf(unsigned char letter);
// The main window shows its accent menus at the mouse pointer; the default shows nothing.
class TAccentMenus {
 public:
  virtual ~TAccentMenus() = default;
  virtual void Popup(char menu) {}
};
TAccentMenus& AccentMenus();
void SetAccentMenus(TAccentMenus* menus);
// Pops up the letter's accent menu; nothing for a letter without one.
void ShowAccentMenu(unsigned char letter);

// The link button's state from "number,hint": the number (trimmed, 0 when
// empty) when it is above 1 and not past the outline's last line, with the
// hint; otherwise tag 0 and an empty hint.
struct TLinkButtonState {
  int Tag = 0;
  std::string Hint;
  bool Linked() const { return Tag != 0; }
};
TLinkButtonState LinkButtonState(const std::string& text, int outlineCount);

// The target and caption of a link element ("<<" code "(" arguments ")>>"),
// as the link-markup splitter of services/toolbox/link_markup.h gives them.
struct TLinkParts {
  std::string Target;
  std::string Caption;
};
TLinkParts SplitLinkMarkup(const std::string& element);
std::string GetLinkCaption(const std::string& element);
