#pragma once
// The compilation state that the topic scanner, the code interpreter and the
// renderers share while markup becomes output: conditions, tables, paragraphs,
// the fixed zone, the raw-HTML and preformatted zones, what renderers leave
// for the scanner, shared-content includes and the failures of the run.
//
// A publication run owns one (TPublishRun::Compile); each preview conversion
// makes its own, so that a preview shown while a run is under way never
// disturbs the run. The state being worked on is the active one
// (ActiveCompileState); TActiveCompileState makes a state active for a scope.
//
// Four flags are read by lower layers and by the topic parser as plain
// globals: FixedZoneFlag (inside the non-scrolling zone), GlobalBlockFlag (the
// GBL flag), ShownTopicKind (the kind of the topic compiled or shown) and
// InRawHtml (services/publication_state, inside a raw-HTML zone). They are the
// active state's own values: activating a state loads them from it, and the
// end of its activation parks them back in it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "project/store/text_stack.h"

class TPdf;

// Set by "DEBUT ZONE FIXE" / "FIN ZONE FIXE" and by "GBL()" / "GBL(END)" while
// a topic is parsed or compiled; read by the publication.
extern bool FixedZoneFlag;
extern bool GlobalBlockFlag;

// The kind of the topic being shown or compiled, set when a topic is loaded;
// the topic-kind symbols of conditions read it.
extern int ShownTopicKind;

// One compile-time condition (conditions.h has the three evaluators).
bool EvalCondition(const std::string& condition);

// The text a component file contributes to a topic (script_pool.cpp): a
// ".spr" script is run on a pooled interpreter with the parameters
// ("_name_=" and its lower-cased name, then the comma-separated items) and
// gives its output, or kScriptErrorMarker when it fails; its run is counted
// while side effects are on. Other files give their text; a missing file
// gives an empty text.
std::string IncludeScriptOrSource(const std::string& file, const std::string& parameters);

// One open table of the output. Widths are in pixels.
class THyperTable {
 public:
  std::vector<std::string> ColumnWidths;  // width of each column, decimal text
  int TableWidth = 0;                      // right edge of the last column
  int CurrentColumn = 0;                   // column of the next cell, from 0
  int TextCells = 0;                       // cells of the current row written to the text output
  bool WidthInPercent = false;
  // What is open inside it, so that a table left open can be closed whole.
  bool RowOpen = false;
  bool CellOpen = false;
  bool CellIsHeader = false;
};

// The width of the table's current column: "<n>px", or in percent mode
// column width div (table width div 100) followed by "%". A percentage table
// narrower than 100 pixels has no percentages: its cells get pixel widths.
// Empty when the current column is past the last.
std::string CellWidthText(const THyperTable& table);

// What the page writers tell the compilation about the topic being written.
struct TCompileTopic {
  std::string Title;       // empty: the topic selected in the main window
  int Level = 0;           // its level in the outline
  bool InContents = false; // listed in the table of contents
  bool Dynamic = false;    // compiled as a dynamic page
  int Margin = 0;          // margin setting (1: hanging indent in RTF)
  int Background = 0;      // screen-background number, 0 for none
};

struct TCompileState {
  TCompileState();
  ~TCompileState();
  TCompileState(TCompileState&&) noexcept;
  TCompileState& operator=(TCompileState&&) noexcept;

  // ---- output channels: in-memory texts the page writers own (nullptr: the
  // output is not written). Each channel receives what the output switches of
  // PublishState() ask for.
  std::string* Html = nullptr;
  std::string* Rtf = nullptr;
  std::string* Text = nullptr;

  // ---- the topic
  TCompileTopic Topic;
  // The publication was started for the whole project (not on one topic).
  bool WholeProject = false;
  // Word RTF option "Ne pas exporter la zone fixe, utiliser le nom des
  // rubriques comme titre".
  bool WordSkipsFixedZone = false;
  // The project's debug mode: failing codes and includes are logged.
  bool DebugMode = false;

  // ---- source and conditions
  std::string Source;          // the text being scanned
  bool Visible = true;         // output is written only while set
  std::vector<int> Conditions; // 1 visible, 0 hidden; pushed by "#IF" and "<!--"
  bool InComment = false;
  bool BlockCode = false;      // the next line break is swallowed
  // A table code ended the text output's line: the source's line break
  // after it is not written a second time.
  bool TextLineEnded = false;
  int CellContent = 0;

  // ---- tables
  std::vector<std::unique_ptr<THyperTable>> Tables;  // innermost last
  bool InTable = false, FirstRowPending = false, HeaderRow = false, Border = false;
  std::string WidthPercent, Caption, Summary, RowAttributes, RowDefinition;
  bool RtfCellStyle = false;
  int RtfRunDepth = 0;  // open RTF font groups, shared with the font renderer

  // ---- paragraphs and the fixed zone
  bool AlignedOpen = false, ParagraphCodeSeen = false;
  int CentredCount = 0, KeepCount = 0;
  bool PendingRtfBreak = false, PendingGroupClose = false, FrameOutput = false;
  bool EndOfZone = false;
  std::string ZoneEndText;        // the text after the ":" of "FIN ZONE FIXE"
  std::string ZoneStartHtml;      // left by the page writer for the zone start

  // ---- zones and modes set by renderers and page writers
  int PreDepth = 0;               // inside preformatted HTML while above 0
  bool JsString = false;          // the page is written as a JavaScript string
  bool RawPassThrough = false;    // an included HTML file or script output
  bool ClearingBreak = false;     // the next line break clears floats

  // ---- what renderers leave for the scanner
  std::vector<std::string> Fragments;  // written for the result "#"
  std::string PendingText;             // for the text output
  std::vector<std::string> RawText;    // a loaded file, written for "$"
  std::vector<std::string> OpenRuns;   // closing tags of open HTML font runs
  std::vector<std::string> FontRunStack;  // saved RTF font states
  std::string CurrentFontState;
  int OpenFonts = 0, OpenSpans = 0;    // of the font renderer
  int OpenHeadings = 0;                // Word RTF headings of "[#+]" fields
  std::vector<std::string> WinHelpBitmaps;  // upper-case picture names
  std::vector<std::string> BoxClosings;  // what closes each open DIV box, innermost last

  // ---- shared-content includes
  bool Including = false;
  std::size_t SavedPosition = 0;
  std::size_t SavedLength = 0;
  std::size_t SavedConditions = 0;     // conditional depth at the include
  bool ModelFile = false;
  std::string ModelPath;
  TIOTexte TextStack;

  // ---- failures
  bool Failed = false;
  std::string FailedCode, FailedTopic;
  std::vector<std::string> Failures;   // "topic: code" of every failed code
  int Depth = 0;                       // nesting of interpreter calls

  // ---- the PDF being written (set by the PDF publication for its run;
  // nullptr otherwise): what the PDF drawing built-ins of scripts draw on
  TPdf* PdfWriter = nullptr;

  // ---- parked values of the four shared flags while the state is inactive
  bool ParkedFixedZone = false, ParkedGlobalBlock = false, ParkedRawHtml = false;
  int ParkedTopicKind = 0;
};

// The active compile state: the innermost TActiveCompileState, else the
// program's idle state (used by callers outside any run or preview).
TCompileState& ActiveCompileState();

// Makes `state` the active one for its lifetime; the shared flags move with
// it. Activations nest.
class TActiveCompileState {
 public:
  explicit TActiveCompileState(TCompileState& state);
  ~TActiveCompileState();
  TActiveCompileState(const TActiveCompileState&) = delete;
  TActiveCompileState& operator=(const TActiveCompileState&) = delete;

 private:
  TCompileState* previous_;
  TCompileState& state_;
};

// The raw-HTML zone of the active state (the flag InRawHtml).
void SetRawHtmlZone(bool on);

// Clears what a publication or a preview starts without: conditions, tables,
// paragraph, zone, include and failure state, and the renderers' leftovers.
// The channels, the topic and the options stay.
void ResetInterpreterState(TCompileState& state);
