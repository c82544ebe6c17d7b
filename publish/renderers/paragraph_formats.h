#pragma once
// The paragraph codes ALIGNE, ESPACE, RETRAIT and CADRE, which set the
// alignment, spacing, indents and border of the paragraph that follows. Each
// receives the whole code text without "<<" and ">>".
#include <string>

struct TCompileState;

// "ALIGNE : class,alignment": the class goes back in `cls`; in RTF the class's
// font opens an RTF group that the paragraph end closes, then "\ql", "\qr",
// "\qc" or "\qj"; in HTML the quoted word "right", "center" or "justify" (or
// nothing for "Gauche").
std::string RenderParagraphAlign(TCompileState& state, const std::string& code, std::string& cls);
// "ESPACE : before,line,after ": "\sb" before x 10, "\sl" line x 20, "\sa"
// after x 10; a value that is not a number counts as 0.
std::string RenderParagraphSpacing(TCompileState& state, const std::string& code);
// "RETRAIT : left,first,right ": centimetres read with "." whatever the
// locale, as twips: "\li", "\fi", "\ri". A value that is not a number raises
// EConvertError (the code fails).
std::string RenderParagraphIndents(TCompileState& state, const std::string& code);
// "CADRE : side,style": the style's and the side's control words.
std::string RenderFrameBorder(TCompileState& state, const std::string& code);
