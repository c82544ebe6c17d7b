#pragma once
// The pictures that the PDF topic renderer draws objects into (figures,
// buttons, banners...): one temporary bitmap per distinct argument text,
// reused by later items with the same arguments.
//
// A file is named after a 16-bit checksum of the arguments ("tmp" + checksum
// + ".bmp" in the given folder); two different argument texts with the same
// checksum get different files, the later one with "-" and a number added, so
// one object never shows another's picture.
#include <string>
#include <unordered_map>
#include <vector>

class TPdfObjectPictures {
 public:
  explicit TPdfObjectPictures(std::string folder) : folder_(std::move(folder)) {}

  // The file of an argument text; `isNew` tells that the object must be drawn into it now.
  std::string FileFor(const std::string& arguments, bool& isNew);
  // Every file handed out, in order.
  const std::vector<std::string>& Files() const { return files_; }
  // Deletes every file handed out and forgets them.
  void DeleteFiles();

 private:
  std::string folder_;
  std::unordered_map<std::string, std::string> byArguments_;
  std::unordered_map<std::string, int> namesUsed_;  // base name to the number of texts using it
  std::vector<std::string> files_;
};
