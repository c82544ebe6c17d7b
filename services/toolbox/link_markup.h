#pragma once
// The parts of a link element of the markup ("<<JMP(caption,target)>>",
// "<<MCR(caption:macro)>>" and the like).
#include <string>
#include <string_view>

// Splits a link element into its caption and its target, from the text
// between the first "(" and the last ")" inside the element's "<<" and ">>":
// - no nested element: the caption is the part before the last comma, the
//   target the part after it; a macro link ("MCR(") whose arguments hold ":"
//   splits at the last ":" instead;
// - a nested element ("<<" ... ">>") that is not a font ("FNT(") or picture
//   ("BMP(") element is the caption, and the target what follows it after
//   one separator (a macro link splits at the last ":" of that rest);
// - a font or picture caption: the last comma separates, or for a macro
//   link the first ":<<" (the second ":" when there is none).
// A target holding "%" (the plain-look mark) is taken from after its first
// "%"; the target is trimmed.
void SplitLinkMarkup(std::string_view element, std::string& target, std::string& caption);
