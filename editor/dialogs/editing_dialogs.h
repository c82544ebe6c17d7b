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

  // The link's new code; '' when the author empties it (the caller then
  // toggles the link to its caption).
  // Stand-in: the link properties dialog is not built; the author is told and
  // the code comes back unchanged.
  virtual std::string EditLinkProperties(const std::string& code);
  // Stand-in: the macro-link properties dialog is not built; as above.
  virtual std::string EditMacroLinkProperties(const std::string& code);
  // Stand-in: the paragraph dialog is not built; the author is told and the
  // codes stay as they are (false). True with the six codes when confirmed.
  virtual bool EditParagraphFormat(std::array<std::string, 6>& codes);
  // Stand-in: the macro dialog is not built; the author is told (false).
  virtual bool EditMacro(const std::string& text, TMacroAnswer& answer);
  // Stand-in: the web-link dialog (its HTML tab) is not built; the author is
  // told (false). True with the macro and the link extras when confirmed.
  virtual bool EditWebLink(const std::string& caption, std::string& macro, std::string& extras);
  // Stand-in: the topic-link builder is not built; the author is told ('').
  // The link markup over `caption` when confirmed.
  virtual std::string BuildTopicLink(const std::string& caption);
  // Stand-in: the chooser of a topic in another project is not built; '' .
  virtual std::string ChooseOtherProjectTopic(std::string& extras);
  // Stand-in: the popup-topic chooser is not built; false (cancelled).
  virtual bool ChoosePopupTopic(std::string& title);
  // Stand-in: there is no floating toolbar yet: nothing shows. `hasCode`:
  // the selection holds a code.
  virtual void ShowEditorToolbar(bool hasCode);
};

TEditingDialogs& EditingDialogs();
void SetEditingDialogs(TEditingDialogs* dialogs);
