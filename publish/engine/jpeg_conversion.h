#pragma once
// Converting the bitmap and metafile pictures of a web or HTML Help output
// into JPEG files with the "JPEG" settings of the application INI.
#include <string>

// Converts every ".bmp" and then every ".wmf" file of the folder and its
// sub-folders into a ".jpg" beside it, with the date of its source; the
// sources stay. Files larger than the threshold take parameter set 1, the
// others set 2 (the JPEG coder of the renderers). A file that vanished
// since the listing, or that cannot be read as a picture, is skipped. A
// threshold or rate that is not a whole number raises EConvertError (a
// French text) before any file is written. True once the conversion has run.
bool ConvertImagesToJpeg(const std::string& folder);
