// The work folder, the file logger and PNG files.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"

namespace {

// Sets or unsets one variable for the object's lifetime, then puts back the old value on
// destruction, or removes the variable if it had none. name_ keeps the pointer it was given, so
// the string must outlive the object; string literals are used here.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// With false, XDG_DATA_HOME is used when it is absolute, otherwise HOME/.local/share, each
// followed by the program's subfolder. With true, the program's own folder comes back.
TEST(UserDataFolder, XdgFolderOrTheProgramsFolder) {
  {
    Environment xdg("XDG_DATA_HOME", "/srv/donnees");
    EXPECT_EQ(GetUserDataFolder(false), "/srv/donnees/Varnel/");
    EXPECT_EQ(GetUserDataFolder(true), ProgramFolder());
  }
  {
    Environment xdg("XDG_DATA_HOME", nullptr);
    Environment home("HOME", "/home/auteur");
    EXPECT_EQ(GetUserDataFolder(false), "/home/auteur/.local/share/Varnel/");
  }
  {
    // A relative value is not a base folder: the default applies.
    Environment xdg("XDG_DATA_HOME", "relatif");
    Environment home("HOME", "/home/auteur");
    EXPECT_EQ(GetUserDataFolder(false), "/home/auteur/.local/share/Varnel/");
  }
  EXPECT_EQ(ProgramFolder().back(), '/');
  EXPECT_TRUE(FileExists(ProgramFilePath()));
  EXPECT_EQ(ProgramName(), "test_services");
}

TEST(FileLog, AppendsLinesWhileEnabled) {
  TempDir dir;
  const std::string file = dir / "log.txt";
  WriteBytes(file, "ancien\r\n");
  TACFileLog log;
  // Text set before any file name is dropped, so LogText stays empty.
  log.SetLogText("sans fichier");
  EXPECT_EQ(log.LogText(), "");
  log.DeleteOnChangeName = true;
  // With DeleteOnChangeName set, naming the file deletes the old one, so the "ancien" line is gone
  // before the first write.
  log.SetFileName(file);
  EXPECT_FALSE(FileExists(file));
  log.SetLogText("un");
  log.SetLogText("deux");
  EXPECT_EQ(ReadBytes(file), "un\r\ndeux\r\n");
  log.Enabled = false;
  // While disabled, neither the file nor LogText changes.
  log.SetLogText("trois");
  EXPECT_EQ(log.LogText(), "deux");
  EXPECT_EQ(ReadBytes(file), "un\r\ndeux\r\n");
}

TEST(PngFiles, SmallPicturesGetTheTransparentColour) {
  TempDir dir;
  for (int size : {16, 64}) {
    SCOPED_TRACE(size);
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    picture.setPixel(1, 1, qRgb(10, 20, 30));
    const std::string file = dir / ("sous/dossier/p" + std::to_string(size) + ".png");
    // 0xFF00FF is the colour to make transparent. The corner pixel has alpha 0 in the 16-pixel
    // picture but stays opaque at 64, and the missing folders are made along the way.
    ASSERT_TRUE(SaveBitmapAsPng(file, picture, 0xFF00FF));
    QImage back(QString::fromStdString(file));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), size < 64 ? 0 : 255);
  }
  EXPECT_FALSE(SaveBitmapAsPng(dir / "vide.png", QImage(), clNone));
}

}  // namespace
