/*
 * Answers a picture's size from the cache when it is held there, else measures the file and keeps
 * only sizes that could be read.
 */
#include "project/object/run_types.h"

#include "topic/pictures/picture_loader.h"

bool TImageInfo::GetSize(const std::string& fileName, int& width, int& height) {
  if (const auto found = sizes_.find(fileName); found != sizes_.end()) {
    width = found->second.Width;
    height = found->second.Height;
    return true;
  }
  if (!GetImageFileSize(fileName, width, height)) return false;
  sizes_[fileName] = TImageData{width, height};
  return true;
}
