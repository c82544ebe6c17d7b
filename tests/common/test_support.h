#pragma once
// Helpers shared by the tests: a temporary folder removed at the end of a test,
// and the folder of the fixtures.
#include <map>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents
// when the object goes. Path() ends with '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // Path() + name.
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// tests/data/ with a final '/'.
std::string TestDataDir();

// Writes raw bytes to a file (folders created); reads a whole file's bytes.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Spoils the stored data of one entry of a zip file (its first entry of that
// name), as a disk fault would: reading it then fails its check. False when
// the file holds no such entry with stored sizes.
bool DamageZipEntry(const std::string& zipFile, const std::string& entry);
// A whole zlib stream inflated (its checksum checked); "<damaged>" when it
// does not inflate to its end.
std::string InflateZlib(const std::string& packed);

// Every file below the folder (hidden ones too), by path, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder);
// The paths added, removed or changed from one such state to the other.
std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after);

// Installs an implementation of one of the interfaces that a layer declares
// for a higher one (given by its accessor and its setter) for the life of this
// object, then puts back the one installed before: a test's stand-in never
// outlives the test, and the wiring of the run stays as it was.
template <class T>
class TInstalled {
 public:
  TInstalled(T& (*installed)(), void (*install)(T*), T* implementation) : install_(install), previous_(&installed()) {
    install_(implementation);
  }
  ~TInstalled() { install_(previous_); }
  TInstalled(const TInstalled&) = delete;
  TInstalled& operator=(const TInstalled&) = delete;

 private:
  void (*install_)(T*);
  T* previous_;
};
