#pragma once
// Helpers of the PDF writer tests: running the independent readers (qpdf,
// poppler) on a written file, and reading the file's own structure back.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/external_check.h"  // RunCapture, ShellQuote

// "qpdf --check": exit code 0 means no error and no warning.
TCommandResult QpdfCheck(const std::string& pdf);
// "pdfinfo" fields by name ("Pages", "Page size", ...).
std::map<std::string, std::string> PdfInfo(const std::string& pdf);
// "pdftotext -layout" of the file, UTF-8.
std::string PdfText(const std::string& pdf);
// Lines of "pdfimages -list" after its two heading lines.
std::vector<std::string> PdfImagesList(const std::string& pdf);
// Base font names listed by "pdffonts".
std::vector<std::string> PdfFontNames(const std::string& pdf);

// The cross-reference table of the file read back: entry k is the offset of
// object k (entry 0 the free head). Empty when the table cannot be read.
std::vector<long long> ReadXref(const std::string& bytes);
// Checks that every in-use entry of the table points at "k 0 obj"; the
// failures as text, empty when all agree.
std::string CheckXrefOffsets(const std::string& bytes);
// The text of object k ("k 0 obj" up to and including "endobj").
std::string ObjectText(const std::string& bytes, int k);
// The data of the stream of object k, between "stream\r\n" and "endstream".
std::string StreamData(const std::string& bytes, int k);

// The outline as qpdf reads it: entries separated by ";", each its title and
// "@" with the page number (from 1), its children between braces.
std::string QpdfOutline(const std::string& pdf);
// "pdfinfo -url": the web addresses of the link annotations, in page order.
std::vector<std::string> PdfUrls(const std::string& pdf);
// The link annotations of every page, read through "qpdf --json": each
// "p<page>>" then "uri:<address>", "page:<target page>", "file:<file>" or
// "other", in page order.
std::vector<std::string> QpdfLinks(const std::string& pdf);
// Page `page` (from 1) drawn by "pdftoppm" at 72 dots per inch, one pixel a
// point, as a PNG file `png`; false when it could not be drawn.
bool RenderPdfPage(const std::string& pdf, int page, const std::string& png);
// "pdffonts": each font's name and whether it is embedded.
std::vector<std::pair<std::string, bool>> PdfFontsEmbedded(const std::string& pdf);
