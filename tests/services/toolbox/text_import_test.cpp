// Imported texts: when they go straight into the topic, how a long one is cut
// into object parts, and that parts of other objects are never overwritten.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/fake_toolbox_project.h"
#include "services/toolbox/text_import.h"

// The topic limit is reached at 20000 characters in all: 19899 + 100 fits, 19900 + 100 does not,
// and nothing into an empty topic fits.
TEST(TextImport, ATextGoesStraightInWhileTheTopicStaysBelowTheLimit) {
  struct TCase {
    std::size_t editor, imported;
    bool direct;
  };
  const TCase cases[] = {
      {19800, 100, true}, {19899, 100, true}, {19900, 100, false}, {19950, 100, false}, {0, 30000, false}, {0, 0, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ImportFitsInTopic(c.editor, c.imported), c.direct) << c.editor << " + " << c.imported;
}

TEST(TextImport, PartsEndBeforeTheLastLineFeedAndJoinBackToTheText) {
  // Each case lists the part sizes expected; empty text still gives one empty part.
  const std::size_t L = kImportPartLength;
  struct TCase {
    const char* what;
    std::string text;
    std::vector<std::size_t> sizes;
  };
  std::string lines;
  for (int i = 0; lines.size() < 50000; ++i) lines += "ligne " + std::to_string(i) + "\r\n";
  // A line feed at position 0 is not used as a cut, since that would leave an empty first part, so
  // the cut falls at L and 11 characters remain.
  std::string lfAtStart = "\n" + std::string(L + 10, 'x');
  const TCase cases[] = {
      {"no line feed, exactly one part", std::string(L, 'a'), {L}},
      {"no line feed, one character more", std::string(L + 1, 'a'), {L, 1}},
      {"30000 characters", std::string(30000, 'b'), {L, 30000 - L}},
      {"a line feed only at the start gives no empty part", lfAtStart, {L, 11}},
      {"empty", std::string(), {0}},
  };
  for (const TCase& c : cases) {
    const std::vector<std::string> parts = SplitImportedText(c.text);
    std::vector<std::size_t> sizes;
    std::string joined;
    for (const std::string& p : parts) sizes.push_back(p.size()), joined += p;
    EXPECT_EQ(sizes, c.sizes) << c.what;
    EXPECT_EQ(joined, c.text) << c.what;
  }
  // With lines: every part after the first begins with the line feed that ended the one before.
  const std::vector<std::string> parts = SplitImportedText(lines);
  ASSERT_EQ(parts.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_LE(parts[i].size(), L);
    if (i > 0) { EXPECT_EQ(parts[i][0], '\n') << i; }
    // With CR LF line ends the cut falls just before a line feed, so a part ends on the CR.
    if (i + 1 < parts.size()) { EXPECT_EQ(parts[i].back(), '\r') << i; }
    joined += parts[i];
  }
  EXPECT_EQ(joined, lines);
}

TEST(TextImport, PartsAreWrittenRegisteredAndNeverOverwriteAnotherObject) {
  TempDir work, folder;
  TFakeToolboxProject project(folder.Path());
  project.workFolder = work.Path();
  // Folder and extension do not change the prefix: both names give the same eight characters.
  EXPECT_EQ(ImportPartPrefix("abc.txt"), "ab009738");
  EXPECT_EQ(ImportPartPrefix("/tmp/docs/abc.rtf"), "ab009738");

  // 20000 'a', a line feed, then 9999 'b': the cut falls before the line feed, so part 1 is
  // exactly the 20000 'a'.
  const std::string text = std::string(20000, 'a') + "\n" + std::string(9999, 'b');
  const std::string refs = WriteImportedTextParts(text, "abc.txt");
  EXPECT_EQ(refs, "<<ROJ(ab0097381)>>\r\n<<ROJ(ab0097382)>>\r\n");
  const std::string first = ReadBytes(folder / "MODELES.VRN/ab0097381.MOJ");
  const std::string second = ReadBytes(folder / "MODELES.VRN/ab0097382.MOJ");
  EXPECT_EQ(first, std::string(20000, 'a'));
  EXPECT_EQ(first + second, text);
  TIniFile32 registry(work / "MODELES.VRN/modeles.ini");
  // Each part's key records its number and the name of the source file.
  EXPECT_EQ(registry.ReadString("Objet", "Guide@ab0097381", ""), "Partie 1 du fichier abc.txt");
  EXPECT_EQ(registry.ReadString("Objet", "Guide@ab0097382", ""), "Partie 2 du fichier abc.txt");

  // The same file again: a new prefix, the parts of the first import stay.
  const std::string again = WriteImportedTextParts(std::string(25000, 'c'), "abc.txt");
  EXPECT_EQ(again, "<<ROJ(ab009738_2_1)>>\r\n<<ROJ(ab009738_2_2)>>\r\n");
  EXPECT_EQ(ReadBytes(folder / "MODELES.VRN/ab0097381.MOJ"), first);
  // Without a line feed the 25000 characters are cut at the part length, 20480.
  EXPECT_EQ(ReadBytes(folder / "MODELES.VRN/ab009738_2_1.MOJ"), std::string(20480, 'c'));

  // A key alone (a part file deleted by hand) also keeps its prefix taken.
  TIniFile32 other(work / "MODELES.VRN/modeles.ini");
  const std::string prefix = ImportPartPrefix("xyz.txt");
  other.WriteString("Objet", "Guide@" + prefix + "1", "autre objet");
  // Writing the key to disk lets the import, which reads the file itself, see the taken prefix.
  other.UpdateFile();
  // rfind at position 0 checks only that the result starts with the _2_1 reference.
  EXPECT_EQ(WriteImportedTextParts(std::string(21000, 'd'), "xyz.txt").rfind("<<ROJ(" + prefix + "_2_1)>>", 0), 0u);
}
