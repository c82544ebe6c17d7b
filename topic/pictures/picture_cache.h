#pragma once
// The program-wide table of loaded pictures that the picture loader consults
// before it reads a file. The project object empties it with its caches.
//
// Declared here with the least the project object needs: the picture loader
// does not fill the table yet, so it is always empty. The loader will keep
// its pictures here by file name and free them when the table is emptied.

class TCachePicture {
 public:
  // Frees every cached picture and empties the table.
  void Clear() {}
};
TCachePicture& PictureCache();
