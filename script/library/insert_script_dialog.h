#pragma once
// The insert-a-component dialog of the script library: the author picks a
// component script (".spr") or a script template (".tvr"), fills in the
// parameters its header declares, and gets back the text to insert: the
// component reference "<<REF(script:parameters)>>", the output of a script
// run once ("#static"), or the template's body with the parameters put in.
//
// The form lives in the user interface and is reached through
// TInsertScriptDialogs; what it works out (the script folders and lists,
// parameter texts, template substitution, the lists of components without
// content) is here, below it, so that it runs without widgets.
#include <string>
#include <utility>
#include <vector>

// One parameter row of the dialog: its name and its value (decoded).
struct TScriptParamRow {
  std::string Name;
  std::string Value;
  std::string Type;     // the header's type name ("list", "color", ...)
  std::string Choices;  // the header's choices (decoded)
};

// What an entry routine hands the form.
struct TInsertScriptRequest {
  std::string NameFilter;  // a wildcard pattern for the list ("pdf*Fond.spr"), '' for all
  std::string FileName;    // the script or template to open on
  std::string Parameters;  // "name=value" pairs, values encoded
  char PairSeparator = ',';
  // An existing reference is edited: the list is fixed on the given file,
  // and the result has no "<<REF(" wrapper and character 5 between pairs.
  bool ReferenceEdit = false;
  // The text selected where the result goes, and whether there is such a
  // place (a source editor, or a text the caller gives).
  std::string SelectedText;
  bool HasSelection = false;
};

class TInsertScriptDialogs {
 public:
  virtual ~TInsertScriptDialogs() = default;
  // Shows the dialog on the request; the text to insert, '' when cancelled.
  // Default: cancelled, so that callers keep the text they had.
  virtual std::string InsertScriptDialog(const TInsertScriptRequest& request) {
    (void)request;
    return {};
  }
};
TInsertScriptDialogs& InsertScriptDialogs();
void SetInsertScriptDialogs(TInsertScriptDialogs* dialogs);  // nullptr: the default

// The dialog on `script` with `parameters`, its script list narrowed to
// `nameFilter` when one is given ("pdf*Fond.spr"); the text to insert
// (normally the object markup), '' when cancelled.
std::string ShowInsertScriptDialog(const std::string& script, const std::string& parameters,
                                   const std::string& nameFilter = {});
// The same dialog on an existing reference: pairs separated by character 5
// in and out, the selected text given by the caller, the script name, ':'
// and the parameters without the "<<REF(" wrapper.
std::string EditScriptReference(const std::string& script, const std::string& parameters,
                                const std::string& selectedText);

// ---------------------------------------------------------------- the dialog's work

// Where scripts and templates are found, in this order: the current project
// root's "SCRIPT/", then the work folder's "SYSTEM.VRN/SCRIPT/" (each ending
// with '/'; a folder that cannot be known is left out).
std::vector<std::string> ComponentFolders();
// The file of a script or template name: a name without ".spr" or ".tvr"
// gets ".spr"; the first folder holding it wins; '' when none does.
std::string ResolveComponentFile(const std::string& name);
// The file names (no folder) under both folders whose name holds the
// extension (any case), each once, sorted, narrowed to the wildcard pattern
// when one is given.
std::vector<std::string> ListComponentFiles(const std::string& extension, const std::string& nameFilter);
// True for a script template (".tvr"), which the dialog applies instead of
// referencing.
bool IsTemplateName(const std::string& name);

// The rows the header of the file declares, each with its default value.
std::vector<TScriptParamRow> ReadParamRows(const std::string& file, std::string* hint = nullptr,
                                           std::string* body = nullptr);
// "name=value" pairs of the rows whose value is not empty, each value
// encoded, joined by the separator.
std::string GetParamText(const std::vector<TScriptParamRow>& rows, char separator = ',');
// Sets the values of a parameter text into the rows of those names (names
// compared without regard to case; values decoded).
void ApplyParamText(std::vector<TScriptParamRow>& rows, const std::string& text, char separator = ',');
// The component reference: "<<REF(" + script + (":" + parameters) + ")>>".
std::string ComponentReference(const std::string& script, const std::string& parameters);
// The first empty row whose "#name=seltext" line the hint holds receives
// the selection (decoded); a selection that is itself an object code
// ("<<???(...)>>") is not used. True when a row took it.
bool ApplySelectionToRows(std::vector<TScriptParamRow>& rows, const std::string& hint, const std::string& selection);
// A template's result: its body trimmed, each "$name$" replaced by the
// row's value, "$#n$" (n from -4 to 30) by the field code "[#n]" worked
// out, and, when there is a place for the result, "$SELECT$" by the
// selection and every CR LF by "%13%10".
std::string SubstituteTemplate(const std::string& body, const std::vector<TScriptParamRow>& rows,
                               bool hasSelection, const std::string& selection);
// The output of a "#static" script run at once with the parameters; the
// script is read from the project's folder first, then the work folder's.
std::string RunStaticScript(const std::string& script, const std::string& parameters);

// The lists of components that run without making content, kept in the
// project's settings store: "Projet.nosource" for the whole project, the
// topic's record number + ".nosource" for one topic.
std::string NoSourceListName(bool wholeProject, int topicRecord);
// Appends "script:parameters" and CR LF to the list, keeping its text before
// as a history version under "historique\nosource\" + the list's name; false
// when the project has no settings store to write.
bool AppendNoSourceComponent(const std::string& listName, const std::string& script, const std::string& parameters);
