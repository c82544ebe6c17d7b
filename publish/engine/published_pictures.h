#pragma once
// Pictures that scripts bring into the output: the types forced on pictures
// (ForceTypeImg), the pictures a publication has already published, and the
// files of the HTML Help project they add.
#include <string>

#include "platform/vcl/classes.h"

// Lower-cased picture file name (without folder) = the output extension
// forced on it (".png", ".gif" or ".jpg"); emptied with the publication.
TStringList& ForcedPictureTypes();
// The output-relative files that the HTML Help project lists in its "[FILES]"
// section beside the pages, filled during an HTML Help publication.
// Stand-in: the HTML Help project writer keeps its own list and does not read
// this one yet.
TStringList& HtmlHelpProjectFiles();

// Copies a picture into the current output's picture folder under its output
// name. Stand-in: copied unchanged (no format conversion) into the web
// output's folder ("HTML/", "HTMLHELP/html/" for HTML Help) of the
// publication root; nothing outside a web output.
void PublishImage(const std::string& path);

// Registers a picture a script copied into the output: its type is forced to
// ".png"; unless the project published it already in this publication it is
// added to the project's published pictures and picture names, resolved and
// published (PublishImage), and, during an HTML Help publication, its output
// name joins the HTML Help project's files.
void RegisterPublishedPicture(const std::string& path);
