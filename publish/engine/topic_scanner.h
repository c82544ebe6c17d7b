#pragma once
// The topic scanner: a topic's text walked character by character into the
// outputs switched on in PublishState(), each character escaped for its output
// (HTML for web pages, HTML Help pages and the editor's previews, RTF for
// WinHelp and Word, plain text). Codes between "<<" and ">>" go to the code
// interpreter, fields "[#" ... "]" are replaced by their values, comments
// "<!--" ... "-->" are not published, and shared-content includes (ROJ codes)
// are followed.
//
// The outputs are the in-memory channels of the compile state (Html, Rtf,
// Text); every write lands there at once, so a page writer may read or
// append to a page while its topic is written. A text ends at its first NUL.
#include <string>

struct TCompileState;

// Scans the state's source text (the topic being compiled) into its channels.
// Starts with the paragraph, block-code, table and fixed-zone flags cleared
// and the text visible; an empty default paragraph ("<<ALIGNE : ,Gauche>>"
// followed by "<<¶>>") becomes a line break. At the end an "#IF" or comment
// left open ends with the topic, and a table left open is closed (and logged).
void CompileTopicText(TCompileState& state);
void CompileTopicText();

// Scans a text of the caller (an included file, a script's output) into the
// channels of the state. A ROJ code inserts its shared content in place.
void CompileMarkupText(TCompileState& state, const std::string& text);
void CompileMarkupText(const std::string& text);

// The conversion of a text as a string (all outputs appended to it), for
// renderers that hold markup in their captions. ROJ codes give their
// parameter text.
std::string ConvertMarkupText(const std::string& text);

// HTML of a markup text (empty unless the HTML output is on); the visibility
// and the conditions of the state are as before afterwards.
std::string MarkupToHtml(const std::string& markup);
// Plain text of a markup text (empty unless the HTML output is on): the text
// output is switched on in place of the HTML output for the conversion.
std::string MarkupToPlainText(const std::string& markup);

// "<!--" and "-->": the visibility is saved and cleared, then restored.
void OpenHtmlComment(TCompileState& state);
void CloseHtmlComment(TCompileState& state);
