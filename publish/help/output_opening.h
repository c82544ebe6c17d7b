#pragma once
// Opening the last published result of an output for the author: the PDF,
// the compiled HTML Help, the printed documentation's RTF and the web site.
// Paths are built from the output root, the current language and the active
// publishing profile. A program started here (the PDF viewer, the browser)
// gets an argument list; a document without a configured program goes to
// the desktop's opener. The browser is handed to the project object, which
// ends the previous preview program; the desktop's opener starts programs
// this one cannot follow.
#include <string>

// The files the routines open.
std::string PdfOutputPath();
std::string HtmlHelpOutputPath();
std::string RtfOutputPath();

void OpenPdfOutput();
// The same for a PDF file of any name (a preview's, a language's).
void OpenPdfFile(const std::string& pdf);
void OpenHtmlHelpOutput();
void OpenRtfOutput();
// Any file of a publication handed to the desktop's opener; the author is
// told when nothing could show it.
void OpenDocumentForAuthor(const std::string& file);
// The browser of "Web Options" on the start page of the web output; when
// neither the browser nor the page exists, "Navigateur Web introuvable" and
// the web options.
void OpenWebOutput();
// The page and the program OpenWebOutput would start: `program` empty means
// the page goes to the desktop's opener.
void WebOutputCommand(std::string& program, std::string& page);
