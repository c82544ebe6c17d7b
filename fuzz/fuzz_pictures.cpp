// Any bytes as a picture file: the loader and the header reader never crash,
// hang or read out of bounds, whatever format the name or the bytes claim
// (BMP, PNG, JPEG, GIF, Windows metafiles WMF and EMF), and a picture they
// give stays within the metafile limit when it is one.
#include <unistd.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "topic/pictures/metafiles.h"
#include "topic/pictures/picture_loader.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Text in metafiles is drawn with fonts: Qt needs its application for them.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the name the bytes are read under.
  static const char* const kNames[] = {".png", ".bmp", ".jpg", ".gif", ".wmf", ".emf", ".ico", ""};
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string base = FuzzScratchFolder("picture") + "image";
  const std::string path = base + kNames[data[0] % 8];
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const TOPicture picture(path);
  int width = 0, height = 0;
  const bool sized = GetImageFileSize(path, width, height);
  std::remove(path.c_str());
  if (MetafileKindOf(bytes) != TMetafileKind::None && picture.Loaded() &&
      (picture.Width() > kMaxMetafileSide || picture.Height() > kMaxMetafileSide))
    std::abort();
  if (sized && (width <= 0 || height <= 0)) std::abort();
  return 0;
}
