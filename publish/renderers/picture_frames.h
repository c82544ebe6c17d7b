#pragma once
// The frames of an animated picture (GIF and the other multi-frame formats
// Qt reads) and the strip that lays them side by side, for the renderers
// that show animations through a window of the extension DLL.
#include <QImage>
#include <string>
#include <vector>

struct TPictureFrame {
  QImage Image;
  int DelayMs = 0;  // how long the frame is shown, in milliseconds
};

// Every frame of the picture, at most `maxFrames`, each within the pixel
// budget; empty when the file cannot be read.
std::vector<TPictureFrame> ReadPictureFrames(const std::string& path, int maxFrames = 1024);

// The frames side by side on one bitmap: each in a slot as wide as the
// first frame, centred in it, on the colour of the first frame's top-left
// pixel. The strip is as high as the highest frame. Null for no frame or a
// strip beyond the pixel budget.
QImage MakeFrameStrip(const std::vector<TPictureFrame>& frames);
