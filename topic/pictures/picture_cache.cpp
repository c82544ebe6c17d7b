/*
 * Holds loaded pictures in a map keyed by exact file name, and PictureCache hands every caller the
 * same single table, built on first use.
 */
#include "topic/pictures/picture_cache.h"

const QImage* TCachePicture::Lookup(const std::string& fileName) const {
  const auto found = pictures_.find(fileName);
  return found == pictures_.end() ? nullptr : &found->second;
}

void TCachePicture::Add(const std::string& fileName, const QImage& picture) { pictures_[fileName] = picture; }

TCachePicture& PictureCache() {
  static TCachePicture cache;
  return cache;
}
