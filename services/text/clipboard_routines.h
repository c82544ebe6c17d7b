#pragma once
// The system clipboard seen as the core's texts. The formats that other
// programs put there keep their usual names in the code: "Rich Text Format" is
// the MIME type text/rtf and "HTML Format" is text/html.
#include <string>
#include <string_view>

inline constexpr std::string_view kRtfClipboardMime = "text/rtf";
inline constexpr std::string_view kHtmlClipboardMime = "text/html";

// The clipboard's Unicode text in the code page, each character above 254
// written as the editor's entity span; empty when the clipboard holds no text.
std::string GetClipboardText();
// The clipboard's text in the code page (characters it lacks become '?').
std::string GetClipboardAnsiText();
// The clipboard's "Rich Text Format" content as bytes; empty when absent.
std::string GetClipboardFormatText();
// The clipboard's Unicode text; empty when absent.
std::u16string GetClipboardUnicodeText();
// Empties the clipboard and puts the text on it; nothing for an empty text.
// Raises Exception when there is no clipboard to write to.
void SetClipboardUnicodeText(std::u16string_view text);
