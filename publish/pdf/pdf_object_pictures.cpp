/*
 * Hands out one bitmap path per distinct argument text and remembers it, so a repeated text gets
 * the same path with isNew false. The paths are listed in the order handed out and are deleted
 * together.
 */
#include "publish/pdf/pdf_object_pictures.h"

#include "services/files/paths.h"
#include "services/text/text_conversions.h"

std::string TPdfObjectPictures::FileFor(const std::string& arguments, bool& isNew) {
  auto it = byArguments_.find(arguments);
  if (it != byArguments_.end()) {
    isNew = false;
    return it->second;
  }
  const std::string base = folder_ + "tmp" + std::to_string(TextCrc16(arguments));
  // Post-increment: the first text with a given checksum gets the plain name, the second gets
  // "-2", the third "-3".
  const int users = namesUsed_[base]++;
  std::string file = base + (users == 0 ? std::string() : "-" + std::to_string(users + 1)) + ".bmp";
  byArguments_.emplace(arguments, file);
  files_.push_back(file);
  isNew = true;
  return file;
}

void TPdfObjectPictures::DeleteFiles() {
  for (const std::string& f : files_) DeleteFile(f);
  files_.clear();
  byArguments_.clear();
  namesUsed_.clear();
}
