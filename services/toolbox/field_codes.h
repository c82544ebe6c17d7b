#pragma once
// Field codes "[#" ... "]" in topic texts, titles, headers and templates,
// replaced by their values when a page is published or shown in the visual
// editor:
//   [#$name]        a variable of the project's variable list
//   [#$@name]       a topic variable: the current topic's, else its nearest ancestor's
//   [#+]            table-of-contents cut: what came before is dropped
//   [#!file]        the file's size;  [#%file] its date and time
//   [#:file$f$l]    field f of line l of a database text file
//   [#n]            numbered field n (1 to 23, -1 to -4), about the current topic
//
// The fields read the open project, the outline and the publication run
// through TFieldContext, which the project side implements; without one
// installed every field answers as when no project is open.
#include <string>
#include <string_view>

class TFieldContext {
 public:
  virtual ~TFieldContext() = default;
  // The variable list: "name" or topic name + "@" + name; empty when missing.
  virtual std::string Variable(const std::string& key) { return {}; }
  // The topic name of a title (the title-to-name list); empty when unknown.
  virtual std::string TopicName(const std::string& title) { return {}; }
  // The outline position of the current topic (0 or less: none) and its change.
  virtual int CurrentPosition() { return 0; }
  virtual void SetCurrentPosition(int position) {}
  // The outline: item count, an item's text and level (1 for the project
  // line), its parent's position (0 for none).
  virtual int ItemCount() { return 0; }
  virtual std::string ItemText(int position) { return {}; }
  virtual int ItemLevel(int position) { return 0; }
  virtual int ItemParent(int position) { return 0; }
  // The project's numbering offset (topic number = position - offset).
  virtual int NumberingOffset() { return 1; }
  // A title as it is shown: in the active language, cut at the title separator.
  virtual std::string TopicTitle(const std::string& itemText) { return itemText; }
  // A value of the project's section of the application INI.
  virtual std::string ProjectSetting(const std::string& key, const std::string& def) { return def; }
  // The project's title (7), copyright (8) or quotation (9), translated for
  // the active language.
  virtual std::string ProjectText(int code) { return {}; }
  // The time worked on the project, in milliseconds.
  virtual long long WorkingTimeMs() { return 0; }
  // The current topic's "_AlternateTitle_" property.
  virtual std::string AlternateTitle(const std::string& title) { return {}; }
  // The topic's creation or modification date text.
  virtual std::string TopicDate(const std::string& title, bool created) { return {}; }
  virtual std::string RunFilterName() { return {}; }
  virtual std::string ActiveProfile() { return {}; }
  virtual std::string ActiveTheme() { return {}; }
  virtual int ChapterNumber(const std::string& title) { return 0; }
  // A compile-time variable of the run ("_RSS_", "_RSS_NUM").
  virtual std::string CompileVariable(const std::string& name) { return {}; }
  // The output being written is HTML.
  virtual bool OutputIsHtml() { return false; }
  // The project folder and the work folder, ending with '/'; empty when none.
  virtual std::string ProjectFolder() { return {}; }
  virtual std::string WorkFolder() { return {}; }
};

// The installed context, or the one that answers "no project".
TFieldContext& FieldContext();
// nullptr puts the default back.
void SetFieldContext(TFieldContext* context);

// The text with every field replaced by its value. A text without "[#" comes
// back with the script-parameter escapes decoded and nothing else changed.
std::string SubstituteFields(std::string_view text);
// The same for the visual editor: each variable, database and numbered field
// comes wrapped in the two spans the editor reads the codes back from.
std::string SubstituteFieldsForEditor(std::string_view text);
// The value of numbered field `code`; empty for codes that have none.
std::string GetFieldValue(int code);
std::string GetFieldValueForEditor(int code);
// The text after ":" of a database field ("file$field$line").
std::string SubstituteDatabaseField(const std::string& text);
inline std::string SubstituteDatabaseFieldForEditor(const std::string& text) { return SubstituteDatabaseField(text); }
// Field `field` (separators counted from 1; 0 the whole line up to its first
// ";") of line `line` (from 0) of a database file of the "DATABASE.VRN"
// folder of the project, else of the work folder. The name must be a bare
// file name; a missing file or line, or any other name, gives
// "ERREUR Base <name> !".
std::string ReadDatabaseCell(const std::string& file, int field, int line);
// The text without "[#7]", "[#8]" and "[#9]".
std::string RemoveUserFields(std::string_view text);
