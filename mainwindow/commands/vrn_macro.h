#pragma once
// TVrn_Macro: the numbered command dispatcher of the main window. A caller
// names an editing command by its number (a byte; 8 to 42 are commands,
// every other number does nothing) and passes one text argument; every call
// first saves the topic open in the editor, whatever the number.
//
// The commands work on the main window's state: its source editor `Page`,
// its topic tree, the project object and the focused control.
#include <string>

class QsciScintilla;
class TMainForm;

class TVrn_Macro {
 public:
  explicit TVrn_Macro(TMainForm* form) : form_(form) {}
  TMainForm* Form() const { return form_; }

  // Runs command `number` (its low byte) with `argument`. A failure inside a
  // command reaches the caller.
  void Execute(int number, const std::string& argument);

  // 22 and 23: adds keywords to the topic on show. A text holding a line
  // break, "<<" or ">>" is refused; "anything:word)" gives "word"; an empty
  // text asks for the keywords. Each comma or line starts another keyword,
  // written as "KEY" + the next free number in the topic's section of the
  // project's ".KEY" file.
  void AddKeywords(std::string text);
  // 24: erases the keyword section of the topic of that title.
  void ClearKeywords(const std::string& title);
  // 25: the browse sequence of the topic on show.
  void SetBrowseSequence(const std::string& value);
  // 26: prints the source of the topic on show.
  void PrintTopicSource();
  // 31: the experts (0 dialog help, 4 thumbnails, 5 quiz) and the external
  // script editor (6).
  void RunTool(int tool);

  // 17, 18, 19: the clipboard, for the control that has the focus. Text
  // pasted into a markup editor has every character beyond the code page
  // written as "<<&n>>".
  void CutSelection();
  void PasteClipboard();
  void CopySelection();
  // 14: asks for a text file or a word-processor document (converted by
  // LibreOffice in a private folder; read as text when that fails) and
  // inserts its text into `Page` through InsertImportedText.
  void ImportTextFile();
  // Puts an imported text in place of the editor's selection; when the editor
  // would hold 20000 characters or more, the text goes into object parts of
  // the project and the editor receives one object reference per part.
  void InsertImportedText(const std::string& text, const std::string& fileName, QsciScintilla* editor);
  // 21: inserts an object of that kind: in the source view from its
  // starting tag through the object dispatcher, in the visual view the few
  // kinds the visual editor takes.
  void InsertObjectKind(int kind);
  // 42: the selection in a web-link macro; a web address is also recorded
  // among the topic's see-also links.
  void InsertMacroLink();
  // Stand-in: each of these does the least noted in its definition.
  void ImportWinHelpProject(const std::string& file);
  void UpdateHelpContexts(const std::string& folder);

  // The keyword section of a topic title in the working language: the
  // topic's internal name, with "^" and the language's first two letters
  // when it is not the project's first language; empty when the title names
  // no topic.
  static std::string KeywordSection(const std::string& title);

 private:
  TMainForm* form_;
};
