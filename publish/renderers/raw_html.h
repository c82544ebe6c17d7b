#pragma once
// The WEB code: a piece of HTML the author put into a topic ("<<WEB(<b>)>>"),
// a bare tag name ("PRE", "ul", "li"), or a raw-HTML zone marker ("$html:+",
// "$html:-", "$html:0") that the editor writes around blocks of HTML that
// must stay unchanged. HTML output passes it through and keeps the raw-HTML
// zone and preformatted state the topic scanner honours; RTF output turns
// preformatted blocks, headings and lists into font runs, bullets and
// numbers; text output gets nothing.
#include <functional>
#include <string>

struct TCompileState;

// A text holding codes ("<<...>>") made into output: each plain part through
// `plain`, each code (an unclosed one runs to the end) through `code`.
std::string MapTextAndCodes(const std::string& text, const std::function<std::string(const std::string&)>& plain,
                            const std::function<std::string(const std::string&)>& code);

std::string RenderRawHtml(TCompileState& state, const std::string& arguments);
// RTF of a heading tag's font: the class font of the style sheet when it has
// a rule for the tag, else the "Web Options" heading font; the state before
// is saved on the font-run stack.
std::string PushHeadingFont(TCompileState& state, const std::string& tag);
// Restores the font state saved by the newest PushHeadingFont.
std::string PopHeadingFont(TCompileState& state);

// The deepest nesting of HTML lists that RTF output follows.
inline constexpr int kMaxRawListDepth = 10;
