#pragma once
// Where the picture objects put the files they make: the output folder of
// the current web or HTML Help output, the folder of its pages, the src a
// page gives a file, and the lists a written file is recorded in.
#include <string>

#include <QImage>

// "<root>HTML/" or "<root>HTMLHELP/"; empty while no output root is set.
std::string ObjectOutputFolder();
// The pages' folder: "HTML/" or "HTMLHELP/html/"; empty without root.
std::string PagesFolder();
// The src of an output-relative file as a page writes it: "/" separators,
// and, in HTML Help, relative to the "html/" folder the pages lie in.
std::string PageSrc(const std::string& outputRelative);
// Records a file written into the output (output-relative): the run's
// changed pages, and for HTML Help the project's extra files.
void RecordObjectFile(const std::string& outputRelative);
// The picture as a bitmap for WinHelp: itself when it is one, else
// converted into the run's WinHelp folder (kept while the source is
// unchanged); the picture itself when it cannot be converted.
std::string WinHelpBitmapOf(const std::string& picture);
// Writes the picture to the output-relative name unless a copy at least as
// new as `source` is there already; a ".bmp" name as a bitmap, others in the
// format of their extension. True when the file is there afterwards.
bool WriteObjectPicture(const QImage& picture, const std::string& outputRelative, const std::string& source);
