#include "topic/pictures/picture_cache.h"

TCachePicture& PictureCache() {
  static TCachePicture cache;
  return cache;
}
