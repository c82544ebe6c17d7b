#pragma once
// What the publication gives the visual editor's HTML of a topic: the
// preview mode that brackets a conversion, the web output's HTML of a piece
// of markup and the web copy of a picture.
#include <string>

// Stand-in: nothing is switched yet (the HTML mode flags, the project's INI
// files and the changed-pages INI of the preview mode).
void BeginPreview();
void EndPreview();

// Stand-in: the web output does not render markup yet; the markup itself is
// given as text (escaped for HTML), so the editor shows the code.
std::string TopicTextToPreviewHtml(const std::string& markup);

// Stand-in: no copy is made in the web output folder; an existing picture is
// used where it is, with the size read from its header. Empty (0 x 0) when
// the picture cannot be read.
std::string GetWebImagePath(const std::string& path, int& width, int& height);
