#pragma once
// The translation of texts by a machine-translation web service, from one
// language to another (two-letter codes). The answer is text of the system:
// editor HTML for the format "html", topic markup otherwise.
#include <string>

// The translation, or an empty text when there is none.
// Stand-in: no translation service is reached; the answer is the empty
// text of a failed request, so callers keep what they had.
std::string TranslateText(const std::string& from, const std::string& to, const std::string& text,
                          const std::string& format);
