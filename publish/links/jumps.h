#pragma once
// The two codes that make text into a link: JMP ("<<JMP(caption,target)>>",
// a jump to a topic or a bookmark) and MCR ("<<MCR(macro:caption)>>", a
// WinHelp macro, which other outputs turn into a link to a topic, a file, a
// web address, a script or a popup). WinHelp output gets hotspots, Word RTF
// and text output the caption, web and HTML Help output a link element in the
// fragment list ("#").
#include <string>

struct TCompileState;

std::string RenderJump(TCompileState& state, const std::string& arguments);
std::string RenderMacroLink(TCompileState& state, const std::string& arguments);

// The visual editor's forms, which it reads back into markup: an MCR as
// <a class="vr-link" vr="mcr:..."> (or "vr-www-link" and "wmcr:" for a file
// or web address), a caption code as its HTML, a picture as <img vr="...">.
// While a preview is open the registry renders MCR this way.
std::string RenderEditorMacroLink(TCompileState& state, const std::string& arguments);
std::string RenderEditorLinkCaption(TCompileState& state, const std::string& code);
std::string RenderEditorPicture(TCompileState& state, const std::string& arguments);

// JMP, MCR and REF (file references, publish/engine/file_references.h) in
// the code interpreter's registry. Calling it again changes nothing.
void RegisterLinkRenderers();
