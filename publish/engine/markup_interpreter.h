#pragma once
// The code interpreter: one code of the topic markup ("<<" ... ">>") becomes
// the text the output being published needs (HTML, RTF or plain text). It
// keeps the conditional, table, paragraph and zone state of the active
// compile state, writes tables itself and hands every object code to the
// renderer registered for its kind. The topic scanner writes what it
// returns; three results are instructions to it: "#" (write the fragment
// list), "$" (write the raw-text buffer) and "\par\pard" (RTF only).
//
// A failing code (a renderer that throws) gives nothing: the failure is
// recorded in the compile state for the run's report and, in debug mode,
// logged in the topic's section of the compile log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TCompileState;

// What a renderer receives. Paragraph renderers (ALIGNE, ESPACE, RETRAIT,
// CADRE) read Body, object renderers Arguments.
struct TRenderRequest {
  int Kind = 0;
  std::string Code;       // the whole code, "<<" and ">>" included
  std::string Body;       // between the first "<<" and the last ">>"
  std::string Arguments;  // between the first "(" and the last ")"
  std::string Class;      // out: the paragraph class an alignment renderer read
};

// A renderer returns the text to write, "#" when it filled the fragment list,
// or nothing. It may throw: the code then fails.
using TCodeRenderer = std::function<std::string(TCompileState& state, TRenderRequest& request)>;

// Renderers are registered by kind number (topic/markup/markup_grammar.h) by
// the parts that build them; a kind without one renders nothing. Registering
// an empty function removes the renderer. Returns the renderer it replaces.
TCodeRenderer RegisterCodeRenderer(int kind, TCodeRenderer renderer);
bool HasCodeRenderer(int kind);

// The code's output for the outputs switched on in PublishState(), on the
// active compile state (or the given one).
std::string InterpretMarkupCode(std::string_view code);
std::string InterpretMarkupCode(TCompileState& state, std::string_view code);

// The argument text of a code's body: between the first "(" and the last
// ")"; an unclosed list runs to the end; empty without "(".
std::string MarkupCodeArguments(const std::string& body);

// Nested interpreter calls (aliases, renderers that hold codes) stop at this
// depth: the code fails with a log line.
constexpr int kMaxCodeDepth = 16;

// ---- the topic's screen background (17 lines of the project's background
// list) in WinHelp output
// True when the second comma item of the first line is "fixed" (any case).
bool IsBackgroundFixed(const std::vector<std::string>& background);
// The first picture name of the background's first row, empty when none.
std::string GetBackgroundFirstImage(const std::vector<std::string>& background);
// Fills the fragment list of the state with the WinHelp table that draws the
// background; `zoneEnd` when called for the end of the fixed zone.
void BuildRtfBackgroundTable(TCompileState& state, const std::vector<std::string>& background, bool zoneEnd);

// Twips per pixel at the fixed 96 pixels per inch of the outputs.
constexpr int kTwipsPerPixel = 15;
