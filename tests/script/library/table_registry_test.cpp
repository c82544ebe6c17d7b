/*
 * Exercises TGBase, the registry that maps table names to CSV files. A name is looked up
 * case-insensitively, first in the project's "DATABASE.VRN" and then in the work folder's, and a
 * table found in neither is created empty. On CloseTables, only tables that are new or marked
 * modified are written, under whatever publication root is set at that moment. Names that climb
 * out of the database folders are kept in memory only, while full paths are read and written in
 * place. The tests also cover query results from FindRows and the static XHTML and markup
 * renderers.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "script/data/table_test_support.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/publication_root.h"
#include "script/library/table_registry.h"
#include "services/files/paths.h"

namespace {

// A project folder and a work folder, each with its "DATABASE.VRN", connected
// to the registry for the test; the publication root is the project folder.
class TableRegistryTest : public ::testing::Test {
 protected:
  // Holds a reference to the fixture, so the two folder paths are read when the registry asks for
  // them, after SetUp has set them.
  class TTestFolders : public TTableRegistryFolders {
   public:
    explicit TTestFolders(TableRegistryTest& test) : test_(test) {}
    std::string ProjectFolder() override { return test_.project; }
    std::string WorkFolder() override { return test_.work; }

   private:
    TableRegistryTest& test_;
  };

  void SetUp() override {
    project = dir / "projet/";
    work = dir / "travail/";
    // Writing a placeholder into each "DATABASE.VRN" makes both folders exist before any table is
    // opened.
    WriteBytes(project + "DATABASE.VRN/.keep", "");
    WriteBytes(work + "DATABASE.VRN/.keep", "");
    SetTableRegistryFolders(&folders_);
    SetPublicationRoot(project);
  }
  void TearDown() override {
    // The free comes before the folders are disconnected, because freeing saves open tables, which
    // needs the folders and root still set.
    FreeTableRegistry();
    SetTableRegistryFolders(nullptr);
    SetPublicationRoot("");
  }

  TempDir dir;
  std::string project, work;

 private:
  TTestFolders folders_{*this};
};


}  // namespace

TEST_F(TableRegistryTest, OpensFromTheProjectThenTheWorkFolder) {
  WriteBytes(project + "DATABASE.VRN/Villes.csv", "nom\r\nprojet\r\n");
  WriteBytes(work + "DATABASE.VRN/villes.csv", "nom\r\ntravail\r\n");
  WriteBytes(work + "DATABASE.VRN/pays.csv", "nom\r\nFrance\r\n");
  TGBase base;
  EXPECT_TRUE(base.OpenTable("VILLES.CSV"));
  TMlb2* villes = base.GetTable("villes.csv");
  ASSERT_NE(villes, nullptr);
  // The project folder is searched before the work folder, so "projet" wins over "travail" even
  // though the two file names differ in case.
  EXPECT_EQ(villes->GetValue("nom"), "projet");
  EXPECT_EQ(base.GetTable("Villes.Csv"), villes);  // names differing in case: one table
  EXPECT_EQ(base.GetTable("pays.csv")->GetValue("nom"), "France");
  // The two counted tables are villes and pays; the three spellings of villes count as one.
  EXPECT_EQ(base.OpenCount(), 2);
  // Opening a table that exists on disk does not mark it modified.
  EXPECT_FALSE(base.IsModified("villes.csv"));
}

TEST_F(TableRegistryTest, ATableFoundNowhereIsCreatedAndSavedEmpty) {
  {
    TGBase base;
    TMlb2* t = base.GetTable("Nouvelle.csv");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FieldCount(), 0);
    // A table created from nothing starts marked modified, which is why CloseTables writes it even
    // though it is empty.
    EXPECT_TRUE(base.IsModified("NOUVELLE.CSV"));
    base.CloseTables();
    EXPECT_EQ(base.OpenCount(), 0);
  }
  ASSERT_TRUE(FileExists(project + "DATABASE.VRN/nouvelle.csv"));
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/nouvelle.csv"), "");
  // The save goes under the publication root, which is the project, never the work folder.
  EXPECT_FALSE(FileExists(work + "DATABASE.VRN/nouvelle.csv"));
}

TEST_F(TableRegistryTest, OnlyChangedTablesAreSavedUnderThePublicationRoot) {
  WriteBytes(project + "DATABASE.VRN/a.csv", "v\r\n1\r\n");
  WriteBytes(project + "DATABASE.VRN/b.csv", "v\r\n1\r\n");
  const std::string language = project + "en/";
  WriteBytes(language + "DATABASE.VRN/.keep", "");
  TGBase base;
  // SetValue alone does not mark a table; only MarkModified does, and it accepts the name in any
  // case.
  base.GetTable("a.csv")->SetValue("v", "2");
  base.MarkModified("A.CSV");
  base.GetTable("b.csv")->SetValue("v", "changed but not marked");
  // The root is changed after the edits but before the close: the save follows the root in force
  // at CloseTables, so a.csv lands in "en/".
  SetPublicationRoot(language);
  base.CloseTables();
  EXPECT_EQ(ReadBytes(language + "DATABASE.VRN/a.csv"), "v\r\n2\r\n");
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/a.csv"), "v\r\n1\r\n");
  EXPECT_FALSE(FileExists(language + "DATABASE.VRN/b.csv"));
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/b.csv"), "v\r\n1\r\n");

  // The next run starts afresh: reopened and left alone, a table is not saved again.
  SetPublicationRoot(project);
  // After CloseTables the table is read afresh from the project's unchanged file, and its modified
  // flag starts clear.
  base.GetTable("a.csv");
  EXPECT_FALSE(base.IsModified("a.csv"));
  base.CloseTables();
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/a.csv"), "v\r\n1\r\n");
}

TEST_F(TableRegistryTest, NothingIsSavedWithoutAPublicationRoot) {
  SetPublicationRoot("");
  TGBase base;
  base.GetTable("x.csv");
  base.CloseTables();
  // With an empty root, even a newly created table, which is marked modified, is not written
  // anywhere.
  EXPECT_FALSE(FileExists(project + "DATABASE.VRN/x.csv"));
}

TEST_F(TableRegistryTest, NamesStayInsideTheAllowedFolders) {
  // Files outside the "DATABASE.VRN" folders that a climbing name would reach.
  WriteBytes(project + "secret.csv", "v\r\nprojet\r\n");
  WriteBytes(dir / "secret.csv", "v\r\ndehors\r\n");
  for (const std::string name :
       {"../secret.csv", "..\\secret.csv", "sub/../../secret.csv", "../../secret.csv", "sous/", ""}) {
    SCOPED_TRACE(name);
    TGBase base;
    TMlb2* t = base.GetTable(name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FieldCount(), 0);  // never read from outside
    Fill(*t, {"v"}, {{"written"}});
    base.MarkModified(name);
    base.CloseTables();
    EXPECT_EQ(ReadBytes(project + "secret.csv"), "v\r\nprojet\r\n");
    EXPECT_EQ(ReadBytes(dir / "secret.csv"), "v\r\ndehors\r\n");
  }
  // A sub-folder inside "DATABASE.VRN" is allowed both ways.
  WriteBytes(work + "DATABASE.VRN/Sous/liste.csv", "v\r\n1\r\n");
  TGBase base;
  // The lookup accepts either separator and any case: the project has no "Sous" folder, so the
  // file is read from the work folder.
  TMlb2* t = base.GetTable("sous\\liste.csv");
  EXPECT_EQ(t->GetValue("v"), "1");
  t->SetValue("v", "2");
  base.MarkModified("SOUS/LISTE.CSV");
  base.CloseTables();
  // The save goes under the publication root, so a table read from the work folder is written to
  // the project, with the sub-folder name in lower case.
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/sous/liste.csv"), "v\r\n2\r\n");
}

TEST_F(TableRegistryTest, AFullPathIsReadAndWrittenInPlace) {
  const std::string file = dir / "Ailleurs/Liste.csv";
  WriteBytes(file, "v\r\n1\r\n2\r\n");
  {
    // Opened and left alone, the file keeps its content.
    TGBase base;
    // A full path bypasses the database folders and is read directly from the named file.
    EXPECT_EQ(base.GetTable(file)->RowCount(), 2);
    base.CloseTables();
    EXPECT_EQ(ReadBytes(file), "v\r\n1\r\n2\r\n");
  }
  {
    TGBase base;
    TMlb2* t = base.GetTable(file);
    t->AppendRow();
    t->SetValue("v", "3");
    base.MarkModified(file);
    base.CloseTables();
    EXPECT_EQ(ReadBytes(file), "v\r\n1\r\n2\r\n3\r\n");
  }
  {
    // A full path that names no file stays in memory.
    TGBase base;
    const std::string absent = dir / "Ailleurs/absente.csv";
    // The table gets a field and is marked modified, yet no file is created for a full path that
    // did not exist.
    base.GetTable(absent)->AddField("x");
    base.MarkModified(absent);
    base.CloseTables();
    EXPECT_FALSE(FileExists(absent));
  }
}

TEST_F(TableRegistryTest, FindRowsStoresACopyOnItsFirstRow) {
  WriteBytes(project + "DATABASE.VRN/gens.csv", "nom;ville\r\nAnne;Lyon\r\nBob;Paris\r\nEve;Lyon\r\n");
  TGBase base;
  EXPECT_EQ(base.GetFindTable("gens.csv"), nullptr);
  // FindRows matches the table name without regard to case, and the query keeps rows 1 and 3, the
  // two "Lyon" rows.
  EXPECT_TRUE(base.FindRows("Gens.csv", "ville='Lyon'"));
  TMlb2* found = base.GetFindTable("GENS.CSV");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->RowCount(), 2);
  EXPECT_EQ(found->CurrentRowNumber(), 1);
  EXPECT_EQ(found->GetValue("nom"), "Anne");
  found->SetValue("nom", "copy");
  // Editing the result leaves the source table unchanged, because the result is a separate copy.
  EXPECT_EQ(base.GetTable("gens.csv")->GetCell(1, 1), "Anne");

  // A later query replaces the result, even a failing one.
  EXPECT_TRUE(base.FindRows("Gens.csv", "ville='Paris'"));
  EXPECT_EQ(base.GetFindTable("gens.csv")->GetValue("nom"), "Bob");
  // A rejected condition returns false but still replaces the result: an empty table that keeps
  // the source's two fields.
  EXPECT_FALSE(base.FindRows("Gens.csv", std::string(1000, '(')));
  ASSERT_NE(base.GetFindTable("gens.csv"), nullptr);
  EXPECT_EQ(base.GetFindTable("gens.csv")->RowCount(), 0);
  EXPECT_EQ(base.GetFindTable("gens.csv")->FieldCount(), 2);

  base.CloseTables();
  // CloseTables discards query results together with the tables.
  EXPECT_EQ(base.GetFindTable("gens.csv"), nullptr);
}

TEST_F(TableRegistryTest, TheCompileStateResetClosesTheProgramsTables) {
  // This uses the process-wide registry instead of a local TGBase. No MarkModified is needed
  // because a new table starts marked modified.
  TableRegistry().GetTable("suivi.csv")->AddField("etape");
  TableRegistry().GetTable("suivi.csv")->AppendRow();
  TableRegistry().GetTable("suivi.csv")->SetValue("etape", "1");
  ResetCompileState();
  EXPECT_EQ(TableRegistry().OpenCount(), 0);
  EXPECT_EQ(ReadBytes(project + "DATABASE.VRN/suivi.csv"), "etape\r\n1\r\n");

  // Freeing the registry at shut-down saves what is still open.
  TableRegistry().GetTable("fin.csv");
  // fin.csv is new and never marked by hand, so its file appearing shows that freeing closes and
  // saves it.
  FreeTableRegistry();
  EXPECT_TRUE(FileExists(project + "DATABASE.VRN/fin.csv"));
}

TEST_F(TableRegistryTest, MissingDatabaseFolderIsCreatedForTheSave) {
  const std::string language = project + "de/";
  // Under "de/" no "DATABASE.VRN" exists yet, so CloseTables has to create the folder before
  // writing.
  SetPublicationRoot(language);
  TGBase base;
  base.GetTable("neu.csv")->AddField("x");
  base.CloseTables();
  // A table with a field and no rows is saved as its header line alone.
  EXPECT_EQ(ReadBytes(language + "DATABASE.VRN/neu.csv"), "x\r\n");
}

// ---------------------------------------------------------------- rendering

TEST(TableRendering, Xhtml) {
  TMlb2 t;
  Fill(t, {"nom", "ville"}, {{"Anne", "Lyon"}, {"Bob", "<b>Paris</b>"}, {"Eve", ""}});
  t.First();
  // The previous content of out is replaced rather than appended to.
  std::string out = "old";
  // Arguments after out: the class for even rows, the table class, the footer ("*" repeats the
  // header), the caption and the summary.
  TGBase::TableToXhtml(&t, "gens", out, "pair", "liste", "*", "Les gens", "Qui habite o\xF9");
  EXPECT_EQ(out,
            "<table id=\"gens\" summary=\"Qui habite o\xF9\" class=\"liste\">\r\n"
            "<caption>Les gens</caption>\r\n"
            "<thead id=\"theadgens\"><tr>\r\n"
            "<th>nom</th><th>ville</th></tr></thead>\r\n"
            "<tfoot id=\"tfootgens\"><tr><th>nom</th><th>ville</th></tr></tfoot>\r\n"
            "<tbody id=\"tbodygens\">\r\n"
            "<tr><td>Anne</td><td>Lyon</td></tr>\r\n"
            "<tr class=\"pair\"><td>Bob</td><td>&lt;b&gt;Paris&lt;/b&gt;</td></tr>\r\n"
            "<tr><td>Eve</td><td></td></tr>\r\n"
            "</tbody></table>");
  // Rendering leaves the table's current row on its last row, 3 here.
  EXPECT_EQ(t.CurrentRowNumber(), 3);

  // Empty texts drop their attributes and elements. Any footer other than "*" becomes a single
  // cell spanning the field count, 2 here.
  TGBase::TableToXhtml(&t, "", out, "", "", "Total : 3", "", "");
  EXPECT_EQ(out,
            "<table>\r\n"
            "<thead><tr>\r\n"
            "<th>nom</th><th>ville</th></tr></thead>\r\n"
            "<tfoot><tr><th colspan=\"2\">Total : 3</th></tr></tfoot>\r\n"
            "<tbody>\r\n"
            "<tr><td>Anne</td><td>Lyon</td></tr>\r\n"
            "<tr><td>Bob</td><td>&lt;b&gt;Paris&lt;/b&gt;</td></tr>\r\n"
            "<tr><td>Eve</td><td></td></tr>\r\n"
            "</tbody></table>");

  out = "untouched";
  // A null table renders nothing and leaves out as it was.
  TGBase::TableToXhtml(nullptr, "x", out, "", "", "", "", "");
  EXPECT_EQ(out, "untouched");

  TMlb2 none;
  // A table without fields still renders every part: an empty header row and a footer with colspan
  // 0.
  TGBase::TableToXhtml(&none, "", out, "", "", "x", "", "");
  EXPECT_EQ(out,
            "<table>\r\n<thead><tr>\r\n</tr></thead>\r\n<tfoot><tr><th colspan=\"0\">x</th></tr></tfoot>\r\n"
            "<tbody>\r\n</tbody></table>");
}

TEST(TableRendering, Markup) {
  TMlb2 t;
  Fill(t, {"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}});
  t.First();
  std::string out;
  // Width 600 over 3 fields gives a share of 200, and the column list holds the running totals
  // 200,400,600.
  TGBase::TableToMarkup(&t, "600", out);
  EXPECT_EQ(out,
            "<<TABLE:200,400,600!,Left,,@Top,>>\r\n"
            "<<TR. :>>\r\n"
            "<<TD :>>a<</TD>><<TD :>>b<</TD>><<TD :>>c<</TD>><</TR>>\r\n"
            "<<TR. :>><<TD :>>1<</TD>><<TD :>>2<</TD>><<TD :>>3<</TD>><</TR>>\r\n"
            "<<TR. :>><<TD :>>4<</TD>><<TD :>>5<</TD>><<TD :>>6<</TD>><</TR>>\r\n"
            "<</TABLE>>");
  // Here too the render ends with the current row on the last row, 2.
  EXPECT_EQ(t.CurrentRowNumber(), 2);

  struct Case {
    const char* width;
    const char* columns;
  };
  // An empty width acts as 300. "100" gives a share of 33 (100/3, truncated), so 33,66,99. Text
  // that is not a number counts as 0. A negative width gives negative totals.
  for (const Case& c : {Case{"", "100,200,300"}, Case{"100", "33,66,99"}, Case{"abc", "0,0,0"}, Case{"-90", "-30,-60,-90"}}) {
    SCOPED_TRACE(c.width);
    TGBase::TableToMarkup(&t, c.width, out);
    EXPECT_EQ(out.substr(0, out.find('!')), std::string("<<TABLE:") + c.columns);
  }

  // A table without fields gets an empty column list, with or without a width.
  TMlb2 none;
  for (const char* width : {"600", ""}) {
    TGBase::TableToMarkup(&none, width, out);
    EXPECT_EQ(out, "<<TABLE:!,Left,,@Top,>>\r\n<<TR. :>>\r\n<</TR>>\r\n<</TABLE>>");
  }
  out = "untouched";
  // With a null table, out stays as it was.
  TGBase::TableToMarkup(nullptr, "600", out);
  EXPECT_EQ(out, "untouched");
}
