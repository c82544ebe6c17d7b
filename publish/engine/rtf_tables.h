#pragma once
// The tables an RTF publication's header holds, built once the run knows
// every font and colour its topics used, and the style sheet and first page
// of a Word publication.
#include <string>
#include <vector>

// The family keyword of a font: "fswiss", "fmodern", "froman" or "fnil".
std::string RtfFontFamily(const std::string& name);

// "{\fonttbl{\f0\fnil arial;}...}": one entry per font of the run, numbered
// by its place in the list.
std::string BuildRtfFontTable(const std::vector<std::string>& fonts);

// "{\colortbl;" then one "\redR\greenG\blueB;" line per colour of the run
// (decimal colour values, system colours resolved), then "}". The empty
// first entry is the automatic colour, so colour n of the list is RTF
// colour n + 1.
std::string BuildRtfColorTable(const std::vector<std::string>& colours);

// The Word style sheet (normal text and the ten heading styles) and the first
// page, which tells the reader how to insert the contents and index in Word.
// Adds "arial" to the font list when it has no Arial.
std::string WordStyleSheet(std::vector<std::string>& fonts);
