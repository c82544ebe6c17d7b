#pragma once
// Pictures that scripts bring into the output: the types forced on pictures
// (ForceTypeImg), the pictures a publication has already published, and the
// files of the HTML Help project they add.
#include <string>

#include "platform/vcl/classes.h"

// Lower-cased picture file name (without folder) = the output extension
// forced on it (".png", ".gif" or ".jpg"); emptied with the publication. It
// is the list the output naming reads (ImageExtensionCache), so that pages
// and exported files agree.
TStringList& ForcedPictureTypes();
// The output-relative files that the HTML Help project lists in its "[FILES]"
// section after the pages, filled during an HTML Help publication.
TStringList& HtmlHelpProjectFiles();

// Registers a picture a script copied into the output: its type is forced to
// ".png"; unless the project published it already in this publication it is
// added to the project's published pictures and picture names, resolved and
// published (publish/renderers/image_export.h), and, during an HTML Help publication, its output
// name joins the HTML Help project's files.
void RegisterPublishedPicture(const std::string& path);
