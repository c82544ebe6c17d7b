// The library's registration checked against the list of built-ins as scripts
// know them (tests/data/script/library_natives.txt, kept apart from the
// registration code): names, kinds, parameter shapes, property companions,
// the named constants and the host classes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "library_test_support.h"
#include "script/engine/native_registry.h"
#include "script/library/script_library.h"
#include "services/text/encoding.h"

namespace {

// One table row: name, kind (F, P, RW, or an indexed kind whose second character is its index
// count, ending in _RW when writable), shapes as digits, and a group column not checked here.
struct TRow {
  std::string name, kind, shapes, group;
};

// Reads whitespace-separated columns, skipping empty lines and lines starting with '#'. A missing
// file gives no rows, which the row count check then reports.
std::vector<TRow> ReadTable() {
  std::ifstream in(TestDataDir() + "script/library_natives.txt");
  std::vector<TRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TRow row;
    fields >> row.name >> row.kind >> row.shapes >> row.group;
    rows.push_back(row);
  }
  return rows;
}

// Registry keys are upper-case, so table names are compared through AnsiUpperCase.
std::string Upper(const std::string& s) { return AnsiUpperCase(s); }

using TRoutinePointer = TVariant (*)(TNativeCall&);
// Gives the plain function a name is registered with, or null when the name is missing or its
// routine is not stored as such a pointer.
const TRoutinePointer* RoutineOf(const std::string& name) {
  const TFunListItem* entry = FunList().Find(name);
  return entry != nullptr ? entry->Routine.target<TRoutinePointer>() : nullptr;
}

TEST(LibraryRegistration, EveryBuiltInWithItsKindAndShapes) {
  InitScriptLibrary();
  const std::vector<TRow> rows = ReadTable();
  std::set<std::string> names;
  int setters = 0, indexedSetters = 0;
  for (const TRow& row : rows) {
    names.insert(Upper(row.name));
    const TFunListItem* e = FunList().Find(row.name);
    ASSERT_NE(e, nullptr) << row.name;
    const std::size_t dot = row.name.find('.');
    // The short name drops everything up to the first dot, so TBITMAP.CANVAS.TEXTOUT keeps
    // CANVAS.TEXTOUT.
    EXPECT_EQ(e->ShortName, dot == std::string::npos ? row.name : row.name.substr(dot + 1)) << row.name;
    if (row.kind == "F" || row.kind == "P") {
      EXPECT_FALSE(e->IsProperty) << row.name;
      EXPECT_EQ(e->Kind, row.kind == "F" ? nkFunction : nkProcedure) << row.name;
      std::string shapes;
      for (std::uint8_t s : e->Shapes) shapes += static_cast<char>('0' + s);
      // Each parameter shape is written as one digit. A routine with no shapes appears in the
      // table as '2', which must then mean no parameters.
      EXPECT_EQ(shapes.empty() ? "2" : shapes, row.shapes) << row.name;
      EXPECT_EQ(e->ParamCount, row.shapes == "2" ? 0 : static_cast<int>(row.shapes.size())) << row.name;
      continue;
    }
    EXPECT_TRUE(e->IsProperty) << row.name;
    // A read-write property has a companion NAME_SET setter taking the one assigned value.
    if (row.kind == "RW") {
      EXPECT_EQ(e->ParamCount, 0) << row.name;
      const TFunListItem* set = FunList().Find(row.name + "_SET");
      ASSERT_NE(set, nullptr) << row.name;
      EXPECT_TRUE(set->IsSetter);
      EXPECT_EQ(set->ParamCount, 1);
      names.insert(Upper(row.name) + "_SET");
      ++setters;
    } else {
      // The index count is the kind's second character read as a digit.
      const int indices = row.kind[1] - '0';
      EXPECT_EQ(e->ParamCount, indices) << row.name;
      const TFunListItem* vet = FunList().Find(row.name + "_VET");
      if (row.kind.ends_with("_RW")) {
        ASSERT_NE(vet, nullptr) << row.name;
        // The _VET writer takes the indices plus the assigned value, whose shape comes last.
        EXPECT_EQ(vet->ParamCount, indices + 1);
        EXPECT_EQ(vet->Shapes.back(), psAssigned);
        names.insert(Upper(row.name) + "_VET");
        ++indexedSetters;
      } else {
        EXPECT_EQ(vet, nullptr) << row.name;
      }
    }
  }
  // The table lists 529 built-ins, 71 of them read-write properties and 6 writable indexed ones.
  EXPECT_EQ(rows.size(), 529u);
  EXPECT_EQ(setters, 71);
  EXPECT_EQ(indexedSetters, 6);
  // Nothing else is registered, but for the test helpers of this program.
  for (int i = 0; i < FunList().Count(); ++i) {
    const std::string key = FunList().Entry(i)->Key;
    if (key.starts_with("TEST") || key.starts_with("TTEST")) continue;
    EXPECT_TRUE(names.count(key)) << key << " n'est pas une fonction de la bibliothèque";
  }
}

TEST(LibraryRegistration, NamedConstantsAndHostClasses) {
  InitScriptLibrary();
  // -2147483647 - 1 spells INT32_MIN because the literal 2147483648 does not fit an int. The
  // system colours count upward from it, so clBtnFace is INT32_MIN + 15.
  const struct {
    const char* name;
    std::int32_t value;
  } constants[] = {
      {"eScrollColor", 0}, {"eFixeColor", 1}, {"eTitleContent", 2}, {"eFntTitleContent", 3},
      {"eFntDefaultContent", 4}, {"ePChapter", 5}, {"ePTopics", 6}, {"ePFinalTopic", 7}, {"eFntChapter", 8},
      {"eFntDefaultChapter", 9}, {"eFntTopic", 10}, {"eFntDefaultTopic", 11}, {"eQuitCaption", 12},
      {"clBlack", 0}, {"clMaroon", 128}, {"clGreen", 32768}, {"clOlive", 32896}, {"clNavy", 8388608},
      {"clPurple", 8388736}, {"clTeal", 8421376}, {"clGray", 8421504}, {"clSilver", 12632256}, {"clRed", 255},
      {"clLime", 65280}, {"clYellow", 65535}, {"clBlue", 16711680}, {"clFuchsia", 16711935}, {"clAqua", 16776960},
      {"clWhite", 16777215}, {"clScrollBar", -2147483647 - 1}, {"clBackground", -2147483647},
      {"clActiveCaption", -2147483646}, {"clInactiveCaption", -2147483645}, {"clMenu", -2147483644},
      {"clWindow", -2147483643}, {"clWindowFrame", -2147483642}, {"clMenuText", -2147483641},
      {"clWindowText", -2147483640}, {"clCaptionText", -2147483639}, {"clActiveBorder", -2147483638},
      {"clInactiveBorder", -2147483637}, {"clAppWorkSpace", -2147483636}, {"clHighlight", -2147483635},
      {"clHighlightText", -2147483634}, {"clBtnFace", -2147483633}, {"clBtnShadow", -2147483632},
      {"clGrayText", -2147483631}, {"clBtnText", -2147483630}, {"clInactiveCaptionText", -2147483629},
      {"clBtnHighlight", -2147483628}, {"cl3DDkShadow", -2147483627}, {"cl3DLight", -2147483626},
      {"clInfoText", -2147483625}, {"clInfoBk", -2147483624}, {"psSolid", 0}, {"psDash", 1}, {"psDot", 2},
      {"psDashDot", 3}, {"psDashDotDot", 4}, {"psClear", 5}, {"psInsideFrame", 6}, {"fsNormal", 0},
      {"fsBold", 1}, {"fsItalic", 2}, {"fsBoldItalic", 3},
  };
  // The count catches a constant dropped from the list above.
  EXPECT_EQ(std::size(constants), 65u);
  for (const auto& c : constants) {
    const int at = ResConstList().IndexOfConstant(c.name);
    ASSERT_GE(at, 0) << c.name;
    EXPECT_EQ(ResConstList().Value(at).ToInt(), c.value) << c.name;
  }
  const struct {
    const char* name;
    const char* parent;
  } classes[] = {{"TStrings", "TPERSISTENT"}, {"TStringList", "TSTRINGS"}, {"TFont", "TGRAPHICSOBJECT"},
                 {"TPen", "TGRAPHICSOBJECT"},  {"TBrush", "TGRAPHICSOBJECT"}, {"TCanvas", "TPERSISTENT"},
                 {"TGraphic", "TPERSISTENT"},  {"TBitmap", "TGRAPHIC"}};
  // Parent names come back upper-case.
  for (const auto& c : classes) {
    std::string parent;
    ASSERT_TRUE(FindHostClass(c.name, parent)) << c.name;
    EXPECT_EQ(parent, c.parent) << c.name;
  }
}

TEST(LibraryRegistration, PairsShareOneRoutine) {
  InitScriptLibrary();
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"Pdftext", "Pdftext2"}, {"UpperCase", "AnsiUpperCase"}, {"LowerCase", "AnsiLowerCase"}};
  // Each X.Free is paired with X.DESTROY: the substr keeps the dot and drops 'Free', and the
  // length check keeps the cut in range.
  for (const TRow& row : ReadTable())
    if (row.name.size() > 5 && Upper(row.name).ends_with(".FREE"))
      pairs.emplace_back(row.name, row.name.substr(0, row.name.size() - 4) + "DESTROY");
  // Three fixed pairs plus eight Free/DESTROY pairs.
  EXPECT_EQ(pairs.size(), 3u + 8u);
  for (const auto& [a, b] : pairs) {
    const TRoutinePointer* first = RoutineOf(a);
    const TRoutinePointer* second = RoutineOf(b);
    ASSERT_NE(first, nullptr) << a;
    ASSERT_NE(second, nullptr) << b;
    // Sharing means both names store the same plain function.
    EXPECT_EQ(*first, *second) << a << " / " << b;
  }
}

class BuiltInErrors : public TLibraryTest {};

TEST_F(BuiltInErrors, EndTheScriptNamingTheBuiltIn) {
  EXPECT_EQ(FunList().Find("TBITMAP.CANVAS.TEXTOUT")->ShortName, "CANVAS.TEXTOUT");
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"var a, b: string; begin GetUrl(5, a, b) end.", "GetUrl : indice de liste hors limites (5)"},
  };
  // An error ends the script. RunSource reports it as '!', the built-in's name, ' : ' and the
  // message, here echoing the out-of-range index 5.
  for (const auto& c : cases) EXPECT_EQ(RunSource(c.source), std::string("!") + c.error) << c.source;
}

}  // namespace
