#pragma once
// The program-wide table of loaded pictures that the picture loader consults
// before it reads a file. The project object empties it with its caches.
//
// Stand-in: the picture loader does not fill the table, so it is always
// empty and emptying it frees nothing.

class TCachePicture {
 public:
  // Frees every cached picture and empties the table.
  void Clear() {}
};
TCachePicture& PictureCache();
