#pragma once
// Everything a parsed topic asks of the rest of the system: the project (its
// topics, pictures, notes, settings), the style sheet, the publication's
// parse-steering state, fields, aliases, scripts, the palette and the error
// box. A topic reaches them through one TTopicContext so that it can be built
// and tested without an open project: every answer of this base class is what
// the system answers when no project is open and no publication runs, from
// the routines of the levels below the topic model.
//
// The levels above answer for themselves by deriving from it: the project
// level (project/object/project_topic_context.h) reads the topic store and
// the project object, the publication level
// (publish/engine/publish_topic_context.h) adds the compile state. The
// composition root installs the most complete one for the whole run
// (SetDefaultTopicContext); tests pass their own.
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/graphics.h"

class THtmlCss;
class TFont;

// What the topic store gives for a topic that a holder loads by name.
struct TLoadedTopic {
  std::string Text;
  TColor FixedZoneColor = 0xC0C0C0;
  TColor ScrollZoneColor = 0xFFFFFF;
  bool InContents = false;
  int Kind = 0;        // 3 for a heading, which has no content
  int Margin = 0;
  int Background = 0;  // the screen-background number
};

// A tab set of the project: its width, its colour and its eight tab lines
// ("caption|target").
struct TTabSet {
  int Width = 0;
  TColor Color = 0;
  std::vector<std::string> Tabs;
};

class TTopicContext {
 public:
  virtual ~TTopicContext() = default;

  // ---- the style sheet of the project
  // Font parameters of a blank-separated class list, "face,size,colour,styles",
  // "-,-,-,-" when the classes set none.
  virtual std::string ClassesToFontParams(std::string_view classes);
  // A property of a class (tried with a "." in front, then as given), trimmed;
  // empty when absent.
  virtual std::string GetPropertyValue(std::string_view cls, std::string_view property);
  // True when the sheet has a rule for the selector.
  virtual bool HasRule(std::string_view selector);
  // Pixels of a CSS length against a reference size (em, %, px, pt, keywords).
  virtual int CssSizeToPixels(int reference, std::string_view length);
  // A CSS colour text as a colour; false when it is none.
  virtual bool CssColorToColor(std::string_view text, TColor& color);

  // ---- the project
  // The project's default font specification, empty when it sets none.
  virtual std::string DefaultFontSpec();
  virtual bool ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic);
  // The text of a topic of the open project; false when it does not exist.
  virtual bool ReadTopicText(const std::string& title, std::string& text);
  virtual std::string GetGlobalPageText(const std::string& page);
  virtual std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title);
  // The shared-content (".MOJ") file of a name, empty when there is none.
  virtual std::string GetModelFilePath(const std::string& name);
  virtual std::string GlobalHeader();
  virtual std::string GlobalFooter();
  // The components the project puts before every topic and the topic's own.
  virtual std::string ComponentPrefix(const std::string& title);
  // Footnotes of the main window: on or off, their identifier and title.
  virtual bool FootnotesOn();
  virtual std::string NoteIdentifier();
  virtual std::string NoteTitle();
  // True when the project's outline holds a topic of that name.
  virtual bool TopicExists(const std::string& name);
  // Where a picture named in a code is found (as written when nowhere).
  virtual std::string ResolvePicture(const std::string& name);
  // The size of an existing picture (the project's picture-size cache); false
  // when it cannot be read.
  virtual bool GetPictureSize(const std::string& path, int& width, int& height);
  // The program's own pictures that stand in for objects.
  virtual void ErrorPictureSize(int& width, int& height);
  virtual void LibraryPictureSize(int& width, int& height);
  virtual bool FileExists(const std::string& path);
  // The screen width, for objects whose code gives no width.
  virtual int ScreenWidth();
  // A value of the project's ".INI" file.
  virtual std::string ReadProjectIni(const std::string& section, const std::string& key);
  // The note list: 1-based position of a note name, 0 when absent.
  virtual int NoteNumber(const std::string& name);
  virtual bool RomanNoteNumbers();
  virtual std::string NotePrefix();
  virtual std::string NoteSuffix();
  virtual bool FindTabSet(const std::string& name, TTabSet& set);
  // Colour of a topic's window from the first or second window-colour table.
  virtual TColor WindowColor(bool secondTable, const std::string& topicName);
  // Adds a picture to the program's picture list.
  virtual void AddPictureToList(const std::string& name);

  // ---- the publication's parse-steering state
  virtual bool EvalCondition(const std::string& condition);
  virtual void ResetCompileState();
  virtual bool PlainTextMode();
  virtual void SetFixedZoneFlag(bool on);
  virtual void SetGlobalBlockFlag(bool on);
  // The kind of the topic being shown, which conditions can test.
  virtual void SetShownTopicKind(int kind);
  virtual std::string MapPdfFontName(const std::string& family);

  // ---- text services
  virtual std::string SubstituteFields(std::string_view text);
  virtual std::string ResolveStyleReference(std::string_view spec);
  virtual std::string GetTagFontSpec(std::string_view tag);
  virtual TColor PaletteIndexToColor(int index);
  // The markup of an alias; empty when the name is none.
  virtual std::string GetAliasMarkup(std::string_view name);
  // The list-style-type of a list class.
  virtual std::string GetListStyleType(std::string_view selector);

  // ---- scripts and links
  // Splits a component argument into its script file (resolved, empty when
  // not found) and its parameters.
  virtual void FindScriptFile(const std::string& argument, std::string& path, std::string& parameters);
  // The markup a component file contributes to a topic.
  virtual std::string IncludeScriptOrSource(const std::string& path, const std::string& parameters);
  // The web link of a macro or target; empty when it has none.
  virtual std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle);

  // ---- objects
  // Sets the font's name, size, styles and colour from a class of the style
  // sheet; false (the font unchanged) when the sheet has no such class.
  virtual bool ApplyClassToFont(const std::string& className, TFont& font);

  // ---- messages
  // Shows an error message in the error box; with no window to show it in,
  // the message goes to the program's warning output.
  virtual void ShowError(const std::string& message);

  // ---- backgrounds and the picture list
  // The 17 lines of screen background `number` (1 for the first); false when
  // the definitions do not hold that block whole (no project: none).
  virtual bool GetBackgroundDefinition(int number, std::vector<std::string>& lines);
  // The index of a picture name in the project's picture list, the name added
  // when its file is found; -1 when it is neither listed nor found.
  virtual int FindPictureIndex(const std::string& name);
  // The file of picture `index` of the picture list (its name resolved as
  // ResolvePicture does); empty when the index names none.
  virtual std::string PictureListFile(int index);

 protected:
  // The style sheet the style-sheet answers above read: an empty one, as no
  // project gives any.
  virtual THtmlCss& StyleSheet();
};

// The context holders use when none is given: the one the program installed,
// else the no-project context above. Setting nullptr restores the latter.
TTopicContext& DefaultTopicContext();
void SetDefaultTopicContext(TTopicContext* context);
