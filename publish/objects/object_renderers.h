#pragma once
// The object codes that stand for things a help viewer cannot show by
// itself: tab strips, extension-DLL windows, bookmarks. Each renderer follows
// the interpreter's convention (publish/renderers/engine_lists.h): the text to
// write, "#" with the pieces in the fragment list, or nothing.
#include <string>

struct TCompileState;

// ONG: the row of tabs of a tab set, the current topic's tab active. Nothing
// for an unknown or empty set.
std::string RenderTabSet(TCompileState& state, const std::string& setName);

// DLL: a window of any DLL, "\{ewc " + arguments + " \}".
std::string RenderDllCall(TCompileState& state, const std::string& arguments);
// CHK, INP, TXT: the extension DLL's check box, input field and text window.
std::string RenderCheckBox(TCompileState& state, const std::string& arguments);
std::string RenderInputField(TCompileState& state, const std::string& arguments);
std::string RenderTextWindow(TCompileState& state, const std::string& arguments);

// WDG, FIG, 3DS: a glyph, a figure and a 3D rule. In WinHelp with the
// extension DLL their windows; elsewhere their drawn pictures (in web output
// a figure only, and a 3D rule as a picture rather than a plain rule, when
// objects are drawn: MaxRendering).
std::string RenderWingdingsSymbol(TCompileState& state, const std::string& arguments);
std::string RenderFigure(TCompileState& state, const std::string& arguments);
std::string RenderRule3D(TCompileState& state, const std::string& arguments);
// CBT: a button of its own size, colours and glyph running a macro: its
// window in WinHelp with the extension DLL; drawn in the other RTF outputs
// and popups (a picture that runs the macro in WinHelp); in web output its
// picture when objects are drawn, else a bracketed link.
std::string RenderCustomButton(TCompileState& state, const std::string& arguments);

// BTN: "caption|macro", a push button: the WinHelp button (32-bit
// compiler), the extension DLL's button window, a drawn button (Word RTF,
// the 16-bit compiler), the HTML Help related-topics control, the applet
// where its class is installed, the button's picture when objects are drawn,
// or a bracketed text link.
std::string RenderButton(TCompileState& state, const std::string& arguments);

// ICB: a named place inside the topic (an HTML anchor, or the WinHelp jump
// target with the keywords that name it); nothing in Word RTF.
std::string RenderBookmark(TCompileState& state, const std::string& arguments);

// AVI: "width,height,file,external,play,play bar,repeat", a video copied
// beside the pages (an embed element) or the 32-bit WinHelp file (an mci
// reference). A file that does not exist writes nothing and is logged.
std::string RenderVideo(TCompileState& state, const std::string& arguments);

// DIV, BKG: a styled block, a collapsible section under a clickable header,
// or a one-cell table box in web output; in WinHelp a one-cell table row
// holding the drawn box; "END" closes the innermost. Word RTF gets nothing.
std::string RenderBox(TCompileState& state, const std::string& arguments);

// ONG, DLL, CHK, INP, TXT, WDG, FIG, 3DS, CBT, BTN, ICB, AVI, DIV and the
// picture objects (picture_objects.h) in the code interpreter's registry. Calling
// it again changes nothing.
void RegisterObjectRenderers();
