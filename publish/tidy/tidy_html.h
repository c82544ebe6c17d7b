#pragma once
// HTML Tidy over a page: the page is parsed with the option file and a few
// options set in code, the messages go to a report handler, and the page is
// replaced by Tidy's output in its own encoding, in memory before it is
// written or over a written file.
#include <functional>
#include <string>

struct TTidyCounts {
  unsigned Accessibility = 0, Warnings = 0, Errors = 0;
};

// Level 0 info, 1 warning, 2 configuration, 3 accessibility, 4 error,
// 5 bad document, 6 fatal.
using TTidyReportHandler = std::function<void(int level, int line, int column, const std::string& message)>;

// The option file "tidy-standard-settings.txt": the work folder's when it
// has one (the author's own, or a portable installation's), else the one
// beside the program's data; the work folder's name when neither exists.
std::string TidyOptionFile();

// Cleans and checks the page text `page` (its bytes as they are written),
// in UTF-8 (`utf8`) or in Windows-1252; `docType` as below. `page` takes
// Tidy's output, unless Tidy could not read the page through or gave nothing
// back: the page then keeps its content. False when the check could not run
// (option file missing, library not found): `page` is unchanged then.
bool TidyHtmlText(std::string& page, const std::string& docType, bool utf8, const std::string& optionFile,
                  const TTidyReportHandler& report, TTidyCounts& counts);

// Cleans and checks the page `file`, written in UTF-8 (`utf8`) or in
// Windows-1252. `docType`, when not empty, is the document type line the
// page must keep. False when the check could not run (option file missing,
// page unreadable): nothing is changed then. A page that cannot be rewritten
// keeps its content.
bool TidyHtmlFile(const std::string& file, const std::string& docType, bool utf8, const std::string& optionFile,
                  const TTidyReportHandler& report, TTidyCounts& counts);

// "00007:00012 (erreur) message": line and column on at least 5 digits.
std::string TidyReportLine(int level, int line, int column, const std::string& message);
