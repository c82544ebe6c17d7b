// Numbered backups in their three forms, and the recovery copies put back
// after a failed opening: the project gets the backup's files only when they
// decode whole and pass the opening checks; otherwise nothing changes.
#include <zlib.h>

#include "../containers/lh5_encoder.h"
#include "project/containers/restore_points.h"
#include "project/store/recovery_copies.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

std::string Zlib(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 9);
  out.resize(size);
  return out;
}

std::map<std::string, std::string> Without(std::map<std::string, std::string> files, const std::string& part) {
  for (auto it = files.begin(); it != files.end();) it = it->first.find(part) != std::string::npos ? files.erase(it) : std::next(it);
  return files;
}

class NumberedBackups : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The state the backup keeps, then the project as it is now.
    old_ = MakeProject("Guide", {{"Accueil", "Ancien texte"}, {"Annexe", "Ancienne annexe"}});
    oldStore = ReadBytes(AnsiPath(FsPath(ChangeFileExt(old_, ".HDT"))));
    oldProject = ReadBytes(old_);
    DeleteFile(ChangeFileExt(old_, ".HDT"));
    DeleteFile(old_);
    file = MakeProject("Guide", {{"Accueil", "Texte du jour"}});
    base = ChangeFileExt(file, "");
    WriteBytes(base + ".INI", "[Creation]\r\nDate=jour\r\n");
    WriteBytes(base + ".KEY", "[Accueil]\r\nKEY0=jour\r\n");
    WriteBytes(base + ".BRO", "[DEF]\r\nx=jour\r\n");
    backups = projects / "sauvegardes/";
    ForceFolder(backups);
  }
  std::string Current(const char* ext) { return ReadBytes(AnsiPath(FsPath(base + ext))); }

  std::string old_, oldStore, oldProject, file, base, backups;
};

}  // namespace

// Each form of the store and of the project file comes back byte for byte;
// the plain form wins over the compressed ones; the backup folder is found
// with or without its final separator; files the backup lacks stay.
TEST_F(NumberedBackups, EveryFormRestoresTheBackupsBytes) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string folder;
  } cases[] = {
      {"plain copies", {{"Guide.D01", oldStore}, {"Guide.C01", oldProject}}, backups},
      {"LH5, folder without its separator", {{"Guide.z01", Lh5EncodeFile(oldStore)}, {"Guide.w01", Lh5EncodeFile(oldProject)}},
       backups.substr(0, backups.size() - 1)},
      {"zlib", {{"Guide.x01", Zlib(oldStore)}, {"Guide.y01", Zlib(oldProject)}}, backups},
      {"plain and LH5: the plain copy", {{"Guide.D01", oldStore}, {"Guide.z01", "damaged"}, {"Guide.C01", oldProject}},
       backups},
  };
  const std::string ini = Current(".INI"), key = Current(".KEY"), bro = Current(".BRO");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    for (const char* ext : {".HDT", ".TBX", ".INI", ".KEY", ".BRO"}) CopyFileForced(base + ext, scratch / ext);
    for (const auto& [name, bytes] : c.files) WriteBytes(backups + name, bytes);
    ASSERT_TRUE(OpenTopicStore(base));
    RestoreNumberedBackup("Guide", c.folder, 1);
    EXPECT_TRUE(IsProjectOpen()) << "the project is open again";
    EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 3);
    CloseProjectStore();
    EXPECT_TRUE(Current(".HDT") == oldStore);
    EXPECT_TRUE(Current(".TBX") == oldProject);
    EXPECT_EQ(Current(".INI").substr(0, 10), ini.substr(0, 10));
    EXPECT_EQ(Current(".KEY"), key);
    EXPECT_EQ(Current(".BRO"), bro);
    for (const auto& [name, bytes] : c.files) DeleteFile(backups + name);
    for (const char* ext : {".HDT", ".TBX", ".INI", ".KEY", ".BRO"}) WriteFileAtomic(AnsiPath(FsPath(base + ext)), ReadBytes(scratch / ext));
  }
  // The profile files of the backup replace the project's.
  WriteBytes(backups + "Guide.D02", oldStore);
  WriteBytes(backups + "Guide.K02", "[Accueil]\r\nKEY0=sauvegarde\r\n");
  ASSERT_TRUE(OpenTopicStore(base));
  RestoreNumberedBackup("Guide", backups, 2);
  CloseProjectStore();
  EXPECT_EQ(Current(".KEY"), "[Accueil]\r\nKEY0=sauvegarde\r\n");
  EXPECT_TRUE(Current(".HDT") == oldStore);
}

// The decoding shows its progress in the store view's panel.
TEST_F(NumberedBackups, DecodingShowsItsProgress) {
  WriteBytes(backups + "Guide.z03", Lh5EncodeFile(oldStore));
  ASSERT_TRUE(OpenTopicStore(base));
  RestoreNumberedBackup("Guide", backups, 3);
  TTopicStoreView& view = StoreView();
  EXPECT_EQ(view.ProgressTotal, static_cast<std::int64_t>(oldStore.size()));
  EXPECT_EQ(view.ProgressPosition, static_cast<std::int64_t>(oldStore.size()));
  EXPECT_FALSE(view.ProgressShown);
  EXPECT_FALSE(view.WaitCursor);
  EXPECT_EQ(view.ProgressCaption, "D\xE9" "compression backup - veuillez patienter...");
  CloseProjectStore();
}

// A backup that does not decode, holds a damaged store or holds nothing is
// refused with a French message, and the project is open again, unchanged.
TEST_F(NumberedBackups, DamagedBackupsChangeNothing) {
  std::string badTable = Lh5EncodeFile(oldStore);
  badTable[4] = '\x00';
  badTable[5] = '\x01';
  badTable[6] = '\xFF';  // a code-length count over its alphabet
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"LH5 with a bad table", {{"Guide.z04", badTable}}},
      {"zlib that does not inflate", {{"Guide.x04", "\x78\xDA not zlib"}}},
      {"a store cut short", {{"Guide.D04", oldStore.substr(0, oldStore.size() - 10)}}},
      {"a project file naming records the store lacks", {{"Guide.C04", oldProject}, {"Guide.D04", oldStore.substr(0, 8853)}}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : c.files) WriteBytes(backups + name, bytes);
    ASSERT_TRUE(OpenTopicStore(base));
    CloseProjectStore();
    // The store writes its opening time into the ".INI" at every opening.
    const auto before = Without(Without(FolderBytes(ExtractFilePath(file)), "RESTAURATION.VRN"), ".INI");
    ASSERT_TRUE(OpenTopicStore(base));
    try {
      RestoreNumberedBackup("Guide", backups, 4);
      ADD_FAILURE() << "restored";
    } catch (const ERestorePointError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_TRUE(IsProjectOpen());
    CloseProjectStore();
    EXPECT_EQ(ChangedFiles(before, Without(Without(FolderBytes(ExtractFilePath(file)), "RESTAURATION.VRN"), ".INI")),
              std::vector<std::string>());
    for (const auto& [name, bytes] : c.files) DeleteFile(backups + name);
  }
}

// Putting the recovery copies back: a file without a copy stays, damaged
// copies change nothing.
TEST_F(NumberedBackups, QuarantineKeepsFilesWithoutCopies) {
  WriteBytes(base + ".HD~", oldStore);
  WriteBytes(base + ".TB~", oldProject);
  const std::string key = Current(".KEY");
  QuarantineProjectFiles(base);
  EXPECT_TRUE(Current(".HDT") == oldStore);
  EXPECT_TRUE(Current(".TBX") == oldProject);
  EXPECT_EQ(Current(".KEY"), key) << "no .KE~: the keyword file stays";
  EXPECT_EQ(ReadBytes(ExtractFilePath(file) + "ERROR/Guide.KEY"), key);

  WriteBytes(base + ".HD~", oldStore.substr(0, 100));
  const auto before = FolderBytes(ExtractFilePath(file));
  EXPECT_THROW(QuarantineProjectFiles(base), ERestorePointError);
  EXPECT_EQ(ChangedFiles(before, FolderBytes(ExtractFilePath(file))), std::vector<std::string>());
}
