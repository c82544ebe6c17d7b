/*
 * Wraps one optional TZipArchive held by a unique pointer. Open builds the archive, the Add
 * methods and CopyFolder put whole byte strings into it, and every read goes through ReadEntry,
 * which turns an EZipError into a missing entry and records the entry's name in damagedEntry_.
 * Other calls do nothing until Open has succeeded. Pending changes reach disk through Save or
 * Close, and the destructor also calls Close.
 */
#include "project/containers/kask_zip.h"

#include <QtGlobal>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

TkaskZIP::~TkaskZIP() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot raise. The archive on disk is the old one, whole
    // (it is only ever replaced whole); owners that must know call Save first.
  }
}

bool TkaskZIP::Open(const std::string& fileName) {
  // Any archive already open is closed, and its changes written, before the new file is tried.
  Close();
  damagedEntry_.clear();
  auto zip = std::make_unique<TZipArchive>();
  zip->Open(fileName);
  // The member is set only after Open has returned, so a file that raises leaves no archive open
  // rather than a half-opened one.
  zip_ = std::move(zip);
  return true;
}

void TkaskZIP::Close() {
  if (!zip_) return;
  // Moved out first: even when writing raises, zip_ is already empty and the archive is freed as
  // the local goes out of scope.
  std::unique_ptr<TZipArchive> zip = std::move(zip_);
  zip->Close();
}

void TkaskZIP::Save() {
  if (zip_) zip_->Save();
}

void TkaskZIP::AddStream(const std::string& entryName, TMemoryStream* stream) {
  if (!zip_ || stream == nullptr) return;
  stream->SetPosition(0);
  zip_->Add(entryName, stream->Bytes());
}

void TkaskZIP::AddFile(const std::string& fileName, const std::string& entryName) {
  if (!zip_ || !FileExists(fileName)) return;
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  AddStream(entryName, &stream);
}

void TkaskZIP::AddStrings(const std::string& entryName, const TStringList& list) {
  if (!zip_) return;
  TMemoryStream stream(list.Text());
  AddStream(entryName, &stream);
}

bool TkaskZIP::ReadEntry(const std::string& entryName, std::string& bytes) {
  // A closed archive gives index -1, so the read below happens only with an open archive and a
  // known entry.
  const int i = zip_ ? zip_->IndexOf(entryName) : -1;
  if (i < 0) return false;
  try {
    bytes = zip_->Read(i);
    return true;
  } catch (const EZipError& e) {
    damagedEntry_ = entryName;
    qWarning("Entrée illisible ignorée : %s", AnsiToUtf8(e.what()).c_str());
    return false;
  }
}

void TkaskZIP::ExtractToStream(const std::string& entryName, TMemoryStream& stream) {
  std::string bytes;
  if (ReadEntry(entryName, bytes)) stream.WriteString(bytes);
}

void TkaskZIP::ExtractToStrings(const std::string& entryName, TStringList& list) {
  if (!zip_) return;
  list.Clear();
  TMemoryStream stream;
  ExtractToStream(entryName, stream);
  list.SetText(stream.Bytes());
}

void TkaskZIP::ExtractToFile(const std::string& entryName, const std::string& fileName) {
  if (!zip_) return;
  TMemoryStream stream;
  ExtractToStream(entryName, stream);
  // A missing, damaged or empty entry all leave the stream empty, and none of them creates the
  // file.
  if (stream.Size() > 0) stream.SaveToFile(fileName);
}

void TkaskZIP::DeleteFiles(const std::string& mask) {
  if (!zip_) return;
  const std::string pattern = TZipArchive::NormalizeName(mask);
  zip_->DeleteMatching([&](const std::string& name, int) { return MatchesWildcard(pattern, name); });
}

int TkaskZIP::FindFiles(const std::string& pattern, TStringList& list) {
  if (!zip_) return list.Count();
  const std::string p = TZipArchive::NormalizeName(pattern);
  for (int i = 0; i < zip_->Count(); ++i)
    if (MatchesWildcard(p, zip_->Name(i))) list.Add(zip_->Name(i));
  return list.Count();
}

void TkaskZIP::CopyFolder(TkaskZIP& source, const std::string& folderName) {
  if (!zip_ || !source.zip_) return;
  TStringList names;
  source.FindFiles(folderName + "/*", names);
  std::string bytes;
  for (int i = 0; i < names.Count(); ++i)
    // A damaged entry is not copied as an empty one: the target lacks it.
    if (source.ReadEntry(names[i], bytes)) zip_->Add(names[i], std::move(bytes));
}
