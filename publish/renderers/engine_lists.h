#pragma once
// What every object renderer shares: the lists in which renderers leave
// pieces, scripts and file names for the page and project writers, the
// numbered pictures that stand for objects the system draws, the WinHelp
// picture hotspot, the WinHelp form of macros and the extension-DLL window
// prefixes.
//
// Calling convention of a renderer (publish/engine/markup_interpreter.h): it
// returns a text written unchanged, "#" after filling the compile state's
// fragment list, or nothing. A renderer that writes anything but plain text
// clears the compile state's pending text for the text output.
#include <string>
#include <vector>

struct TCompileState;

struct TEngineLists {
  // Parameter texts of objects drawn as pictures; the index numbers the files.
  std::vector<std::string> ObjectPictures;
  // "picture path|first number" of pictures cut into states or frames.
  std::vector<std::string> ImageButtons, Animations;
  // The next first number of a picture cut into states or frames; the
  // numbers name the state and frame pictures of the run.
  int StateCounter = 1, FrameCounter = 1;
  // What the page writer puts into the page: script functions, load
  // statements, preload calls, element ids of popup links.
  std::vector<std::string> PageScriptFunctions, PageLoadStatements, PreloadCalls, PopupAnchors;
  // The title of the last link target (alt and title of a picture inside it).
  std::string PendingLinkTitle;
  // Lower-cased RTF font names (index = RTF font number) and RTF colours as
  // decimal values (index + 1 = RTF colour number).
  std::vector<std::string> RtfFonts, RtfColours;
  // The topic's keywords that name a bookmark: "keyword>bookmark".
  std::vector<std::string> BookmarkKeywords;
  // Set by the first preview of a run: the applet forms are not written.
  bool NoApplet = false;
  // The raw-HTML code's state: the open raw-HTML zones, and in RTF the open
  // HTML lists (kind 1 bullets, 0 numbers, with the next item's number) and
  // their style classes.
  int RawZones = 0;
  struct TRawList {
    int Kind = 1;
    int Counter = 1;
  };
  std::vector<TRawList> RawLists;
  std::vector<std::string> RawListClasses;
};

// The lists of the program; created empty.
TEngineLists& EngineLists();

// What the WinHelp project writer reads of the renderers. Not cleared with
// the lists above: the baggage list lives as long as the project is open,
// the bitmap lists for one output build (ClearWinHelpBuildLists).
struct TWinHelpLists {
  std::vector<std::string> Baggage;             // lower-case full paths, sorted, once each
  std::vector<std::string> Bitmaps;             // upper-case file names, once each
  std::vector<std::string> BaggageBitmapNames;  // upper-case file names, once each
  bool SecondDllUsed = false;                   // a topic calls the second extension DLL
};
TWinHelpLists& WinHelpLists();
void AddWinHelpBaggage(const std::string& path);
void AddWinHelpBitmap(const std::string& upperName);
void AddBaggageBitmapName(const std::string& upperName);
void ClearWinHelpBuildLists();

// Called once at start-up: the lists exist and are empty.
void CreateEngineLists();
// Called at the start of every publication and of every outermost preview:
// every list is emptied, the no-applet flag included (each run decides anew).
// With a compile state, its renderer leftovers are cleared too (a preview
// passes none: it must not disturb the state of a run under way).
void ResetEngineLists(TCompileState* state);
inline void ResetEngineLists(TCompileState& state) { ResetEngineLists(&state); }

// The extension-DLL window prefixes: "\{ewc ", "\{ewl ", "\{ewr " followed
// by the DLL's file name and a comma ("TEBRX32.DLL," for the 32-bit
// compiler, "TEBRIX.DLL," for the 16-bit one).
enum class TDllWindowSide { Centre, Left, Right };
std::string DllWindowPrefix(TDllWindowSide side);
// The side of a position letter: "D" right, "G" left, anything else centre.
TDllWindowSide DllWindowSideOf(char position);
// A whole window: the prefix, the class name and ",", the parameters and " \}".
std::string DllWindow(TDllWindowSide side, const std::string& windowClass, const std::string& parameters);

// The full path of the web picture of an object with that parameter text;
// `existed` when an object with the same text already has one (the caller
// then does not draw it again). While a preview is open the number is raised
// past pictures that already exist in the output.
std::string GetObjectImageName(const std::string& parameters, bool& existed);
// The full path of the RTF bitmap of an object ("rtf/" for Word RTF).
std::string GetObjectBitmapPath(const std::string& parameters);
// Resolves the picture through the project's picture folders: true, with
// the full path in `picture`, when the file exists. Otherwise false and, in
// debug mode, the topic error "<code> => <picture> introuvable".
bool CheckObjectImage(const TCompileState& state, const std::string& code, std::string& picture);
// The RTF of a WinHelp picture that jumps where the macro leads: a hotspot
// "{\uldb \{bmc name \}}{\v context}", or the plain picture "\{bmc name \}"
// for the macros "!" and "!;".
std::string MakeWinHelpImageHotspot(const std::string& picture, const std::string& macro);
// The macro as WinHelp output writes it: topic references converted, a
// leading ";" dropped, characters that a topic id cannot hold in JI( and PI(
// arguments made "_" (accents folded). "extractfile(" and "script(" mark the
// second extension DLL as used.
void NormalizeWinHelpMacro(std::string& macro);

// The comma-separated fields of a code's parameters, each trimmed.
std::vector<std::string> SplitCodeFields(const std::string& text);

// True when the debug mode of the state or of the project is on.
bool RendererDebugMode(const TCompileState& state);
// The output folder of the run (the project folder, or the sub-folder of the
// language or profile published), ending with '/'; empty while no project
// is open (nothing is then written).
std::string RunOutputRoot();

// The RTF font and colour numbers. During a run they are the run's own
// tables (TRendererRunBinding); otherwise the lists above, the colour list
// starting with black as the run's does. A font name is compared without
// regard to case and added lower-cased; a colour is its decimal value; both
// are added when absent. The number is the index in the list.
int RtfFontNumber(const std::string& face);
int RtfColourNumber(long colour);
// Records an output file that was written in the changed-pages list of the
// run, or of the preview while one is open.
void RecordWrittenFile(const std::string& path);

// For the length of a publication run the renderers write into its RTF
// tables and its changed-pages list; bindings nest.
struct TPublishRun;
class TRendererRunBinding {
 public:
  explicit TRendererRunBinding(TPublishRun& run);
  ~TRendererRunBinding();
  TRendererRunBinding(const TRendererRunBinding&) = delete;
  TRendererRunBinding& operator=(const TRendererRunBinding&) = delete;

 private:
  TPublishRun* previous_;
};
