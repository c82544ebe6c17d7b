// Scripts reaching tables through the table functions: scripts compiled and
// run by the engine, tables read from a project's "DATABASE.VRN" and saved
// when the run's compile state is reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_support.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_side_effects.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_objects.h"
#include "library_test_support.h"
#include "script/engine/script_test_support.h"
#include "script/library/table_functions.h"
#include "script/library/table_registry.h"
#include "services/ini/string_lists.h"

namespace {

// Each test gets a fresh temporary project holding two tables in its "DATABASE.VRN" folder. The
// registry finds tables only in that folder, and the publication root is the project itself, so
// whatever a reset or a free saves lands where the tests read it back.
class TableFunctionsTest : public ::testing::Test {
 protected:
  // gtest runs this once before the suite's first test, so the natives are registered once for all
  // tests rather than before each one.
  static void SetUpTestSuite() {
    RegisterTestNatives();
    RegisterTableFunctions();
    RegisterListTestNatives();
  }
  void SetUp() override {
    project = dir / "projet/";
    // Semicolon-separated with CRLF line ends, the first line being the header; several cases rely
    // on "Lyon" appearing twice and on the ages 25, 41 and 52.
    WriteBytes(project + "DATABASE.VRN/gens.csv", "nom;ville;age\r\nAnne;Lyon;25\r\nBob;Paris;41\r\nEve;Lyon;52\r\n");
    // Its first line serves as the header, so the header cells themselves are escaped by the XHTML
    // case as well as the data row.
    WriteBytes(project + "DATABASE.VRN/signes.csv", "A&B;<c>\r\n\"q\";1 < 2 && 3 > 2\r\n");
    SetTableRegistryFolders(&folders_);
    SetPublicationRoot(project);
  }
  void TearDown() override {
    // The registry is freed while the folders and root are still set, because freeing saves tables
    // still open and that save needs the publication root.
    FreeTableRegistry();
    SetTableRegistryFolders(nullptr);
    SetPublicationRoot("");
    // Restores the global flag that WithoutSideEffectsOnlyClearingActs turns off, so tests that
    // run later see side effects again.
    ScriptSideEffects = true;
  }
  // Declares an integer s for the bodies that keep a list handle in it; a script error fails the
  // test, but the output gathered so far is still returned.
  std::string Run(const std::string& body) {
    ScriptRunResult r = RunSource("var s: integer; begin " + body + " end.");
    EXPECT_EQ(r.error, "");
    return r.output;
  }
  // Reads a table back from the project's database folder, where a reset saves changed tables
  // because the publication root is the project.
  std::string Saved(const std::string& name) { return ReadBytes(project + "DATABASE.VRN/" + name); }

  TempDir dir;
  std::string project;

 private:
  // The tables are found in the project's folder only.
  class TProjectFolder : public TTableRegistryFolders {
   public:
    // Keeps a reference rather than a copy of the folder, because folders_ is built before SetUp
    // fills project; the path is read only when the registry asks for it.
    explicit TProjectFolder(TableFunctionsTest& test) : test_(test) {}
    std::string ProjectFolder() override { return test_.project; }
    // An empty work folder leaves the project folder as the only place a table is looked up.
    std::string WorkFolder() override { return std::string(); }

   private:
    TableFunctionsTest& test_;
  };
  TProjectFolder folders_{*this};
};

}  // namespace

TEST_F(TableFunctionsTest, ReadingMovingAndQuerying) {
  struct Case {
    const char* body;
    const char* output;
  };
  // Worked example for the markup cases: dbTable with width 300 over three fields gives the column
  // list 100,200,300. "30" is 3 rows for gens.csv followed by 0 for vide.csv, a table that exists
  // nowhere and so is created empty.
  const Case cases[] = {
      // A loaded table starts on its last row; a new one on none.
      {"Write(DBGetData('gens.csv', 'nom'))", "Eve"},
      {"Write(DBGetData('absente.csv', 'nom') + '.')", "."},
      {"DBGo('GENS.CSV', 1); Write(DBGetData('gens.csv', 'NOM'))", "Anne"},
      {"DBGo('gens.csv', 1); DBGo('gens.csv', 9); Write(DBGetData('gens.csv', 'nom'))", "Anne"},
      {"Write(TestStr(dbRowCount('gens.csv')) + TestStr(dbRowCount('vide.csv')))", "30"},
      {"Write(DBFindField('nom', '=', \"O'Brien\") + DBFindField('age', '>', 5))", "(nom='O%39%Brien')(age>5)"},
      {"Write(DBFindField('name', '=', \"O'Brien\") + DBFindField('name', '=', 5))", "(name='O%39%Brien')(name=5)"},
      {"if dbFind('gens.csv', DBFindField('ville', '=', 'Lyon')) then Write(TestStr(dbFindRowCount('gens.csv')));"
       "Write(DBFindGetData('gens.csv', 'nom')); DBFindGo('gens.csv', 2); Write(DBFindGetData('gens.csv', 'nom'))",
       "2AnneEve"},
      // Two queries: only the second result stays.
      {"dbFind('gens.csv', 'age>30'); dbFind('gens.csv', 'age<30'); Write(TestStr(dbFindRowCount('gens.csv')))", "1"},
      {"Write(TestStr(dbFindRowCount('gens.csv')) + TestStr(DBFindGo('gens.csv', 1)) + DBFindGetData('gens.csv', 'nom') + '.')",
       "0False."},
      {"Write(TestStr(dbFind('gens.csv', 'select')))", "True"},
      {"DBGo('gens.csv', 1); Write(TestStr(DBSortNumeric('gens.csv', 'age', False)) + DBGetData('gens.csv', 'nom'))",
       "TrueEve"},
      {"DBSortString('gens.csv', 'nom', False); DBGo('gens.csv', 1); Write(DBGetData('gens.csv', 'nom'))", "Eve"},
      {"dbFind('gens.csv', \"ville='Lyon'\"); DBFindSortString('gens.csv', 'nom', False);"
       "Write(DBFindGetData('gens.csv', 'nom'))",
       "Eve"},
      {"Write(TestStr(DBFindSortNumeric('aucune.csv', 'age', True)))", "False"},
      {"DBAddRow('une.csv'); Write(TestStr(DBSortString('une.csv', 'absent', True)))", "False"},
      {"Write(dbTable('gens.csv', 300))",
       "<<TABLE:100,200,300!,Left,,@Top,>>\r\n<<TR. :>>\r\n<<TD :>>nom<</TD>><<TD :>>ville<</TD>><<TD :>>age<</TD>><</TR>>\r\n"
       "<<TR. :>><<TD :>>Anne<</TD>><<TD :>>Lyon<</TD>><<TD :>>25<</TD>><</TR>>\r\n"
       "<<TR. :>><<TD :>>Bob<</TD>><<TD :>>Paris<</TD>><<TD :>>41<</TD>><</TR>>\r\n"
       "<<TR. :>><<TD :>>Eve<</TD>><<TD :>>Lyon<</TD>><<TD :>>52<</TD>><</TR>>\r\n<</TABLE>>"},
      {"Write(dbXhtmlTable('gens.csv', 'g', 'Qui', 'Gens', '', 'liste', 'pair'))",
       "<table id=\"g\" summary=\"Qui\" class=\"liste\">\r\n<caption>Gens</caption>\r\n"
       "<thead id=\"theadg\"><tr>\r\n<th>nom</th><th>ville</th><th>age</th></tr></thead>\r\n"
       "<tbody id=\"tbodyg\">\r\n<tr><td>Anne</td><td>Lyon</td><td>25</td></tr>\r\n"
       "<tr class=\"pair\"><td>Bob</td><td>Paris</td><td>41</td></tr>\r\n"
       "<tr><td>Eve</td><td>Lyon</td><td>52</td></tr>\r\n</tbody></table>"},
      {"Write(dbFindTable('gens.csv', 'age>50', ''))",
       "<<TABLE:100,200,300!,Left,,@Top,>>\r\n<<TR. :>>\r\n<<TD :>>nom<</TD>><<TD :>>ville<</TD>><<TD :>>age<</TD>><</TR>>\r\n"
       "<<TR. :>><<TD :>>Eve<</TD>><<TD :>>Lyon<</TD>><<TD :>>52<</TD>><</TR>>\r\n<</TABLE>>"},
      {"Write(dbFindXhtmlTable('gens.csv', \"nom='Bob'\", '', '', '', '*', '', ''))",
       "<table>\r\n<thead><tr>\r\n<th>nom</th><th>ville</th><th>age</th></tr></thead>\r\n"
       "<tfoot><tr><th>nom</th><th>ville</th><th>age</th></tr></tfoot>\r\n<tbody>\r\n"
       "<tr><td>Bob</td><td>Paris</td><td>41</td></tr>\r\n</tbody></table>"},
      // A rendering query of its own leaves the stored result alone; a
      // query that fails renders nothing.
      {"dbFind('gens.csv', 'age>30'); Write(TestStr(dbFindTable('gens.csv', 'age>50', '') = ''));"
       "Write(TestStr(dbFindRowCount('gens.csv')))",
       "False2"},
      {"s := TestNewList; DBGetFields('gens.csv', s); DBGetFields('gens.csv', 5); Write(TestListText(s))",
       "nom|ville|age|"},
      // Data and the texts given are escaped in XHTML.
      {"Write(dbXhtmlTable('signes.csv', 'a\"b', '', '<b>', 'x&y', '', ''))",
       "<table id=\"a&quot;b\">\r\n<caption>&lt;b&gt;</caption>\r\n"
       "<thead id=\"theada&quot;b\"><tr>\r\n<th>A&amp;B</th><th>&lt;c&gt;</th></tr></thead>\r\n"
       "<tfoot id=\"tfoota&quot;b\"><tr><th colspan=\"2\">x&amp;y</th></tr></tfoot>\r\n"
       "<tbody id=\"tbodya&quot;b\">\r\n<tr><td>&quot;q&quot;</td><td>1 &lt; 2 &amp;&amp; 3 &gt; 2</td></tr>\r\n"
       "</tbody></table>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Run(c.body), c.output);
    // Freeing after each case makes the next body reload its tables from the files, so every case
    // starts on the last row with no stored query.
    FreeTableRegistry();
  }
  // A condition the query refuses renders nothing.
  const std::string refused = "'" + std::string(1000, '(') + "'";
  EXPECT_EQ(Run("Write(dbFindTable('gens.csv', " + refused + ", '') + dbFindXhtmlTable('gens.csv', " + refused +
                ", '', '', '', '', '', '') + '.')"),
            ".");
}

// A table that has fields but lacks the one named ends the script. Compare the case on une.csv,
// which has no fields at all: there the same sort returns False.
TEST_F(TableFunctionsTest, SortOnAMissingFieldEndsTheScriptNamingTheFunction) {
  struct Case {
    const char* body;
    const char* function;
  };
  for (const Case& c : {Case{"DBSortString('gens.csv', 'absent', True)", "DBSortString"},
                        Case{"DBSortNumeric('gens.csv', 'absent', True)", "DBSortNumeric"},
                        Case{"dbFind('gens.csv', 'age>0'); DBFindSortNumeric('gens.csv', 'absent', True)", "DBFindSortNumeric"}}) {
    SCOPED_TRACE(c.body);
    // RunSource is called directly because Run would fail the test on the expected error. The
    // empty output proves the Write placed after the sort never runs.
    ScriptRunResult r = RunSource(std::string("begin ") + c.body + "; Write('not reached') end.");
    EXPECT_NE(r.error.find(c.function), std::string::npos) << r.error;
    EXPECT_EQ(r.output, "");
  }
}

TEST_F(TableFunctionsTest, ChangesAreSavedWhenTheRunEnds) {
  Run("DBAddRow('gens.csv'); DBSetData('gens.csv', 'nom', 'Zo'); DBSetData('gens.csv', 'age', 7);"
      "DBAddField('nouvelle.csv', 'mot'); DBAddRow('nouvelle.csv'); DBSetData('nouvelle.csv', 'mot', 'a;b')");
  ResetCompileState();
  // The added row stays empty where no value was set, giving "Zo;;7"; the integer 7 is stored as
  // text.
  EXPECT_EQ(Saved("gens.csv"), "nom;ville;age\r\nAnne;Lyon;25\r\nBob;Paris;41\r\nEve;Lyon;52\r\nZo;;7\r\n");
  // A semicolon inside a value is written with a backslash before it, so it is not read as a field
  // separator.
  EXPECT_EQ(Saved("nouvelle.csv"), "mot\r\na\\;b\r\n");

  // A table only read is not written back.
  WriteBytes(project + "DATABASE.VRN/lue.csv", "x\r\n1\r\n");
  // The table is only read here, so it is never marked modified and the reset leaves its file byte
  // for byte as written.
  Run("Write(DBGetData('lue.csv', 'x'))");
  ResetCompileState();
  EXPECT_EQ(Saved("lue.csv"), "x\r\n1\r\n");
}

TEST_F(TableFunctionsTest, WithoutSideEffectsOnlyClearingActs) {
  ScriptSideEffects = false;
  // With side effects off, setting, adding a row and adding a field are all ignored. "Eve3" is the
  // loaded last row's name followed by the unchanged count of 3.
  EXPECT_EQ(Run("DBSetData('gens.csv', 'nom', 'X'); DBAddRow('gens.csv'); DBAddField('gens.csv', 'pays');"
                "Write(DBGetData('gens.csv', 'nom') + TestStr(dbRowCount('gens.csv')))"),
            "Eve3");
  ResetCompileState();
  EXPECT_EQ(Saved("gens.csv"), "nom;ville;age\r\nAnne;Lyon;25\r\nBob;Paris;41\r\nEve;Lyon;52\r\n");

  // Clearing still acts: the count drops to 0, and the saved file keeps only the header line.
  EXPECT_EQ(Run("DBClear('gens.csv'); Write(TestStr(dbRowCount('gens.csv')))"), "0");
  ResetCompileState();
  EXPECT_EQ(Saved("gens.csv"), "nom;ville;age\r\n");
}
