// Any bytes as a picture on every path that decodes one outside the picture
// loader: the thumbnail (libvips streaming the file through its filter, or
// the picture loader for what it cannot read), the PDF writer's JPEG reader
// and decoder, the frames of an animation and their strip, and the budget
// check that picture export makes before copying a file. The first byte
// chooses the path, the name's format and the thumbnail's percentage. None
// crashes, hangs, reads out of bounds or decodes a picture whose declared
// size passes the budget; a refused thumbnail writes no file.
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "publish/pdf/pdf_jpeg.h"
#include "publish/renderers/picture_frames.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/picture_budget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"image.png", "image.jpg", "image.gif", "image.bmp"};
  static const std::string folder = FuzzScratchFolder("picturepaths");
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const QByteArray qbytes = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::string path = folder + kNames[(data[0] >> 2) % 4];
  int width = 0, height = 0;
  const bool declared = DeclaredPictureSize(qbytes, width, height);
  switch (data[0] % 4) {
    case 0: {
      WriteFileAtomic(path, bytes);
      const int percent = 1 + (data[0] >> 4) * 13;
      const std::string thumbnail =
          folder + "thumbnail-" + std::to_string(percent) + "-" + ChangeFileExt(ExtractFileName(path), ".bmp");
      try {
        const TThumbnail made = MakeThumbnail(path, "", percent, (data[0] & 0x40) != 0, 0, 0);
        if (!WithinPixelBudget(made.SourceWidth, made.SourceHeight)) std::abort();
      } catch (const std::exception&) {
        if (FileExists(thumbnail)) std::abort();  // a refused picture leaves no thumbnail
      }
      std::remove(thumbnail.c_str());
      std::remove(path.c_str());
      break;
    }
    case 1: {
      TJpegInfo info;
      ReadJpegInfo(bytes, info);
      QImage picture;
      if (DecodeJpegToRgb(bytes, picture) && !WithinPixelBudget(picture.width(), picture.height())) std::abort();
      break;
    }
    case 2: {
      WriteFileAtomic(path, bytes);
      const std::vector<TPictureFrame> frames = ReadPictureFrames(path, 8);
      for (const TPictureFrame& frame : frames)
        if (!WithinPixelBudget(frame.Image.width(), frame.Image.height())) std::abort();
      MakeFrameStrip(frames);
      std::remove(path.c_str());
      break;
    }
    default: {
      std::string refusal;
      const QImage picture = DecodePictureWithinBudget(qbytes, path, &refusal);
      if (!picture.isNull() && !WithinPixelBudget(picture.width(), picture.height())) std::abort();
      if (declared && !WithinPixelBudget(width, height) && (!picture.isNull() || refusal.empty())) std::abort();
      break;
    }
  }
  return 0;
}
