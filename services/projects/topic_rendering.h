#pragma once
// A piece of topic markup drawn into a bitmap, as the previews and the
// project's thumbnails show it: laid out 800 pixels wide on one reusable
// topic holder, painted from the top.
#include <string>

class QImage;

// The bitmap's size for a laid-out width and content bottom: the width at
// most 800, the height cut so that width x height stays within 1,048,576
// pixels. False (and 0 x 0) for a width of 0 or less, which has no height
// to give.
bool RenderedBitmapSize(int laidOutWidth, int contentBottom, int& width, int& height);

// Lays the markup out and paints it into `bitmap` (made anew). `finalLook`
// draws it as the outputs show it (components with their output, no author
// marks). False, with an empty bitmap, when nothing could be laid out.
bool RenderTopicToBitmapEx(const std::string& markup, QImage& bitmap, bool finalLook);
bool RenderTopicToBitmap(const std::string& markup, QImage& bitmap);
