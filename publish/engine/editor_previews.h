#pragma once
// What the publication gives the visual editor's HTML of a topic: the
// preview mode that brackets a conversion, the web output's HTML of a piece
// of markup and the web copy of a picture.
#include <string>
#include <vector>

// Previews nest (the editor and the topic model both open them): only the
// outermost BeginPreview and the EndPreview that closes it act. The outermost
// one switches the preview mode on with an empty changed-pages list of its
// own and empty run lists; its end frees them. An EndPreview without a
// BeginPreview does nothing.
void BeginPreview();
void EndPreview();
// The nesting depth (0 outside any preview).
int PreviewDepth();
// True between the outermost BeginPreview and its EndPreview.
bool PreviewActive();
// The files a preview wrote into the web output; empty outside a preview.
std::vector<std::string>& PreviewChangedPages();

// The web output's HTML of a topic text, for the editor and the previews
// (callers bracket it with BeginPreview and EndPreview). It works on a compile
// state of its own with the publication state set to web output, and puts
// the publication state back afterwards.
std::string TopicTextToPreviewHtml(const std::string& markup);

// Stand-in: no copy is made in the web output folder; an existing picture is
// used where it is, with the size read from its header. Empty (0 x 0) when
// the picture cannot be read.
std::string GetWebImagePath(const std::string& path, int& width, int& height);
