#pragma once
// The FNT code: a run of text in a font ("FNT(parameters:text)") or an open
// run that lasts until "FNT(END)" ("FNT(parameters)"). Parameters:
// "[class.]face,size,colour[&background],styles", "-" meaning unchanged.
#include <string>

struct TCompileState;

// Set by a jump whose caption gives its own link colours ("^" and colours
// after a caption FNT code): the next HTML font run writes no colour, and
// clears it.
extern bool LinkColourRequested;

// The RTF group or the HTML (class span, style span, <strong>, <em>) of the
// argument text. Open runs push what closes them: RTF font states on the
// state's font-run stack, HTML closing tags on its open-run stack.
std::string RenderFontRun(TCompileState& state, const std::string& arguments);
// The small HTML form used for link captions in the editor's preview.
std::string RenderEditorFontSpan(TCompileState& state, const std::string& arguments);
