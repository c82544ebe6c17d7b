// A damaged project is known as damaged before it opens: the structure of its
// store and project file, what opening then leaves on disk, and the recovery
// copies, which only sound files replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/store/recovery_copies.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

namespace {
constexpr std::size_t kRecord = kTopicRecordSize;

class DamagedProject : public ::testing::Test {
 protected:
  TempDir dir;
  TTopicStoreView view;
  std::string base;
  std::string longText;

  // Records: "Un" 0, "Deux" 1, "Long" 2 to 4 (a chain of three), the global header 5.
  void SetUp() override {
    SetTopicStoreView(&view);
    InitTopicStore();
    SetWorkFolder("/travail/");
    base = dir / "Aide";
    for (int i = 0; longText.size() < 40000; ++i) longText += "ligne " + IntToStr(i * 7919 % 100003) + "\r\n";
    ASSERT_TRUE(OpenTopicStore(base));
    for (const char* title : {"Un", "Deux", "Long"}) AddTopic(title, 1, title, TNewTopic());
    ASSERT_TRUE(WriteTopicText("Long", longText));
    GlobalPages().SetPage("GLOBALENTETE", "en-tête");
    ASSERT_EQ(GetRecordCount(), 6);
    ASSERT_EQ(GetTopicRecord("Long"), 2);
    CloseProjectStore();
  }

  void TearDown() override {
    CloseTopicStore();
    GlobalPages().Clear();
    SetTopicStoreView(nullptr);
    SetWorkFolder("");
  }

  std::string Store() const { return ReadBytes(base + ".HDT"); }
  void SetNextChunk(std::string& store, int n, const std::string& next) const {
    TTopicRecord rec;
    std::memcpy(&rec, store.data() + static_cast<std::size_t>(n) * kRecord, kRecord);
    rec.NextChunk.Set(next);
    store.replace(static_cast<std::size_t>(n) * kRecord, kRecord, reinterpret_cast<const char*>(&rec), kRecord);
  }
};

TEST_F(DamagedProject, TheStoreMustHoldWholeRecordsAndEveryRecordNamed) {
  ASSERT_TRUE(ProjectFilesSound(base));
  const std::string sound = Store();
  const struct {
    const char* what;
    std::function<std::string(std::string)> damage;
  } cases[] = {
      {"a byte more", [](std::string s) { return s + "x"; }},
      {"a byte less", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"cut inside the first record", [](std::string s) { return s.substr(0, 1000); }},
      {"cut before the global page's record", [](std::string s) { return s.substr(0, 5 * kRecord); }},
      {"cut before the last topic's records", [](std::string s) { return s.substr(0, 2 * kRecord); }},
      {"zero bytes", [](std::string) { return std::string(); }},
      {"a chain that leaves the file",
       [this](std::string s) {
         SetNextChunk(s, 3, "99");
         return s;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(base + ".HDT", c.damage(sound));
    EXPECT_FALSE(ProjectFilesSound(base));
  }
  // A chain that loops stays inside the file: reading cuts it and says so.
  std::string looping = sound;
  SetNextChunk(looping, 3, "2");
  WriteBytes(base + ".HDT", looping);
  EXPECT_TRUE(ProjectFilesSound(base));

  // Without a project file nothing names a record: whole records suffice.
  ASSERT_TRUE(DeleteFile(base + ".TBX"));
  WriteBytes(base + ".HDT", sound.substr(0, 2 * kRecord));
  EXPECT_TRUE(ProjectFilesSound(base));
  WriteBytes(base + ".HDT", sound.substr(0, 2 * kRecord + 1));
  EXPECT_FALSE(ProjectFilesSound(base));
  ASSERT_TRUE(DeleteFile(base + ".HDT"));
  EXPECT_TRUE(ProjectFilesSound(base)) << "a new project";
  WriteBytes(base + ".TBX", "Varnel pro\r\n");
  EXPECT_FALSE(ProjectFilesSound(base)) << "a project file without its store";
}

// Opening refuses what the check refuses, before anything is written: the
// files stay byte for byte, the ".INI" included, and closing writes nothing.
TEST_F(DamagedProject, OpeningADamagedProjectWritesNothing) {
  const std::string store = Store();
  const std::string project = ReadBytes(base + ".TBX");
  const struct {
    const char* what;
    std::string store, project;
  } cases[] = {
      {"store cut inside a record", store.substr(0, 3 * kRecord + 100), project},
      {"store cut before the last topic's records", store.substr(0, 2 * kRecord), project},
      {"project file cut inside its outline", store, project.substr(0, project.find("\tDeux") + 3)},
      {"project file cut before its last section", store, project.substr(0, project.size() - 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(base + ".HDT", c.store);
    WriteBytes(base + ".TBX", c.project);
    const auto before = FolderBytes(dir.Path());
    EXPECT_FALSE(OpenTopicStore(base));
    EXPECT_FALSE(IsProjectOpen());
    CloseProjectStore();
    EXPECT_EQ(ChangedFiles(before, FolderBytes(dir.Path())), std::vector<std::string>());
  }
  WriteBytes(base + ".HDT", store);
  WriteBytes(base + ".TBX", project);
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(ReadTopicText("Long"), longText);
}

// The recovery copies follow sound files only, and each is replaced whole:
// the old copy's bytes are never cut or overwritten in place.
TEST_F(DamagedProject, RecoveryCopiesAreMadeOfSoundFilesOnly) {
  WriteBytes(base + ".KEY", "[mots]\r\n");
  MakeRecoveryCopies(base);
  const std::string store = Store();
  EXPECT_TRUE(ReadBytes(base + ".HD~") == store);
  EXPECT_EQ(ReadBytes(base + ".TB~"), ReadBytes(base + ".TBX"));
  EXPECT_EQ(ReadBytes(base + ".IN~"), ReadBytes(base + ".INI"));
  EXPECT_EQ(ReadBytes(base + ".KE~"), "[mots]\r\n");

  // A second name for the old copy keeps the old bytes: the copy was replaced, not rewritten.
  ASSERT_EQ(::link((base + ".HD~").c_str(), (dir / "ancienne").c_str()), 0);
  ASSERT_TRUE(OpenTopicStore(base));
  ASSERT_TRUE(WriteTopicText("Un", "nouveau texte"));
  CloseProjectStore();
  MakeRecoveryCopies(base);
  EXPECT_TRUE(ReadBytes(base + ".HD~") == Store());
  EXPECT_TRUE(ReadBytes(dir / "ancienne") == store);

  // Damaged files leave all four copies as they are.
  const std::string copies = ReadBytes(base + ".HD~") + ReadBytes(base + ".TB~") + ReadBytes(base + ".IN~");
  WriteBytes(base + ".KEY", "[autres]\r\n");
  for (const std::string& file : {std::string(".HDT"), std::string(".TBX")}) {
    SCOPED_TRACE(file);
    const std::string sound = ReadBytes(base + file);
    WriteBytes(base + file, sound.substr(0, sound.size() / 2));
    MakeRecoveryCopies(base);
    EXPECT_TRUE(ReadBytes(base + ".HD~") + ReadBytes(base + ".TB~") + ReadBytes(base + ".IN~") == copies);
    EXPECT_EQ(ReadBytes(base + ".KE~"), "[mots]\r\n");
    WriteBytes(base + file, sound);
  }
}
}  // namespace
