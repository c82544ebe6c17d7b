#pragma once
// Windows metafiles for the picture loader: WMF drawn by libwmf, EMF
// converted by libemf2svg, both as SVG that Qt's SVG renderer paints.
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

enum class TMetafileKind { None, Wmf, Emf };

// The kind of metafile whose first bytes (all of them, or its head when
// `fileSize` says how long the whole file is) are given, by a header sound
// enough to hand to the libraries; else None.
TMetafileKind MetafileKindOf(std::string_view bytes, std::uint64_t fileSize);
inline TMetafileKind MetafileKindOf(std::string_view bytes) { return MetafileKindOf(bytes, bytes.size()); }

// The metafile's own size in screen pixels (96 per inch), from its header
// alone; false when the header is not a sound one or gives no size (a WMF
// without its placeable header).
bool ReadMetafileHeaderSize(std::string_view bytes, std::uint64_t fileSize, int& width, int& height);
inline bool ReadMetafileHeaderSize(std::string_view bytes, int& width, int& height) {
  return ReadMetafileHeaderSize(bytes, bytes.size(), width, height);
}

// The size a metafile of that own size is drawn at: scaled down to fit
// kMaxMetafileSide both ways, its proportions kept, never below 1 pixel.
void FitMetafileSize(int& width, int& height);

// The metafile drawn on white at its fitted size; a null picture when it
// cannot be read or drawn.
QImage RenderMetafile(std::string_view bytes);
