#pragma once
// The program-wide table of loaded pictures that the picture loader consults
// before it reads a file, by file name. The project object empties it with
// its caches, and the image-map editor when it changes a picture. Nothing in
// the program adds to it today; a picture the table holds is shared (QImage
// shares its pixels), so a loader that takes it never frees it.
#include <QImage>
#include <map>
#include <string>

class TCachePicture {
 public:
  // The cached picture of that file name, or nullptr.
  const QImage* Lookup(const std::string& fileName) const;
  // Keeps a picture under a file name (replacing an earlier one).
  void Add(const std::string& fileName, const QImage& picture);
  // Frees every cached picture and empties the table.
  void Clear() { pictures_.clear(); }
  int Count() const { return static_cast<int>(pictures_.size()); }

 private:
  std::map<std::string, QImage> pictures_;
};
TCachePicture& PictureCache();
