#pragma once
// The output-format symbols that a topic's "_NOCOMP_" property holds to name
// the outputs the topic is left out of: "_HLP_", "_HTML_", "_HTMLHELP_",
// "_PDF_", "_RTF_", "_TXT_".
#include <string>

// True when the text is one of the six symbols, ignoring case.
bool IsOutputFormatSymbol(const std::string& text);
// The formats a text names, for people: "pdf", "html et pdf",
// "hlp, html, htmlhelp et txt"; empty when it names none. The symbols are
// found as substrings, case counting ("_RTF_WORD_" names rtf).
std::string DescribeOutputFormats(const std::string& text);
