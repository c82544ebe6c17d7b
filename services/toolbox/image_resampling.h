#pragma once
// Resampling of pictures by libvips, with the filters that thumbnails need.
// Qt's own smooth scaling is bilinear and is never used for them. The library
// is loaded with the first call; each routine raises std::runtime_error (its
// text in French) when it cannot be loaded.
#include <QImage>
#include <cstddef>
#include <string>

// The picture resampled to exactly width x height (each at least 1) with a
// Lanczos filter of support 3 in each direction, with no box pre-shrink.
// Enlargements are bicubic (libvips's choice). Transparency is kept
// (resampled premultiplied). A null picture gives a null picture.
QImage ResampleLanczos3(const QImage& picture, int width, int height);
// The same with a triangle filter of support 1 (the framed thumbnail).
QImage ResampleTriangle(const QImage& picture, int width, int height);

// A picture file's bytes decoded by libvips and resampled as ResampleLanczos3
// does, the decoding streamed through the filter (the whole picture is never
// held). Only for RGB JPEG and PNG pictures of 8 bits a channel with no
// transparency (known by their signature); a null picture otherwise, and the caller
// decodes the file itself. `sourceWidth` and `sourceHeight` receive the
// picture's size when it could be read. A picture whose header declares more
// pixels than the budget (services/toolbox/picture_budget.h), or whose
// resampled size would, is never decoded: a null picture, with the declared
// size still given, so that the caller can say which picture it refused.
QImage ResampleEncodedLanczos3(const char* bytes, std::size_t size, int percent, int& sourceWidth, int& sourceHeight);

// A picture file read by libvips with shrink-on-load and resampled to
// exactly width x height (proportions not kept). A null picture when the
// library cannot read the file (metafiles, SHG, damaged files), for the
// caller's picture loader to try.
QImage ThumbnailFileForced(const std::string& path, int width, int height);
