// The native registry, named constants, host classes and host-bound variables.
#include <gtest/gtest.h>

#include "script/engine/host_variables.h"
#include "script/engine/native_registry.h"
#include "script_test_support.h"

namespace {

// Each registered routine returns a different integer, so calling the entry shows which
// registration the lookup actually reached.
TVariant Constant(int v) {
  return TVariant::Int(v);
}

// Keys are stored upper-cased and Find matches in any case, so the second call, which differs only
// in case, is ignored. The entry keeps the first routine, its empty parameter list and the
// procedure kind.
TEST(NativeRegistry, FirstRegistrationWins) {
  RegisterProcedure("TREG.FREE", [](TNativeCall&) { return Constant(1); }, {psNone});
  RegisterProcedure("treg.free", [](TNativeCall&) { return Constant(2); }, {psValue});
  TFunListItem* e = FunList().Find("Treg.Free");
  ASSERT_NE(e, nullptr);
  TNativeCall call;
  EXPECT_EQ(e->Routine(call).RawInt(), 1);
  EXPECT_EQ(e->ParamCount, 0);
  EXPECT_EQ(e->Kind, nkProcedure);
  EXPECT_EQ(e->ShortName, "FREE");
  EXPECT_EQ(e->Key, "TREG.FREE");

  // RebindNative replaces the routine of the existing entry in place, so the pointer taken before
  // sees the new routine. Rebinding a name that was never registered creates no entry.
  RebindNative("TREG.FREE", [](TNativeCall&) { return Constant(3); });
  EXPECT_EQ(e->Routine(call).RawInt(), 3);
  RebindNative("TREG.ABSENT", [](TNativeCall&) { return Constant(4); });
  EXPECT_EQ(FunList().Find("TREG.ABSENT"), nullptr);
}

TEST(NativeRegistry, ShortNameIsTheTextAfterTheFirstPoint) {
  // Only the class prefix up to the first point is dropped, so a nested member path such as
  // Canvas.TextOut stays whole.
  RegisterProcedure("TRegBitmap.Canvas.TextOut", [](TNativeCall&) { return TVariant(); }, {psValue});
  EXPECT_EQ(FunList().Find("TREGBITMAP.CANVAS.TEXTOUT")->ShortName, "Canvas.TextOut");
}

TEST(NativeRegistry, ParameterShapes) {
  // Twenty-five shapes are passed, but the entry stores 20 as ParamCount and keeps 21 shapes, so
  // the stored counts are capped there.
  std::initializer_list<std::uint8_t> many = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  RegisterFunction("TRegMany", [](TNativeCall&) { return TVariant(); }, many);
  // A lone psNone shape means no parameters, so the script can call the function without
  // parentheses, as Write(TRegNone) does.
  RegisterFunction("TRegNone", [](TNativeCall&) { return TVariant::Str("none"); }, {psNone});
  EXPECT_EQ(FunList().Find("TRegMany")->ParamCount, 20);
  EXPECT_EQ(FunList().Find("TRegMany")->Shapes.size(), 21u);
  EXPECT_EQ(FunList().Find("TRegNone")->ParamCount, 0);
  EXPECT_EQ(RunSource("begin Write(TRegNone) end.").output, "none");
}

TEST(NativeRegistry, PropertiesMakeTheirSetterKeys) {
  // Static so that the captureless setter lambda can store the value and the test can read it
  // after the run.
  static int size = 0;
  // Giving a setter adds a second entry under the key with _SET appended. That entry takes one
  // parameter and is marked as a setter, while the getter entry takes none.
  RegisterProperty(
      "TRegFont.Size", [](TNativeCall&) { return TVariant::Int(size); },
      [](TNativeCall& c) {
        size = c.Arg(0).ToInt();
        return TVariant();
      });
  // Registered with a getter only, so no _SET entry is made and the property cannot be assigned.
  RegisterProperty("TRegFont.Name", [](TNativeCall&) { return TVariant::Str("Arial"); });
  const TFunListItem* get = FunList().Find("TREGFONT.SIZE");
  const TFunListItem* set = FunList().Find("TREGFONT.SIZE_SET");
  ASSERT_TRUE(get && set);
  EXPECT_TRUE(get->IsProperty && !get->IsSetter && get->ParamCount == 0);
  EXPECT_TRUE(set->IsProperty && set->IsSetter && set->ParamCount == 1);
  EXPECT_EQ(FunList().Find("TREGFONT.NAME_SET"), nullptr);

  // The properties become reachable as f.Size only once TRegFont is a registered host class. Then
  // f.Size := 10 calls the setter, and f.Size + 1 reads 10 back through the getter to give 11.
  RegisterHostClass("TRegFont", "TGraphicsObject");
  ScriptRunResult r = RunSource("var f: TRegFont; begin f.Size := 10; Result := f.Size + 1 end.");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.result, "Integer:11");
  EXPECT_EQ(size, 10);
  // A property without setter cannot be assigned.
  EXPECT_NE(RunSource("var f: TRegFont; begin f.Name := 'x' end.").error.find("Variable <F.NAME> not defined"),
            std::string::npos);
}

TEST(NativeRegistry, IndexedPropertyWithSetter) {
  static std::vector<int> seen;
  // With 2 indexes, the setter entry is stored under _VET with 3 parameters: the two indexes, then
  // the assigned value, shaped psAssigned.
  RegisterIndexedProperty(
      "TRegCanvas.Pixels", 2,
      [](TNativeCall& c) { return TVariant::Int(c.Arg(0).ToInt() * 100 + c.Arg(1).ToInt()); },
      [](TNativeCall& c) {
        seen = {c.Arg(0).ToInt(), c.Arg(1).ToInt(), c.Arg(2).ToInt()};
        return TVariant();
      });
  const TFunListItem* vet = FunList().Find("TREGCANVAS.PIXELS_VET");
  ASSERT_NE(vet, nullptr);
  EXPECT_EQ(vet->ParamCount, 3);
  EXPECT_EQ(vet->Shapes, (std::vector<std::uint8_t>{psValue, psValue, psAssigned}));
  RegisterHostClass("TRegCanvas", "TPersistent");
  // c.Pixels(1, 2) := 255 passes 1, 2, 255 to the setter; c.Pixels(3, 4) returns 3 * 100 + 4 =
  // 304.
  ScriptRunResult r = RunSource("var c: TRegCanvas; begin c.Pixels(1, 2) := 255; Result := c.Pixels(3, 4) end.");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.result, "Integer:304");
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 255}));
}

TEST(NativeRegistry, ConstantsHideNamesAndKeepTheirFirstValue) {
  RegisterTestNatives();
  // RegisterTestNatives already bound TESTFORTYTWO to 42, so this registration under a different
  // case is ignored and the script still reads 42. A constant's name also cannot be declared as a
  // variable.
  RegisterConstant("TestFortyTwo", TVariant::Int(1));
  EXPECT_EQ(RunSource("begin Result := TESTFORTYTWO end.").result, "Integer:42");
  EXPECT_NE(RunSource("var TestFortyTwo: integer; begin end.").error.find("Variable name expected"),
            std::string::npos);
}

TEST(NativeRegistry, FingerprintFollowsTheRegistry) {
  RegisterTestNatives();
  // The fingerprint is stable between calls without changes, moves when a new function or constant
  // is added, and stays put when a duplicate registration is ignored.
  std::uint64_t a = RegistryFingerprint();
  EXPECT_EQ(RegistryFingerprint(), a);
  RegisterFunction("TRegFingerprint", [](TNativeCall&) { return TVariant(); }, {psNone});
  std::uint64_t b = RegistryFingerprint();
  EXPECT_NE(a, b);
  RegisterFunction("TRegFingerprint", [](TNativeCall&) { return TVariant(); }, {psValue});  // ignored
  EXPECT_EQ(RegistryFingerprint(), b);
  RegisterConstant("TREGFINGERCONST", TVariant::Int(1));
  EXPECT_NE(RegistryFingerprint(), b);
}

TEST(HostVariables, SetsAnswerByNameAndHost) {
  RegisterTestNatives();
  // Storage indexed by the ids that lookup returns: PAGE is 0 and TITLE is 1, while any other name
  // gives -1 and is not in the set.
  static TVariant store[2];
  auto lookup = [](const std::string& name) { return name == "PAGE" ? 0 : (name == "TITLE" ? 1 : -1); };
  int host = 0;
  // The set is bound to the address of host. Its getter and setter read and write store by the id
  // that lookup resolved.
  RegisterVariableSet(
      "TestPageVars", true, &host, [](int id) { return store[id]; },
      [](int id, const TVariant& v) { store[id] = v; }, lookup);
  int set = -1, id = -1;
  // The lookup succeeds only for the host pointer the set was registered with; set and id are
  // filled as out-parameters.
  EXPECT_TRUE(FindHostVariable("TITLE", &host, set, id));
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(FindHostVariable("TITLE", nullptr, set, id));  // another host
  EXPECT_TRUE(FindHostVariable("result", nullptr, set, id));  // the engine's own set
  EXPECT_EQ(id, 0);

  // Compiled for this host: the script reads and writes the host's storage.
  store[0] = TVariant::Int(4);
  TMemoryStream out;
  // Because the compiler was given the host, TITLE and PAGE resolve to this set's ids, and the run
  // writes through the setter: TITLE becomes 'Tx' and PAGE becomes 4 * 2 = 8.
  TRScriptiler compiler("begin TITLE := 'T' + 'x'; PAGE := PAGE * 2 end.", out);
  compiler.SetHost(&host);
  compiler.Compile();
  TBinProg prog{std::string_view(out.Bytes())};
  prog.Run();
  EXPECT_EQ(Describe(store[1]), "String:Tx");
  EXPECT_EQ(Describe(store[0]), "Integer:8");

  // A set removed after the program was loaded fails when used; a program
  // naming a set that no longer exists is refused when loaded.
  TBinProg loaded{std::string_view(out.Bytes())};
  UnregisterVariableSet("TestPageVars");
  EXPECT_THROW(loaded.Run(), EScriptError);
  EXPECT_THROW(TBinProg{std::string_view(out.Bytes())}, ECompilerError);
}

}  // namespace
