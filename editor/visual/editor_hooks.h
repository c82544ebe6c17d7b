#pragma once
// What the visual editor asks of the rest of the program: the dialogs its
// commands open, and the main window's hooks for keys, menus and the
// commands that belong to the window. Tests replace the dialogs; the main
// window fills the hooks while it lives.
#include <QKeySequence>
#include <QPoint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// The answer of the quick-table dialog.
struct TQuickTableAnswer {
  int Result = 2;  // 1 a grid cell chosen, 2 cancelled, 4 a size typed
  int Column = 0, Row = 0;  // the grid cell (from 0)
  std::string Columns, Rows;  // the texts of `ecol` and `elig`
};

class TEditorDialogs {
 public:
  virtual ~TEditorDialogs() = default;
  // Told when a command's dialog is not built yet.
  virtual void Unavailable();
  // A short notice to the author (a command that could not act).
  virtual void Tell(const std::string& text);
  // A text asked of the author; false when cancelled.
  virtual bool AskText(QWidget* owner, const std::string& caption, const std::string& prompt,
                       const std::string& helpPage, std::string& text);
  // The conditional-section dialog: form 1 a condition, 2 with an else branch.
  virtual bool ChooseConditionBlock(int& form, std::string& condition);
  // The condition chooser; empty when cancelled.
  virtual std::string ChooseCondition();
  // The field dialog; the field code, empty when cancelled.
  virtual std::string ChooseFieldDialog();
  // The character table; false when no character was chosen (else it is on the clipboard).
  virtual bool ChooseUnicodeChar();
  virtual TQuickTableAnswer FastTable(QWidget* owner);
  // The web-link dialog on the address, class and window; false when cancelled.
  virtual bool EditWebLink(QWidget* owner, std::string& address, std::string& cls, std::string& window);
  // The macro dialog on a text; false when cancelled.
  virtual bool EditMacro(QWidget* owner, std::string& text);
  // A component's dialog: "script:parameters" in and out; empty when cancelled.
  virtual std::string EditComponent(const std::string& script, const std::string& parameters,
                                    const std::string& selectedText);
  // The list designer on a list file ("" a new one): its REF code, empty when cancelled.
  virtual std::string EditList(const std::string& path);
  virtual std::string SaveLinesAsList(const std::string& name, const std::string& style, const std::string& lines);
  // The file-reference dialog; false when cancelled.
  virtual bool ChooseFileReference(std::string& file);
  // The heading dialog (`TFTitre`); false when cancelled.
  virtual bool AskHeading(std::string& title, std::string& level);
  // A title of the project's topics chosen for a link; empty when cancelled.
  virtual std::string ChooseTopicTitle(QWidget* owner);
  // The MCR markup linking `caption` to a topic chosen in the link target
  // dialog; empty when cancelled.
  virtual std::string BuildTopicLinkMarkup(const std::string& caption);
  // An object's markup code from its dialog (a picture, a button, a note);
  // empty when cancelled.
  virtual std::string EditObject(int command, const std::string& selectedText);
};

// The main window's side: every hook may be unset (the editor then does
// what a window without it would: nothing, or tells that the command is
// not available).
struct TVisualEditorHooks {
  // The ribbon's key handling; true when the ribbon used the key.
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> KeyDown, KeyUp;
  // The editor's context menu (`PopupEditeur`) at a screen point.
  std::function<void(const QPoint& at)> ShowPopup;
  std::function<void()> InsertSharedContent;  // insertpartageClick
  std::function<void()> InsertLibraryItem;    // Ins_Item_LibraryClick
  std::function<void()> ToggleTopicProtection;
  // The dispatcher's component insertion (command 21 with "152") of a script.
  std::function<void(const std::string& script)> InsertComponent;
  // The component shortcuts: the key and the script's name (without ".spr").
  std::vector<std::pair<QKeySequence, std::string>> ComponentShortcuts;
  // Stand-in: the notes grid of the main window's footnotes panel is built
  // with that panel; a removed note's text is handed here (unset: nothing).
  std::function<void(const std::string& noteText)> NoteRemoved;
};
TVisualEditorHooks& VisualEditorHooks();

// A popup menu of the lines at a screen point; choosing one runs the handler
// with its caption. One menu serves the whole run.
void ShowRunTimePopup(int x, int y, const std::vector<std::string>& items,
                      const std::function<void(const std::string& caption)>& handler, QWidget* owner);

// The marker of a rollover button from the fields of its dialog (a link
// starting with "." names a topic).
std::string RolloverMarker(const std::string& picture1, const std::string& picture2, const std::string& picture3,
                           const std::string& link, const std::string& name, const std::string& info);

// The heading dialog: true when the author confirmed, with the title and the
// level text ("1" to "6").
bool AskHeading(std::string& title, std::string& level);
