#pragma once
// Converting the bitmap and metafile pictures of a web or HTML Help output
// into JPEG files with the "JPEG" settings of the application INI.
#include <string>

// Converts every ".bmp" and ".wmf" file of the folder and its sub-folders
// into a ".jpg" beside it; true once the conversion has run.
// Stand-in: converts nothing and answers true; the callers delete only the
// bitmaps that have their JPEG twin, so every picture stays in place.
bool ConvertImagesToJpeg(const std::string& folder);
