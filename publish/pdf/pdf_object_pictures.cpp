#include "publish/pdf/pdf_object_pictures.h"

#include "services/files/paths.h"

// The text checksum of the shared services belongs to the text conversion
// routines; this one is the same CRC-16/ARC (polynomial 8005 reflected,
// initial value 0), kept here until both meet.
unsigned PdfTextCrc16(std::string_view text) {
  unsigned crc = 0;
  for (char ch : text) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc & 0xFFFF;
}

std::string TPdfObjectPictures::FileFor(const std::string& arguments, bool& isNew) {
  auto it = byArguments_.find(arguments);
  if (it != byArguments_.end()) {
    isNew = false;
    return it->second;
  }
  const std::string base = folder_ + "tmp" + std::to_string(PdfTextCrc16(arguments));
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
