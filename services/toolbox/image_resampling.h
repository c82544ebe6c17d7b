#pragma once
// Resampling of pictures by libvips, with the filters that thumbnails need.
// Qt's own smooth scaling is bilinear and is never used for them.
#include <QImage>

// The picture resampled to exactly width x height (each at least 1) with a
// Lanczos filter of support 3 in each direction, with no box pre-shrink.
// Enlargements are bicubic (libvips's choice). Transparency is kept
// (resampled premultiplied). A null picture gives a null picture.
QImage ResampleLanczos3(const QImage& picture, int width, int height);
// The same with a triangle filter of support 1 (the framed thumbnail).
QImage ResampleTriangle(const QImage& picture, int width, int height);
