#pragma once
// Export of the pictures that published pages show: each picture is copied
// or converted from the project's picture folders into the output before a
// page refers to it, under the name GetOutputImageName gives it (one rule
// for the files and for the links of the pages).
//
// Bitmaps and metafiles (".bmp", ".wmf", ".emf") are converted to the
// extension the naming rule chooses: PNG (a small picture takes the colour
// of its top-left pixel as transparent), GIF (256 colours), JPEG (the JPEG
// settings) or BMP. Other pictures are copied byte for byte after a check
// that they decode. A written file carries its source's date, so that an
// unchanged picture is not written again by the next publication.
//
// A picture that cannot be read or written leaves no output file and a line
// in the compile log; the export never raises for a picture.
#include <string>

// The full path of the file PublishImage writes for the source in the
// current output (web or HTML Help); empty when the source is missing.
std::string GetPublishedImagePath(const std::string& source);
// Publishes the picture into the current output and gives its pixel size
// (0 x 0 when it cannot be read); true in every case.
bool PublishImage(const std::string& source, int& width, int& height);
// Publishes into the web and the HTML Help output at once (both names
// sanitised, no transparent colour); false when the source is missing.
bool PublishImageToBothOutputs(const std::string& source);
// Publishes into the web output when the target is missing and gives the
// target's full path; empty when the source is missing or unreadable. With
// no project open, the source itself.
std::string GetWebImagePath(const std::string& source, int& width, int& height);
// Publishes a bitmap or metafile as PNG into the web output, the HTML Help
// output and the project's IMAGES.VRN folder; false when the source is
// missing. Other pictures write nothing.
bool PublishPngToAllFolders(const std::string& source);

// True for the pictures the export re-encodes: ".bmp", ".wmf", ".emf" in the
// name, without regard to case.
bool IsConvertiblePicture(const std::string& name);
// ".shg" pictures are exported from the ".bmp" of the same name.
std::string PictureExportSource(const std::string& source);
