// Word documents through LibreOffice, PNG pictures as hexadecimal text for
// RTF, version values, and what the system answers for Windows features.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/checkers.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/toolbox/program_version.h"

namespace {

// Sets an environment variable for a scope, then restores its earlier value or unsets it. had_
// tells an unset variable apart from one that was set to empty.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The comma expression stores the old value and records that one existed.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The expected format is " \r\n", then up to 32 bytes per line as 64 upper-case hex digits each
// followed by "\r\n", then " ". For example, 33 bytes give a full line and a line of one byte,
// while empty input gives no data line.
TEST(StreamToHexLines, LinesOf32BytesBetweenTwoBlanks) {
  struct Case {
    std::string bytes;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"", " \r\n "},
      {"\x01\xFE", " \r\n01FE\r\n "},
      {std::string(32, '\x0F'), " \r\n" + Repeat("0F", 32) + "\r\n "},
      {std::string(33, '\xAB'), " \r\n" + Repeat("AB", 32) + "\r\nAB\r\n "},
      {std::string(64, '\0'), " \r\n" + Repeat("00", 32) + "\r\n" + Repeat("00", 32) + "\r\n "},
  };
  // The size is printed on failure because the bytes may not be printable.
  for (const Case& c : cases) EXPECT_EQ(StreamToHexLines(&c.bytes), c.hex) << c.bytes.size();
  // A null stream gives the same text as an empty one.
  EXPECT_EQ(StreamToHexLines(nullptr), " \r\n ");
}

// The hexadecimal text back into bytes.
std::string FromHexLines(const std::string& hex) {
  // Keeps only hex digits, dropping the spaces and line ends, and decodes them two by two.
  std::string digits;
  for (const char c : hex)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  return QByteArray::fromHex(QByteArray::fromStdString(digits)).toStdString();
}

TEST(BitmapToPngHex, DecodesBackToAPngThatAnIndependentCheckerAccepts) {
  // The channels stay within 0–255: red up to 36*6=216, green up to 20*12=240, and blue reduced
  // modulo 256.
  QImage picture(37, 21, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 6, y * 12, (x * y) % 256));
  const std::string hex = BitmapToPngHex(picture);
  ASSERT_EQ(hex.substr(0, 3), " \r\n");
  ASSERT_EQ(hex.back(), ' ');
  const std::string png = FromHexLines(hex);
  // Checks for the standard eight-byte PNG signature.
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  TempDir dir;
  const std::string file = dir / "image.png";
  WriteBytes(file, png);
  QImage back;
  ASSERT_TRUE(LoadPngIntoBitmap(file, back));
  // The loaded image may use another pixel format, so it is converted before the pixel comparison.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
  // command -v exits non-zero when pngcheck is not on the PATH.
  if (RunCapture("command -v pngcheck").exitCode != 0) {
    VARNEL_CHECKER_MISSING() << "pngcheck (Debian package pngcheck) is not installed: the independent PNG check is "
        "skipped";
  }
  // The path is quoted because it goes into a shell command line.
  const TCommandResult check = RunCapture("pngcheck " + ShellQuote(file));
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST(LoadPngIntoBitmap, MissingFileIsFalseAndABrokenOneRaises) {
  TempDir dir;
  QImage image;
  // A missing file gives false, but a file that is present and unreadable raises EFOpenError.
  EXPECT_FALSE(LoadPngIntoBitmap(dir / "absent.png", image));
  WriteBytes(dir / "faux.png", "ceci n'est pas une image");
  EXPECT_THROW(LoadPngIntoBitmap(dir / "faux.png", image), EFOpenError);
}

TEST(SystemRoutines, WordDocumentNamesVersionsAndWindowsFeatures) {
  struct Case {
    const char* name;
    bool word;
  };
  for (const Case& c : {Case{"/a/rapport.doc", true}, Case{"/a/RAPPORT.DOCX", true}, Case{"/a/note.wri", true},
                        Case{"/a/t.Wps", true}, Case{"/doc.docs/a.txt", true}, Case{"/a/texte.rtf", false},
                        Case{"/a/documents/a.txt", false}, Case{"", false}}) {
    // .doc, .docx, .wri and .wps count in any letter case, while .rtf and an empty name do not.
    EXPECT_EQ(IsWordDocument(c.name), c.word) << c.name;
  }
  // These expectations fix the answers on this platform: not WOW64, and Vista or later.
  EXPECT_FALSE(IsWow64());
  EXPECT_TRUE(IsVistaOrLater());
  const std::string self = ProgramFilePath();
  // The FileVersion and ProductVersion of the running program both equal ProgramFileVersion.
  // CompanyName, another file and a missing file all give an empty string.
  EXPECT_EQ(GetFileVersionValue(self, "\\StringFileInfo\\040C04E4\\FileVersion"), ProgramFileVersion());
  EXPECT_EQ(GetFileVersionValue(self, "\\StringFileInfo\\040C04E4\\ProductVersion"), ProgramFileVersion());
  EXPECT_EQ(GetFileVersionValue(self, "\\StringFileInfo\\040C04E4\\CompanyName"), "");
  EXPECT_EQ(GetFileVersionValue("/bin/sh", "\\StringFileInfo\\040C04E4\\FileVersion"), "");
  EXPECT_EQ(GetFileVersionValue("/absent/file", "FileVersion"), "");
}

// ---------------------------------------------------------------- LibreOffice
// LibreOffice is slow to start: one fixture makes the document once, the
// tests share it.
class WordConversion : public ::testing::Test {
 protected:
  // The folder is made even without LibreOffice, so the teardown always has something to delete.
  // The conversion uses a profile inside that folder. If no .doc appears, the command output is
  // kept in made_ for the failure message.
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    if (LibreOfficeProgram().empty()) return;
    WriteBytes(*folder_ / "source.txt", kText);
    const TCommandResult made = RunCapture("cd " + ShellQuote(folder_->Path()) +
                                           " && soffice --headless --norestore -env:UserInstallation=file://" +
                                           folder_->Path() + "profil --convert-to doc:\"MS Word 97\" source.txt");
    // document_ stays empty when the conversion failed, and the first test asserts on that.
    if (FileExists(*folder_ / "source.doc")) document_ = *folder_ / "source.doc";
    else made_ = made.output;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (LibreOfficeProgram().empty())
      VARNEL_CHECKER_MISSING() << "LibreOffice (soffice, Debian libreoffice-writer-nogui) is not installed: the Word "
                      "conversion tests are skipped";
  }
  // Compared byte for byte with the text read back, after the BOM and carriage returns are
  // removed.
  static constexpr const char* kText = "Premier paragraphe du document.\nDeuxi\xC3\xA8me ligne : 42.\n";
  static TempDir* folder_;
  static std::string document_;
  static std::string made_;
};
// These statics are defined outside the class and filled in by SetUpTestSuite.
TempDir* WordConversion::folder_ = nullptr;
std::string WordConversion::document_;
std::string WordConversion::made_;

TEST_F(WordConversion, ADocumentBecomesRtfThatReadsBackToTheSameText) {
  ASSERT_FALSE(document_.empty()) << "LibreOffice did not make the .doc: " << made_;
  const std::string rtf = ChangeFileExt(document_, ".rtf");
  WriteBytes(rtf, "ancien");  // an older RTF of the same name is replaced
  ASSERT_TRUE(ConvertToRtfWithWord(document_));
  const std::string bytes = ReadBytes(rtf);
  ASSERT_EQ(bytes.substr(0, 5), "{\\rtf");
  // A successful conversion leaves no .vrn-old copy behind.
  EXPECT_FALSE(FileExists(rtf + ".vrn-old"));
  // LibreOffice reads the RTF back: the same text.
  const TCommandResult back = RunCapture("cd " + ShellQuote(folder_->Path()) +
                                         " && soffice --headless --norestore -env:UserInstallation=file://" +
                                         folder_->Path() + "profil --convert-to txt:Text --outdir relu source.rtf");
  // Because of --outdir relu, the text is written to the relu subfolder.
  std::string text = ReadBytes(folder_->Path() + "relu/source.txt");
  ASSERT_FALSE(text.empty()) << back.output;
  // Strips a leading UTF-8 byte order mark if present.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string plain;
  // Carriage returns are dropped so that the line ends match kText's "\n".
  for (const char c : text)
    if (c != '\r') plain += c;
  EXPECT_EQ(plain, kText);
}

TEST_F(WordConversion, FailuresLeaveNoPartialRtfAndKeepAnOlderOne) {
  TempDir dir;
  // A fake LibreOffice that writes half a file and then hangs: the time runs
  // out, the half file goes, the old file comes back.
  const std::string fake = dir / "soffice-lent";
  // The script takes the folder given after --outdir, writes an unfinished lettre.rtf there, then
  // sleeps 30 seconds.
  WriteBytes(fake,
             "#!/bin/sh\n"
             "for a; do out=$a; done\n"
             "while [ $# -gt 0 ]; do if [ \"$1\" = --outdir ]; then d=$2; fi; shift; done\n"
             "printf '{\\\\rtf1 moiti' > \"$d/lettre.rtf\"\n"
             "sleep 30\n");
  // The script must be executable to be started as a program.
  ASSERT_EQ(RunCapture("chmod +x " + ShellQuote(fake)).exitCode, 0);
  const std::string doc = dir / "lettre.doc";
  WriteBytes(doc, "n'importe quoi");
  WriteBytes(dir / "lettre.rtf", "{\\rtf1 ancien}");
  {
    // VARNEL_SOFFICE points the conversion at the fake program for this scope only.
    ScopedEnv env("VARNEL_SOFFICE", fake);
    QElapsedTimer timer;
    timer.start();
    // With an 800 ms limit, a result well under 10 seconds shows the sleep was cut short rather
    // than waited out.
    EXPECT_FALSE(ConvertToRtfWithWord(doc, 800));
    EXPECT_LT(timer.elapsed(), 10000);
  }
  // After the timeout the older RTF is back with its old bytes.
  EXPECT_EQ(ReadBytes(dir / "lettre.rtf"), "{\\rtf1 ancien}");
  {
    // LibreOffice missing: false at once.
    ScopedEnv env("VARNEL_SOFFICE", dir / "pas-de-soffice");
    // Pointing at a program that does not exist also gives false.
    EXPECT_FALSE(ConvertToRtfWithWord(doc));
  }
  EXPECT_FALSE(ConvertToRtfWithWord(dir / "absent.doc")) << "a document that is not there";
  // A document LibreOffice cannot read (the real program): false, nothing left.
  const std::string broken = dir / "casse.doc";
  // Eight header bytes followed by 600 zero bytes form a document the real program cannot read.
  // The 60-second limit allows for a slow start.
  WriteBytes(broken, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
  EXPECT_FALSE(ConvertToRtfWithWord(broken, 60000));
  EXPECT_FALSE(FileExists(dir / "casse.rtf"));
  // The failure text for this document mentions LibreOffice.
  EXPECT_NE(WordConversionFailedText(broken).find("LibreOffice"), std::string::npos);
}

}  // namespace
