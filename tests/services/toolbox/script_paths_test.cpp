// Script paths, object parts, checksums and program versions of the toolbox.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/checksums.h"
#include "services/toolbox/fake_toolbox_project.h"
#include "services/toolbox/program_version.h"
#include "services/toolbox/script_paths.h"

namespace {

// The base project folder of the run, put back after each test.
struct TBaseFolderGuard {
  // Saved before the constructor resets the base folder, so the destructor can put it back.
  std::string saved = BaseProjectFolder();
  TBaseFolderGuard() { ResetBaseProjectFolder(); }
  ~TBaseFolderGuard() {
    ResetBaseProjectFolder();
    // The reset comes first because, as the test below shows, a second NoteBaseProjectFolder does
    // not replace the first one.
    NoteBaseProjectFolder(saved);
  }
};

}  // namespace

TEST(ScriptPaths, ScriptsAreFoundInTheirFoldersAndCached) {
  // Three separate folders play the work folder, the base project and a linked project.
  TempDir work, base, linked;
  TFakeToolboxProject project(base.Path());
  TBaseFolderGuard guard;
  project.workFolder = work.Path();
  project.linked = {linked.Path()};
  // Each file gives one lookup rule a single match: work scripts under SYSTEM.VRN/SCRIPT, base
  // scripts under SCRIPT, a linked list file, an empty script and a file named by full path.
  WriteBytes(work / "SYSTEM.VRN/SCRIPT/menu.spr", "x");
  WriteBytes(base / "SCRIPT/propre.spr", "x");
  WriteBytes(base / "vide.spr", "");
  WriteBytes(linked / "SCRIPT/lie.lst", "x");
  WriteBytes(base / "exacte.txt", "x");
  std::string path, parameters;

  // A file that exists as named: returned whole, cache untouched.
  FindScriptFile(base / "exacte.txt", path, parameters);
  EXPECT_EQ(path, base / "exacte.txt");
  EXPECT_EQ(project.scriptCache.Count(), 0);

  // Text after a colon that follows an existing file name comes back separately as parameters.
  FindScriptFile(base / "exacte.txt:x=1", path, parameters);
  EXPECT_EQ(path, base / "exacte.txt");
  EXPECT_EQ(parameters, "x=1");

  // Before a project opened, nothing is cached.
  FindScriptFile("menu.spr:a=1", path, parameters);
  EXPECT_EQ(path, work / "SYSTEM.VRN/SCRIPT/menu.spr");
  EXPECT_EQ(parameters, "a=1");
  EXPECT_EQ(project.scriptCache.Count(), 0);

  NoteBaseProjectFolder(base.Path());
  NoteBaseProjectFolder(linked.Path());  // the first project stays the base
  EXPECT_EQ(BaseProjectFolder(), base.Path());
  // Bare names are found in the base SCRIPT folder, the work folder's SYSTEM.VRN/SCRIPT, the
  // linked project's SCRIPT folder and the base folder itself; an empty expected path means not
  // found.
  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"propre.spr", base / "SCRIPT/propre.spr"},
      {"menu.spr", work / "SYSTEM.VRN/SCRIPT/menu.spr"},
      {"vide.spr", ""},  // empty files do not count
      {"lie.lst", linked / "SCRIPT/lie.lst"},
      {"/dossier/absent/x.spr", ""},
      {"image.gif", base / "image.gif"},
  };
  for (const Case& c : cases) {
    FindScriptFile(c.name, path, parameters);
    EXPECT_EQ(path, c.expected) << c.name;
  }
  // Found in the work folder's scripts: cached, and found again from the
  // cache after the file is gone.
  ASSERT_TRUE(DeleteFile(work / "SYSTEM.VRN/SCRIPT/menu.spr"));
  FindScriptFile("menu.spr", path, parameters);
  EXPECT_EQ(path, work / "SYSTEM.VRN/SCRIPT/menu.spr");

  // The folder is dropped only for scripts inside the base project, in its SCRIPT folder or its
  // root; a path elsewhere comes back whole.
  EXPECT_EQ(GetScriptDisplayName(base / "SCRIPT/propre.spr"), "propre.spr");
  EXPECT_EQ(GetScriptDisplayName(base / "propre.spr"), "propre.spr");
  EXPECT_EQ(GetScriptDisplayName(work / "x.spr"), work / "x.spr");
}

TEST(ScriptPaths, ScriptFoldersToolPathsAndTheProtectionFlag) {
  TFakeToolboxProject project;
  // Folders are compared without case and stored in lower case, so the second call adds nothing
  // new.
  AddScriptFolder("/Scripts/Un/a.spr");
  AddScriptFolder("/scripts/un/b.spr");
  AddScriptFolder("/scripts/deux/c.spr");
  // CONFIG/SCRIPT holds the folder of the latest call, while SCRIPT.VRN.DIR lists each distinct
  // folder once from D0 up, so no D2 exists.
  EXPECT_EQ(project.appIni.ReadString("CONFIG", "SCRIPT", ""), "/scripts/deux/");
  EXPECT_EQ(project.appIni.ReadString("SCRIPT.VRN.DIR", "D0", ""), "/scripts/un/");
  EXPECT_EQ(project.appIni.ReadString("SCRIPT.VRN.DIR", "D1", ""), "/scripts/deux/");
  EXPECT_FALSE(project.appIni.ValueExists("SCRIPT.VRN.DIR", "D2"));

  WriteSystemPath("editeur", "/usr/bin/ed");
  EXPECT_EQ(ReadSystemPath("editeur"), "/usr/bin/ed");

  // Records each root icon update in call order, to check that the protection flag drives it.
  std::vector<bool> shown;
  struct TRecordingRootIcon : TProjectRootIconHandler {
    std::vector<bool>& shown;
    explicit TRecordingRootIcon(std::vector<bool>& s) : shown(s) {}
    void ShowRootIcon(bool locked) override { shown.push_back(locked); }
  } rootIcon{shown};
  SetProjectRootIconHandler(&rootIcon);
  // Setting then clearing the flag notifies twice, and the value read back follows the last write.
  WriteProtectionFlag("Guide", true);
  WriteProtectionFlag("Guide", false);
  // Unregistering before the local handler's lifetime ends leaves no registered pointer to a
  // destroyed object.
  SetProjectRootIconHandler(nullptr);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ReadProtectionFlag("Guide"));
}

TEST(ScriptPaths, MediaFilesAreCopiedIntoEveryOutputOrNothingWhenCancelled) {
  TempDir source, target;
  TFakeToolboxProject project(target.Path());
  WriteBytes(source / "clip.mp3", "son");
  std::string askedName;
  // Records the name it was asked with and returns the clip, or an empty string as a cancel would
  // when the name is "annuler".
  struct TScriptedMediaDialog : TMediaFileDialog {
    std::string& askedName;
    std::string clip;
    TScriptedMediaDialog(std::string& asked, std::string file) : askedName(asked), clip(std::move(file)) {}
    std::string AskMediaFile(const std::string&, const std::string& name) override {
      askedName = name;
      return name == "annuler" ? std::string() : clip;
    }
  } dialog{askedName, source / "clip.mp3"};
  SetMediaFileDialog(&dialog);
  // With an empty third argument the dialog is asked with the old name, and the result is the
  // chosen file's name without its folder.
  EXPECT_EQ(ChooseMediaFile(source.Path(), "ancien.mp3", ""), "clip.mp3");
  EXPECT_EQ(askedName, "ancien.mp3");
  // Folder names differing only in case are one folder, as the projects
  // copied from Windows expect: "HTML/" is the "html/" made first.
  for (const char* folder : {"HTMLHELP/html/", "html/", "HLP16/", "HLP32/"})
    EXPECT_EQ(ReadBytes(target / (std::string(folder) + "clip.mp3")), "son") << folder;
  // An empty answer from the dialog gives an empty result.
  EXPECT_EQ(ChooseMediaFile(source.Path(), "ancien.mp3", "annuler"), "");
  // With a language set, the copy goes into a folder named after it, here en/html.
  project.language = "en";
  EXPECT_EQ(ChooseMediaFile(source.Path(), "", "x"), "clip.mp3");
  EXPECT_EQ(ReadBytes(target / "en/html/clip.mp3"), "son");
  SetMediaFileDialog(nullptr);
  // With no dialog registered nothing can be chosen, so the result is empty.
  EXPECT_EQ(ChooseMediaFile(source.Path(), "", "x"), "");
}

TEST(ObjectParts, LongTextsAreSplitAtLineFeedsAndJoinBackToTheText) {
  TempDir work, folder;
  TFakeToolboxProject project(folder.Path());
  project.workFolder = work.Path();
  // One character past the limit: 20480 characters come back unchanged, while 20481 are moved out
  // into a part file.
  const std::string short20481(20481, 'a');
  EXPECT_EQ(SplitLongObjectText(std::string(20480, 'a'), "obj"), std::string(20480, 'a'));

  std::string result = SplitLongObjectText(short20481, "objet");
  // A part id is the first two characters of the object id plus its 16-bit CRC as six hex digits,
  // then the part number from 1.
  const std::string partId = "ob" + IntToHex(TextCrc16("objet"), 6);
  // The returned text holds only references, one per part, each ended by CR LF.
  EXPECT_EQ(result, "<<ROJ(" + partId + "1)>>\r\n");
  EXPECT_EQ(ReadBytes(folder / ("MODELES.VRN/" + partId + "1.MOJ")), short20481);
  TIniFile32 registry(work / "MODELES.VRN/modeles.ini");
  // The part file goes into the project folder, but its key is registered in
  // MODELES.VRN/modeles.ini under the work folder.
  EXPECT_EQ(registry.ReadString("Objet", "Guide@" + partId + "1", ""), "Partie 1 de objet");

  // With no line feed the text is cut at exactly 20480, leaving 2; the same object id rewrites its
  // own part 1.
  result = SplitLongObjectText(std::string(20482, 'b'), "objet");
  EXPECT_EQ(ReadBytes(folder / ("MODELES.VRN/" + partId + "1.MOJ")).size(), 20480u);
  EXPECT_EQ(ReadBytes(folder / ("MODELES.VRN/" + partId + "2.MOJ")).size(), 2u);

  // Lines are kept whole; the parts joined give the text back.
  std::string text;
  // About 50000 characters of short lines need three parts of at most 20480.
  for (int i = 0; text.size() < 50000; ++i) text += "ligne " + std::to_string(i) + " du texte\n";
  result = SplitLongObjectText(text, "lignes");
  std::string joined;
  const std::string id = "li" + IntToHex(TextCrc16("lignes"), 6);
  for (int n = 1; n <= 3; ++n) {
    const std::string part = ReadBytes(folder / ("MODELES.VRN/" + id + std::to_string(n) + ".MOJ"));
    EXPECT_EQ(part.back(), '\n');
    joined += part;
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(result, "<<ROJ(" + id + "1)>>\r\n<<ROJ(" + id + "2)>>\r\n<<ROJ(" + id + "3)>>\r\n");
}

TEST(ObjectParts, PartIdsNeverTakeAnotherObjectsFilesOrKeys) {
  TempDir work, folder;
  TFakeToolboxProject project(folder.Path());
  project.workFolder = work.Path();
  const std::string text(30000, 'c');
  // "ab" and "ab" + the same CRC: another object whose id starts alike and
  // whose CRC collides is simulated by registering its key by hand.
  const std::string id = "abc";
  const std::string partId = "ab" + IntToHex(TextCrc16(id), 6);
  {
    WriteBytes(work / "MODELES.VRN/modeles.ini", "");
    TIniFile32 registry(work / "MODELES.VRN/modeles.ini");
    registry.WriteString("Objet", "Guide@" + partId + "1", "Partie 1 de autre");
  }
  WriteBytes(folder / ("MODELES.VRN/" + partId + "1.MOJ"), "l'autre objet");
  // The plain prefix is held by another object's key and file, so the split must move to the _2_
  // form.
  const std::string result = SplitLongObjectText(text, id);
  EXPECT_EQ(result.find(partId + "1)"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder / ("MODELES.VRN/" + partId + "1.MOJ")), "l'autre objet");
  EXPECT_EQ(result, "<<ROJ(" + partId + "_2_1)>>\r\n<<ROJ(" + partId + "_2_2)>>\r\n");
  // Writing the same object again reuses its own parts.
  EXPECT_EQ(SplitLongObjectText(text, id), result);

  // A part file left without a key belongs to nobody known: it is not overwritten.
  const std::string other = "xy" + IntToHex(TextCrc16("xyz"), 6);
  WriteBytes(folder / ("MODELES.VRN/" + other + "1.MOJ"), "orphelin");
  // The orphan file alone makes the plain prefix unusable for "xyz".
  EXPECT_EQ(SplitLongObjectText(text, "xyz").find(other + "1)"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder / ("MODELES.VRN/" + other + "1.MOJ")), "orphelin");

  // Empty ids: the first number not used yet, never the same twice.
  const std::string first = SplitLongObjectText(text, "");
  const std::string second = SplitLongObjectText(text, "");
  EXPECT_NE(first, second);
  // An empty id is replaced by "roj" and the first unused number, so two calls take roj1 and roj2
  // and their CRC-based ids.
  EXPECT_NE(first.find("ro" + IntToHex(TextCrc16("roj1"), 6)), std::string::npos);
  EXPECT_NE(second.find("ro" + IntToHex(TextCrc16("roj2"), 6)), std::string::npos);
}

TEST(Checksums, CrcOfTheCheckStringAndOfFiles) {
  const std::string check = "123456789";
  // "123456789" is the usual check input: 0xBB3D is the CRC-16 check value and 0xCBF43926 the
  // CRC-32 one; the running value starts at all ones and is read only after Crc32Finish.
  EXPECT_EQ(Crc16Update(0, check.data(), static_cast<int>(check.size())), 0xBB3D);
  std::uint32_t running = 0xFFFFFFFFu;
  for (const char c : check) running = Crc32Step(static_cast<std::uint8_t>(c), running);
  EXPECT_EQ(Crc32Finish(running), 0xCBF43926u);

  TempDir folder;
  WriteBytes(folder / "check.txt", check);
  WriteBytes(folder / "vide.txt", "");
  EXPECT_EQ(FileCrc32(folder / "check.txt"), 0xCBF43926u);
  // An empty file and a missing file both give 0, so the result alone cannot tell them apart.
  EXPECT_EQ(FileCrc32(folder / "vide.txt"), 0u);
  EXPECT_EQ(FileCrc32(folder / "absent.txt"), 0u);

  // A file larger than a block: the step routine and the file routine agree.
  std::mt19937 random(7);
  // 3 MiB plus 17 bytes ends on a partial block; the fixed seed makes a failing run repeat.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  WriteBytes(folder / "grand.bin", bytes);
  running = 0xFFFFFFFFu;
  for (const char c : bytes) running = Crc32Step(static_cast<std::uint8_t>(c), running);
  EXPECT_EQ(FileCrc32(folder / "grand.bin"), Crc32Finish(running));
}

TEST(ProgramVersion, OnlyTheProgramsOwnFileHasAVersion) {
  const std::string self = ProgramFilePath();
  // The program's own FileVersion matches ProgramFileVersion, while its CompanyName and any other
  // file, even one starting "MZ", give an empty string.
  EXPECT_EQ(QueryFileVersionValue(self, "\\StringFileInfo\\040C04E4\\FileVersion"), ProgramFileVersion());
  EXPECT_EQ(QueryFileVersionValue(self, "\\StringFileInfo\\040C04E4\\CompanyName"), "");
  TempDir folder;
  WriteBytes(folder / "autre.exe", "MZ");
  EXPECT_EQ(QueryFileVersionValue(folder / "autre.exe", "\\StringFileInfo\\040C04E4\\FileVersion"), "");
  EXPECT_EQ(QueryFileVersionValue(folder / "absent.exe", "\\StringFileInfo\\040C04E4\\FileVersion"), "");
}
