#pragma once
// The editing dialogs and the floating formatting toolbar of the source
// editor, as the main window's commands call them: each takes the old code
// or text and answers the new markup, '' (or false) when the author cancels.
// The main window reaches them through EditingDialogs(); tests install their
// own answers with SetEditingDialogs.
#include <array>
#include <string>
#include <vector>

// What the floating toolbar holds when it runs an action.
struct TFormatToolState {
  int Type = 0;               // the action code
  std::string Css;            // the class box
  int CssTag = -1;            // the action the class box was last filled for; -1 any
  std::string Bookmark;       // the bookmark box (action 500)
  std::string ComponentText;  // the component text (action 700)
  // Action 1: the font choices ("défaut" for none).
  std::string FontName, FontSize;
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  bool HasColor = false, HasBackColor = false;
  unsigned Color = 0, BackColor = 0;
};

// The macro dialog's answer over a selected text.
struct TMacroAnswer {
  std::vector<std::string> Lines;      // the macro's lines
  std::vector<int> TargetRecords;      // the topics chosen, by record
};

class TEditingDialogs {
 public:
  TEditingDialogs() = default;
  virtual ~TEditingDialogs() = default;
  TEditingDialogs(const TEditingDialogs&) = delete;
  TEditingDialogs& operator=(const TEditingDialogs&) = delete;

  // Each default runs the dialog over the main window; tests put their own.
  // The link's new code; '' when the author empties it (the caller then
  // toggles the link to its caption); the code unchanged when cancelled.
  virtual std::string EditLinkProperties(const std::string& code);
  // The same for a link that runs macros.
  virtual std::string EditMacroLinkProperties(const std::string& code);
  // The paragraph dialog, pre-filled from the selection's alignment code:
  // true with the six codes when confirmed, `codes` untouched otherwise.
  virtual bool EditParagraphFormat(const std::string& selection, std::array<std::string, 6>& codes);
  // The macro dialog over a selected text: true with its lines and the
  // topics it refers to when confirmed.
  virtual bool EditMacro(const std::string& text, TMacroAnswer& answer);
  // The web-link dialog with its HTML tab: true with the macro and the link
  // extras when confirmed.
  virtual bool EditWebLink(const std::string& caption, std::string& macro, std::string& extras);
  // The link markup over `caption` to a topic chosen in the outline; '' when
  // cancelled.
  virtual std::string BuildTopicLink(const std::string& caption);
  // A jump into a topic of another project; '' when cancelled. `extras` is
  // left as it is: such a jump carries none.
  virtual std::string ChooseOtherProjectTopic(std::string& extras);
  // A popup topic of the outline; false when cancelled.
  virtual bool ChoosePopupTopic(std::string& title);
  // The floating toolbar at the mouse. `hasCode`: the selection holds a code.
  virtual void ShowEditorToolbar(bool hasCode);
};

TEditingDialogs& EditingDialogs();
void SetEditingDialogs(TEditingDialogs* dialogs);
