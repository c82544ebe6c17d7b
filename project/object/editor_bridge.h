#pragma once
// The visual (WYSIWYG) editor as the project object uses it, and the dialogs
// the topic on show and its history open. Every other subsystem reaches the
// visual editor through the project object's bridge operations
// (TkaskVrProject::PushSourceToEditor and the others), which do nothing while
// no editor exists or while a publication run is under way.
//
// The editor lives in the user interface: the engine sees it through
// TEditorEngine, and the project object asks the installed TEditorMaker for
// one when a project opens. The dialogs are reached through TBridgeDialogs.
// Until the user interface installs its own (the composition root does), no
// editor is made and every dialog answers "cancelled".
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// One visual editor: the editor form embedded in the main window's editor
// panel, with its two topic converters (one for the shown document, one for
// conversions that load nothing).
class TEditorEngine {
 public:
  virtual ~TEditorEngine() = default;
  // Fits the editor into its panel.
  virtual void Resize() {}
  // Loads the markup (as editor HTML) when it differs from the markup last shown.
  virtual void SetMarkup(const std::string& markup) {}
  // The edited document as markup, remembered as the markup last shown.
  // False when the editor cannot answer for the document now (its page is
  // loading, failed to load or does not answer): `markup` then holds the
  // markup last known, and the caller keeps the text it has.
  virtual bool GetMarkup(std::string& markup) { return false; }
  // The shown document converted to markup and back, and shown again.
  virtual void Reload() {}
  virtual void InsertMarkup(const std::string& markup) {}
  // The editor HTML of a markup text through the second converter; nothing is loaded.
  virtual std::string MarkupToHtml(const std::string& markup) { return std::string(); }
  // The project style sheet marked for reloading, and loaded again.
  virtual void MarkProjectCssForReload() {}
  virtual void LoadProjectCss() {}
  virtual void SetToolbarColor(TColor color) {}
  virtual void SetEditingEnabled(bool enabled) {}
  // The visual editor's command of that number (an object inserted or
  // edited at the caret); true when a command ran.
  virtual bool InsertElement(int command, const std::string& parameters) { return false; }
  virtual void CheckSpelling() {}
  // The style list (paragraph styles) and the class list (CSS classes).
  virtual void SetStyleNames(const TStringList& names) {}
  virtual void SetClassNames(const TStringList& names) {}
  // The document's cached element reference let go (the styles changed under it).
  virtual void ReleaseCachedElement() {}
  virtual bool PropertyBarVisible() { return false; }
  // The property bar refilled from the element at the caret.
  virtual void ShowElementProperties() {}
  // The active flag stored and the editor form activated or deactivated.
  virtual void SetActive(bool active) {}
  // HTML pasted at the selection.
  virtual void InsertHtml(const std::string& html) {}
  // Finds the text from the selection on, then once from the start, and selects it.
  virtual bool FindText(const std::string& text) { return false; }
  virtual void CollapseFoundSelection() {}
};

// Makes the visual editor in the main window's editor panel.
class TEditorMaker {
 public:
  virtual ~TEditorMaker() = default;
  // The default makes none (a run without a main window): the project
  // object runs without an editor and every bridge operation stays silent.
  virtual std::unique_ptr<TEditorEngine> MakeEditor() { return nullptr; }
};
TEditorMaker& EditorMaker();
// Installs the maker (nullptr puts the default back); not owned.
void SetEditorMaker(TEditorMaker* maker);

// What the history view is shown: the saved versions of one text, newest
// first. The view reads each version from the project's data file under
// Prefix + stamp.
struct THistoryRequest {
  std::string Caption;
  std::string HelpPage;
  std::string Prefix;       // the entries' common prefix, written with "/"
  std::string CurrentText;  // shown beside the chosen version
  TStringList Stamps;       // "yyyy-mm-dd hh-nn-ss", newest first: Prefix + stamp names the entry
  TStringList Dates;        // the same stamps as shown ("dd/mm/yyyy hh:nn:ss")
};

// The dialogs of the topic on show. The user interface implements them; the
// default answers "cancelled".
class TBridgeDialogs {
 public:
  virtual ~TBridgeDialogs() = default;
  // Stand-in: the history view is not built; it answers "cancelled". True
  // and the chosen version's text when the author confirmed one.
  virtual bool ShowHistory(const THistoryRequest& request, std::string& chosenText) { return false; }
  // The web-link dialog: the macro ("EF(" + address + ")") and the link's
  // HTML extras; the default answers "cancelled".
  virtual bool EditWebLink(const std::string& caption, std::string& macro, std::string& extra) { return false; }
  // Stand-in: the object-property editor is not built; nothing opens.
  virtual void EditTopicObjects(const std::string& title) {}
};
TBridgeDialogs& BridgeDialogs();
// Installs the dialogs (nullptr puts the default back); not owned.
void SetBridgeDialogs(TBridgeDialogs* dialogs);

// The time stamp that names a history entry ("yyyy-mm-dd hh-nn-ss"), from
// the installed clock; the default reads the real time, tests install a
// clock of their own.
std::string HistoryStamp();
class THistoryClock {
 public:
  virtual ~THistoryClock() = default;
  virtual std::string Stamp();
};
THistoryClock& HistoryClock();
// Installs the clock (nullptr puts the real one back); not owned.
void SetHistoryClock(THistoryClock* clock);
