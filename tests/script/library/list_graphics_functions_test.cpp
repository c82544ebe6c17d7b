// String lists, drawing objects, PDF drawing and picture built-ins of
// scripts: run as scripts, checked on their output, on the pixels they draw
// and on the files they write (read back by Qt and, where installed, by
// identify, qpdf, pdftotext and pdftoppm).
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/checkers.h"
#include "library_test_support.h"
#include "platform/vcl/canvas.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/script_pool.h"
#include "publish/pdf/pdf_writer.h"
#include "script/engine/compile_log.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_objects.h"
#include "script/library/library_state.h"
#include "script/library/list_objects.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

// Booleans are shown through Ord, which reads the first letter of their
// text: 84 for True, 70 for False.

bool HaveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a shell command and returns everything it prints on standard output, read in 4096-byte
// chunks until fread gives 0. Standard error is captured only when the command itself redirects
// it, as the callers do with 2>&1. If popen fails, the result is an empty string, so a search in
// it simply finds nothing.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The command's exit status is thrown away; callers judge only its output.
    pclose(p);
  }
  return out;
}

// ---------------------------------------------------------------- lists
class ListFunctions : public TLibraryTest {};

TEST_F(ListFunctions, StringListMembers) {
  // Each case body is appended to this head, so every case starts from a new, empty L in its own
  // script run.
  const std::string head = "var L, M: TStringList; n: integer; begin L := TStringList.Create; ";
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      {"Write(IntToStr(SPLITCSVSTRING(L, 'a;\"b;c\";d', ';')) + '|' + L.Strings(0) + '|' + L.Strings(1) + '|' + "
       "L.Strings(2))",
       "3|a|b;c|d"},
      {"Write(IntToStr(SPLITCSVSTRING(L, 'a;;b', ';')) + '[' + L.Strings(1) + ']')", "3[]"},
      {"Write(IntToStr(SPLITCSVSTRING(L, 'a;', ';')))", "1"},
      {"Write(IntToStr(SPLITCSVSTRING(L, '', ';')) + IntToStr(L.Count))", "00"},
      // The separator's first character counts.
      {"Write(IntToStr(SPLITCSVSTRING(L, 'x;y', ';,')))", "2"},
      {"Write(IntToStr(SPLITCSVSTRING(L, '\"a\"\"b\";c', ';')) + L.Strings(0))", "2a\"\"b"},
      // Objects of string lists stay numbers.
      {"L.AddObject('x', 41); Write(IntToStr(L.Objects(0) + 1) + IntToStr(L.IndexOfObject(41)))", "420"},
      {"L.Add('a'); Write('[' + L.Strings(1) + ']')", "[]"},
      {"L.Add('x'); L.Delete(-1); Write(IntToStr(L.Count))", "1"},
      {"L.Add('b=2'); L.Add('a=1'); Write(L.Values('a') + L.Names(0) + IntToStr(L.IndexOfName('a')))", "1b1"},
      {"L.Sorted := True; L.Add('Pomme'); L.Add('abricot'); L.Add('banane'); "
       "Write(L.Strings(0) + ',' + L.Strings(2) + ','); if L.Find('BANANE', n) then Write(IntToStr(n))",
       "abricot,Pomme,1"},
      {"L.CommaText := 'un,\"deux trois\",quatre'; Write(IntToStr(L.Count) + L.Strings(1) + '|' + L.CommaText)",
       "3deux trois|un,\"deux trois\",quatre"},
      {"L.Text := 'a' + #13#10 + 'b'; M := TStringList.Create; M.Assign(L); M.AddStrings(L); "
       "Write(IntToStr(M.Count) + IntToStr(Ord(L.Equals(M))))",
       "470"},
      {"L.SetValues('k', 'v'); Write(L.GetValues('k')); L.SetValues('k', ''); Write(IntToStr(L.Count))", "v0"},
      {"L.Add('a'); L.Add('b'); L.Add('c'); L.Move(0, 2); L.Exchange(0, 1); Write(L.Text)", "c\r\nb\r\na\r\n"},
  };
  // Traces: 'a;' gives 1 item, so a trailing separator adds none, while 'a;;b' keeps an empty
  // middle item and gives 3. Sorted, the list orders abricot, banane, Pomme without regard to
  // case, and Find('BANANE') gives 1. Assign then AddStrings makes M hold 2 + 2 = 4 lines, and
  // Equals is False (70), giving "470". Move(0, 2) turns a,b,c into b,c,a, and Exchange(0, 1) then
  // gives c,b,a. Setting a value to '' removes its entry. Strings at an index equal to Count reads
  // as empty, and Delete(-1) removes nothing.
  for (const auto& c : cases) EXPECT_EQ(RunSource(head + c.body + "; L.Free end."), c.output) << c.body;
}

TEST_F(ListFunctions, IndexErrorsNameTheMember) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"L.Add('a'); Write(L.Strings(2))", "STRINGS"},
      {"L.Strings(3) := 'x'", "STRINGS"},
      {"L.Exchange(0, 1)", "EXCHANGE"},
      {"L.Insert(4, 'x')", "INSERT"},
      {"Write(L.Names(0))", "Names"},
      {"L.LoadFromStream(L)", "LOADFROMSTREAM : objet invalide"},
  };
  for (const auto& c : cases) {
    const std::string out = RunSource("var L: TStringList; begin L := TStringList.Create; " + std::string(c.body) + " end.");
    // rfind(..., 0) == 0 is a prefix test: the output must start with "!" and then the member's
    // name exactly as the case spells it, whether capitals or mixed case.
    EXPECT_EQ(out.rfind("!" + std::string(c.error), 0), 0u) << c.body << " -> " << out;
    // A case whose expected error has no " : " part is an index error, and its message must also
    // carry the list-index text. LoadFromStream fails on the object instead.
    if (std::string(c.error).find(':') == std::string::npos) {
      EXPECT_NE(out.find("indice de liste hors limites"), std::string::npos) << out;
    }
  }
}

TEST_F(ListFunctions, FilesUnderTheRootAndTheProgramScripts) {
  // A bare file name is looked for in the work folder's SYSTEM.VRN/script, while saves go under
  // the publication root.
  ForceFolder(work + "SYSTEM.VRN/script");
  WriteBytes(work + "SYSTEM.VRN/script/menu.txt", "un\r\ndeux\r\n");
  // SaveToFile creates the missing 'sous' folder. LoadFromFile on an absent file raises no error
  // and leaves the two lines already loaded, so Count still reads 2.
  EXPECT_EQ(RunSource("var L: TStringList; begin L := TStringList.Create; L.LoadFromFile('menu.txt'); "
                      "L.SaveToFile('copie.txt'); L.SaveToFile('sous/copie.txt'); L.LoadFromFile('absent.txt'); "
                      "Write(IntToStr(L.Count)); L.Free end."),
            "2");
  EXPECT_EQ(ReadFileBytes(root + "copie.txt"), "un\r\ndeux\r\n");
  EXPECT_EQ(ReadFileBytes(root + "sous/copie.txt"), "un\r\ndeux\r\n");
  // A name outside the project's folders is refused.
  const std::string refused =
      RunSource("var L: TStringList; begin L := TStringList.Create; L.SaveToFile('/etc/x.txt') end.");
  // Only the start of the message is compared, up to just before its first accented letter.
  EXPECT_EQ(refused.rfind("!SAVETOFILE : acc", 0), 0u) << refused;
}

// A list of references cannot be made by scripts; its members are checked
// on a list the host hands over.
TEST_F(ListFunctions, ReferenceListNeverGivesAnAddress) {
  // Objects adopted between BeginRun and EndRun(run) belong to this run. Adopt takes ownership of
  // the list and returns the variant that the natives receive as Self.
  const std::uint64_t run = TScriptObjects::Instance().BeginRun();
  TVariant list = TScriptObjects::Instance().Adopt(std::make_unique<TScriptRefList>());
  // The call helper shares one slot array. It copies the values in order into the first slots, and
  // slots it does not fill keep values from earlier calls.
  TVariant args[kArgSlots];
  auto call = [&](const char* name, std::initializer_list<TVariant> values) {
    int i = 0;
    for (const TVariant& v : values) args[i++] = v;
    TNativeCall c;
    c.Entry = FunList().Find(name);
    c.Self = list;
    c.Args = args;
    // The routine is found by its upper-case registry name and called directly, as a script's
    // method call would be.
    return c.Entry->Routine(c);
  };
  EXPECT_EQ(call("TLIST.ADD", {TVariant::Int(7)}).ToInt(), 0);
  EXPECT_EQ(call("TLIST.ADD", {TVariant::Str("x")}).ToInt(), 1);
  EXPECT_EQ(call("TLIST.INDEXOF", {TVariant::Str("x")}).ToInt(), 1);
  EXPECT_EQ(call("TLIST.FIRST", {}).ToInt(), 7);
  // LIST would hand out the list's storage; on this list it returns an unassigned value.
  EXPECT_TRUE(call("TLIST.LIST", {}).IsUnassigned());
  // SORT is given an unassigned compare argument. Afterwards LAST still reads 'x', the item that
  // was last before sorting.
  call("TLIST.SORT", {TVariant()});
  EXPECT_EQ(call("TLIST.LAST", {}).ToString(), "x");
  // REMOVE returns the index the item had, 0, and leaves one item.
  EXPECT_EQ(call("TLIST.REMOVE", {TVariant::Int(7)}).ToInt(), 0);
  EXPECT_EQ(call("TLIST.COUNT", {}).ToInt(), 1);
  // DELETE at 3 on a one-item list throws ENativeError instead of writing output. ERROR formats
  // its text with the argument and throws the same type.
  EXPECT_THROW(call("TLIST.DELETE", {TVariant::Int(3)}), ENativeError);
  EXPECT_THROW(call("TLIST.ERROR", {TVariant::Str("erreur %d"), TVariant::Int(4)}), ENativeError);
  TScriptObjects::Instance().EndRun(run);
}

// A compile log that keeps each reported script error as one line and ignores the second argument.
// LoggingEnabled returns true, so the engine does report to it.
class RecordingLog : public TScriptCompileLog {
 public:
  bool LoggingEnabled() override { return true; }
  void AddScriptError(const std::string& text, int) override { lines += text + "\n"; }
  std::string lines;
};

TEST_F(ListFunctions, DebugModeReportsWhatARunLeaves) {
  RecordingLog log;
  SetScriptCompileLog(&log);
  // Tracking 1 turns on the check of objects a run leaves; -1 at the end turns it off again so
  // later tests are not logged.
  SetObjectTrackingForTests(1);
  const std::string leaky = WriteScript(root + "fuite.spr",
                                        "var L: TStringList; F: TFont; B: TBitmap; begin L := TStringList.Create; "
                                        "F := TFont.Create; B := TBitmap.Create; B.Free end.");
  const std::string clean = WriteScript(root + "propre.spr",
                                        "var L: TStringList; F: TFont; begin L := TStringList.Create; "
                                        "F := TFont.Create; F.Free; L.Free end.");
  // The clean script frees both its objects, so it logs nothing. This run comes first, so the log
  // is still empty when the leaky script runs.
  RunScriptFile(clean, "");
  EXPECT_EQ(log.lines, "");
  RunScriptFile(leaky, "");
  // The report names the script by its file name without extension and then the two objects never
  // freed. The bitmap, which was freed, is absent, and the font's class is written "Tfont".
  EXPECT_EQ(log.lines, "fuite leak memory\nTStringList free by fuite\nTfont free by fuite\n");
  SetObjectTrackingForTests(-1);
  SetScriptCompileLog(nullptr);
}

// ---------------------------------------------------------------- drawing
class GraphicsFunctions : public TLibraryTest {
 protected:
  // Runs drawing statements on B (a 20 x 20 white bitmap) and writes the
  // colours of the listed points, separated by blanks.
  std::string Pixels(const std::string& body, std::initializer_list<std::pair<int, int>> points) {
    // T and C are declared so that case bodies may use them. Each call is a separate script with
    // its own B.
    std::string source = "var B, T: TBitmap; C: TCanvas; begin B := TBitmap.Create; B.Width := 20; B.Height := 20; " +
                         body + "; ";
    // Each colour is written followed by one blank, the same format Row builds, so the two strings
    // compare directly.
    for (auto [x, y] : points)
      source += "Write(IntToStr(B.Canvas.Pixels(" + std::to_string(x) + ", " + std::to_string(y) + ")) + ' '); ";
    return RunSource(source + "B.Free end.");
  }
};

// Colours as scripts read them back: clRed is 255, white is 16777215 (0xFFFFFF), black is 0.
constexpr int R = 255, W = 16777215, K = 0;
// Example: Row({R, W}) is "255 16777215 ", with a trailing blank after each value, matching
// Pixels.
std::string Row(std::initializer_list<int> colours) {
  std::string s;
  for (int c : colours) s += std::to_string(c) + " ";
  return s;
}

TEST_F(GraphicsFunctions, ShapesArePixelExact) {
  const struct {
    const char* body;
    std::initializer_list<std::pair<int, int>> points;
    std::string expected;
  } cases[] = {
      // FILLRECT takes a width and a height; FRAMERECT two corners.
      {"B.Brush.Color := clRed; B.Canvas.FillRect(10, 10, 5, 5)", {{10, 10}, {14, 14}, {15, 15}, {9, 9}},
       Row({R, R, W, W})},
      {"B.Brush.Color := clRed; B.Canvas.FrameRect(10, 10, 5, 5)", {{5, 5}, {9, 9}, {9, 5}, {10, 10}, {7, 7}},
       Row({R, R, R, W, W})},
      // Right and bottom edges left out; pen outline, brush inside.
      {"B.Brush.Color := clRed; B.Canvas.Rectangle(2, 2, 8, 8)", {{2, 2}, {7, 7}, {7, 2}, {4, 4}, {8, 8}, {8, 4}},
       Row({K, K, K, R, W, W})},
      // The last point of a line is left out.
      {"B.Canvas.MoveTo(0, 0); B.Canvas.LineTo(5, 0)", {{0, 0}, {4, 0}, {5, 0}}, Row({K, K, W})},
      {"B.Canvas.PenPos := [3, 4]; B.Canvas.LineTo(3, 8)", {{3, 4}, {3, 7}, {3, 8}, {3, 3}}, Row({K, K, W, W})},
      // Pen modes are raster operations: drawn twice with xor, a line is gone.
      {"B.Pen.Mode := 14; B.Pen.Color := clRed; B.Canvas.MoveTo(0, 1); B.Canvas.LineTo(6, 1); "
       "B.Canvas.MoveTo(0, 1); B.Canvas.LineTo(3, 1)",
       {{1, 1}, {4, 1}}, Row({W, 0xFFFF00})},
      {"B.Pen.Mode := 2; B.Canvas.MoveTo(0, 1); B.Canvas.LineTo(6, 1)", {{1, 1}}, Row({W})},
      // Flood fills: by surface (the colour's region), by border (up to it).
      {"B.Canvas.Rectangle(0, 0, 10, 10); B.Brush.Color := clRed; B.Canvas.FloodFill(5, 5, clWhite, 0)",
       {{5, 5}, {1, 8}, {0, 0}, {12, 12}}, Row({R, R, K, W})},
      {"B.Canvas.Rectangle(0, 0, 10, 10); B.Brush.Color := clRed; B.Canvas.FloodFill(12, 12, clBlack, 1)",
       {{5, 5}, {12, 12}, {19, 0}, {0, 0}}, Row({W, R, R, K})},
      // An ellipse fills its centre and leaves the box's corners.
      {"B.Brush.Color := clRed; B.Canvas.Ellipse(0, 0, 20, 20)", {{10, 10}, {0, 0}, {19, 19}, {0, 10}},
       Row({R, W, W, K})},
      // A pie from three o'clock to twelve: its quarter only.
      {"B.Brush.Color := clRed; B.Pen.Style := 5; B.Canvas.Pie(0, 0, 20, 20, 20, 10, 10, 0)",
       {{14, 6}, {6, 6}, {6, 14}, {14, 14}}, Row({R, W, W, W})},
      {"B.Canvas.Pixels(3, 3) := 'clRed'", {{3, 3}, {-1, 0}, {20, 0}}, Row({R, -1, -1})},
      // Text drawn with its cell in the brush colour.
      {"B.Brush.Color := clRed; B.Font.Color := clBlack; B.Canvas.TextOut(0, 0, 'W')", {{19, 19}}, Row({W})},
  };
  // Traces: FillRect(10, 10, 5, 5) covers x and y 10..14. FrameRect(10, 10, 5, 5) draws the border
  // of 5..9, leaving 7,7 and 10,10 white. Rectangle(2, 2, 8, 8) puts the black pen on rows and
  // columns 2 and 7 and red inside. Drawing xor red over white twice on x 0..2 turns those pixels
  // back to white, while x 4, drawn once, becomes 0xFFFFFF xor 0xFF = 0xFFFF00. The border fill
  // from 12,12 reds everything outside the black frame and leaves its white inside alone.
  for (const auto& c : cases) EXPECT_EQ(Pixels(c.body, c.points), c.expected) << c.body;
  // The text's cell: some black, some red, nothing white within it.
  const std::string text = RunSource(
      "var B: TBitmap; x, y, k, r, w: integer; begin B := TBitmap.Create; B.Width := 40; B.Height := 40; "
      "B.Brush.Color := clRed; B.Font.Size := 20; B.Canvas.TextOut(0, 0, 'W'); "
      "for x := 0 to B.Canvas.TextWidth('W') - 1 do for y := 0 to B.Canvas.TextHeight('W') - 1 do "
      "begin if B.Canvas.Pixels(x, y) = 0 then k := k + 1; if B.Canvas.Pixels(x, y) = 255 then r := r + 1; "
      "if B.Canvas.Pixels(x, y) = 16777215 then w := w + 1 end; "
      "Write(IntToStr(Ord(k > 10)) + IntToStr(Ord(r > 10)) + IntToStr(w)) end.");
  // Uses Ord on the two tests and the white count: k > 10 gives 84, r > 10 gives 84, and w must be
  // 0, hence "84840".
  EXPECT_EQ(text, "84840");
}

TEST_F(GraphicsFunctions, PropertiesAndBadValues) {
  const struct {
    const char* source;
    const char* output;
  } cases[] = {
      {"var B: TBitmap; begin B := TBitmap.Create; Write(IntToStr(B.Width) + 'x' + IntToStr(B.Height) + ' ' + "
       "IntToStr(B.PixelFormat) + IntToStr(Ord(B.Empty))) end.",
       "0x0 684"},
      {"var F: TFont; begin F := TFont.Create; F.Color := 'clRed'; Write(IntToStr(F.Color)); F.Color := 255; "
       "Write(IntToStr(F.Color)); F.Size := '12'; Write(' ' + IntToStr(F.Size)) end.",
       "255255 12"},
      {"var F: TFont; begin F := TFont.Create; F.Size := 'douze' end.", "!SIZE"},
      {"var B: TBitmap; begin B := TBitmap.Create; B.Font.Style := 3; Write(IntToStr(B.Font.Style)); "
       "B.Font.Style := 7; Write(IntToStr(B.Font.Style)) end.",
       "33"},
      {"var C: TCanvas; begin C := TCanvas.Create; C.CopyMode := 1; C.Transparent := True; "
       "Write(IntToStr(C.CopyMode) + IntToStr(Ord(C.Transparent))) end.",
       "1336937684"},
      {"var C: TCanvas; begin C := TCanvas.Create; C.FillRect(0, 0, 2, 2) end.",
       "!FILLRECT : Le canevas n'a pas de surface de dessin"},
      {"var B: TBitmap; begin B := TBitmap.Create; B.Width := 20000; B.Height := 2 end.", "!WIDTH : Image trop grande"},
      {"var B: TBitmap; begin B := TBitmap.Create; B.Width := 9000; B.Height := 9000 end.",
       "!HEIGHT : Image trop grande"},
      {"var B: TBitmap; begin B := TBitmap.Create; B.LoadFromFile('absente.png'); Write(IntToStr(B.Width) + 'x' + "
       "IntToStr(B.Height)) end.",
       "20x20"},
      {"var B: TBitmap; C: TCanvas; F: TFont; begin B := TBitmap.Create; C := B.Canvas; F := C.Font; F.Size := 30; "
       "Write(IntToStr(B.Font.Size) + IntToStr(B.Handle) + IntToStr(C.Handle)) end.",
       "3000"},
  };
  for (const auto& c : cases) {
    const std::string out = RunSource(c.source);
    // Only the first characters, as many as the expected text has, are compared, so error messages
    // may carry more after them.
    EXPECT_EQ(out.substr(0, std::string(c.output).size()), c.output) << c.source << " -> " << out;
  }
}

TEST_F(GraphicsFunctions, MembersWithoutMeaningChangeNothing) {
  const std::string out = RunSource(
      "var B: TBitmap; C: TCanvas; f, h, p: integer; begin B := TBitmap.Create; B.Width := 5; B.Height := 4; "
      "B.Canvas.Pixels(1, 1) := clRed; C := B.Canvas; "
      "B.Dormant; B.FreeImage; B.Mask(clRed); B.ReleaseHandle; B.ReleaseMaskHandle; B.ReleasePalette; "
      "B.LoadFromResourceName(0, 'x'); B.LoadFromResourceID(0, 1); B.LoadFromClipboardFormat(1, 2, 3); "
      "B.SaveToClipboardFormat(f, h, p); B.Palette := 3; B.Handle := 5; C.TextExtent('x'); C.ClipRect := 4; "
      "C.Refresh; Write(IntToStr(B.Width) + 'x' + IntToStr(B.Height) + ' ' + IntToStr(B.Canvas.Pixels(1, 1)) + ' ' "
      "+ IntToStr(B.Canvas.Pixels(2, 2)) + ' ' + IntToStr(B.Palette)) end.");
  // Traces: the size stays 5x4, the red pixel survives Mask and the releases, 2,2 stays white, and
  // Palette reads 0 although 3 was assigned.
  EXPECT_EQ(out, "5x4 255 16777215 0");
}

TEST_F(GraphicsFunctions, SavedPicturesInTheFormatOfTheirExtension) {
  // Names are emptied so that a.png counts as not yet written in this publication.
  SavedBitmapNames().Clear();
  const std::string out = RunSource(
      "var B: TBitmap; begin B := TBitmap.Create; B.Width := 8; B.Height := 6; B.Brush.Color := clRed; "
      "B.Canvas.FillRect(0, 0, 4, 6); B.SaveToFile('a.png'); B.SaveToFile('a.jpg'); B.SaveToFile('a.gif'); "
      "B.SaveToFile('a.bmp'); B.SaveToFile('a.xyz'); B.Canvas.FillRect(0, 0, 8, 6); B.SaveToFile('a.png'); "
      "Write('ok') end.");
  // All five saves land in the root's IMAGES.VRN folder, checked below.
  EXPECT_EQ(out, "ok");
  const struct {
    const char* file;
    const char* format;
  } files[] = {{"a.png", "png"}, {"a.jpg", "jpeg"}, {"a.gif", "gif"}, {"a.bmp", "bmp"}, {"a.xyz", "bmp"}};
  for (const auto& f : files) {
    const std::string path = root + "IMAGES.VRN/" + f.file;
    QImageReader reader(QString::fromStdString(path));
    // The format follows the extension; an unknown one, .xyz, is written as bmp.
    EXPECT_EQ(reader.format().toStdString(), f.format) << f.file;
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(8, 6)) << f.file;
    // Written once per publication: the second save of a.png was skipped.
    EXPECT_GT(qRed(image.pixel(1, 1)), 200) << f.file;
    // Only x 0..3 was filled red before the first saves, so 6,1 is white. For a.png this proves
    // the later all-red save was skipped.
    EXPECT_GT(qGreen(image.pixel(6, 1)), 200) << f.file;
    // Checked only where ImageMagick's identify is installed: it must report the size 8x6.
    if (HaveTool("identify")) {
      EXPECT_NE(Capture("identify '" + path + "' 2>&1").find("8x6"), std::string::npos);
    }
  }
  // The saved name is also recorded among the pictures the script made.
  EXPECT_GE(ScriptMadeImages().IndexOf("a.png"), 0);
}

TEST_F(GraphicsFunctions, StretchUsesTheTriangleFilter) {
  // A hard edge: the triangle filter blends it over a few pixels, a nearest
  // copy would not; both ends keep their colours.
  const std::string out = RunSource(
      "var B, T: TBitmap; begin B := TBitmap.Create; B.Width := 4; B.Height := 1; B.Brush.Color := clBlack; "
      "B.Canvas.FillRect(0, 0, 2, 1); T := TBitmap.Create; T.Width := 16; T.Height := 1; B.Stretch(T); "
      "Write(IntToStr(T.Canvas.Pixels(0, 0)) + ' ' + IntToStr(T.Canvas.Pixels(15, 0)) + ' '); "
      "if (T.Canvas.Pixels(8, 0) > 0) and (T.Canvas.Pixels(8, 0) < 16777215) then Write('mélange'); "
      "RESAMPLE(B, T); Write(' ' + IntToStr(T.Width)) end.");
  // Traces: B is black on x 0..1 and white on x 2..3. Stretched to 16 pixels, x 0 stays 0, x 15
  // stays 16777215, and x 8 falls strictly between. RESAMPLE keeps T at 16 wide.
  EXPECT_EQ(out, "0 16777215 mélange 16");
}

// ---------------------------------------------------------------- colours and pictures
TEST_F(GraphicsFunctions, ColourNamesAndThumbnails) {
  // COLORTOIDENT returns True (84) with the name for 255 and clBtnFace. For 256 it returns False
  // (70) and leaves s unchanged, so 'clRed' from the call before is written again.
  EXPECT_EQ(RunSource("var s: string; begin s := '-'; Write(IntToStr(Ord(COLORTOIDENT(255, s))) + s); "
                      "Write(IntToStr(Ord(COLORTOIDENT(256, s))) + s); Write(IntToStr(Ord(COLORTOIDENT(clBtnFace, s))) + s) end."),
            "84clRed70clRed84clBtnFace");
  ForceFolder(root + "IMAGES.VRN");
  QImage photo(40, 20, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  ASSERT_TRUE(photo.save(QString::fromStdString(root + "IMAGES.VRN/photo.png")));
  const std::string call =
      "var w, h, tw, th: integer; begin w := -1; h := -1; tw := -1; th := -1; "
      "Write(ThumbnailImage(NAME, '', 50, 0, 0, w, h, tw, th) + ' ' + IntToStr(w) + ' ' + IntToStr(h) + ' ' + "
      "IntToStr(tw) + ' ' + IntToStr(th)) end.";
  // Swaps the NAME placeholder for the quoted path, so every call runs the same script text.
  auto with = [&](const std::string& name) {
    std::string s = call;
    s.replace(s.find("NAME"), 4, "'" + name + "'");
    return RunSource(s);
  };
  // Expected output: the thumbnail's file name, then the picture's own 40 by 20, then the
  // thumbnail's 20 by 10.
  EXPECT_EQ(with(root + "IMAGES.VRN/photo.png"), "thumbnail-50-photo.bmp 40 20 20 10");
  const std::string thumb = root + "IMAGES.VRN/thumbnail-50-photo.bmp";
  ASSERT_TRUE(FileExists(thumb));
  // The file time is kept so that the second call can be shown not to rewrite the thumbnail.
  const auto written = std::filesystem::last_write_time(thumb);
  // Made once: the second call finds it up to date.
  EXPECT_EQ(with(root + "IMAGES.VRN/photo.png"), "thumbnail-50-photo.bmp 40 20 20 10");
  EXPECT_EQ(std::filesystem::last_write_time(thumb), written);
  // For a missing picture the name is empty and the four variables keep the -1 they were given.
  EXPECT_EQ(with("absente.png"), " -1 -1 -1 -1");
}

// ---------------------------------------------------------------- PDF
class PdfDrawing : public TLibraryTest {};

TEST_F(PdfDrawing, NothingWithoutAWriter) {
  // With no PDF writer active, PdfPageWidth and PdfPageNumOf give 0, PdfTitrePage gives '', and
  // the drawing calls neither fail nor write anything.
  EXPECT_EQ(Run("Write(IntToStr(PdfPageWidth) + IntToStr(PdfPageNumOf('x')) + PdfTitrePage); PdfLine(0, 0, 5, 5); "
                "PdfWrite('x'); PdfImage('a.png', 0, 0)"),
            "00");
}

TEST_F(PdfDrawing, OperatorsOnTheCurrentPage) {
  // Bare picture names are looked for in the work folder's pictures when no
  // project is open.
  ForceFolder(work + "IMAGES.VRN");
  QImage dot(3, 2, QImage::Format_RGB32);
  dot.fill(Qt::green);
  ASSERT_TRUE(dot.save(QString::fromStdString(work + "IMAGES.VRN/point.png")));
  const std::string file = root + "dessin.pdf";
  TPdf pdf;
  // Uncompressed, so the operators written can be searched for as plain text in the file's bytes.
  pdf.Compress = false;
  TCompileState state;
  state.PdfWriter = &pdf;
  // The compile state carrying the writer is made the active one for the scripts run below.
  TActiveCompileState active(state);
  pdf.BeginDocument(file);
  pdf.WriteHeader();
  // Outside a page, raw operators would corrupt the file.
  EXPECT_EQ(Run("PdfWrite('garbage!'); Write(IntToStr(PdfPageWidth))"), "612");
  // As the publication runs a topic's scripts: inside the page's text.
  pdf.NewPage("Intro", false);
  pdf.BeginText();
  // Traces: page 1 is current, 'Intro' is on page 1, an unknown title also gives 1, 'Intro' counts
  // 1 page, and the text width of 'abc' is positive (84).
  EXPECT_EQ(Run("PdfFont('Times New Roman', 'gi', 12); Pdftext(72, 100, 'Bonjour le monde'); "
                "PdfFont('Tahoma', '', 10); Pdftext2(72, 130, 'Deuxieme'); "
                "PdfFillRect(100, 300, 200, 100, '#000000', 255); PdfPensize(1.5); PdfLine('20', 0, 40, 0); "
                "PdfPosXY(10, 10); PdfTrace(20, 20); PdfCourbe(1.5, 2, 3, 4, 5, 6); PdfCloseTrace; "
                "PdfCercle(50, 50, 10); PdfFillTrace; PdfImage('point.png', 10, 20); PdfImage('absente.png', 1, 1); "
                "PdfWriteLn('% brut'); Write(IntToStr(PdfPageNum) + ' ' + IntToStr(PdfPageNumOf('Intro')) + ' ' + "
                "IntToStr(PdfPageNumOf('Aucune')) + ' ' + IntToStr(PdfPagecountOf('Intro')) + ' ' + "
                "IntToStr(Ord(PdfTextWidth('abc') > 0)))"),
            "1 1 1 1 84");
  // Closes the text, merges the scripts' drawing and ends the page in this order before saving, as
  // a publication would.
  pdf.EndText();
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();
  const std::string bytes = ReadFileBytes(file);
  // Each operator must appear in the uncompressed file: the two fonts, the text, the filled
  // rectangle, the moves, lines and curve, the picture and the raw line.
  for (const char* op : {"/F13 12 Tf", "/F5 10 Tf", "(Bonjour le monde) Tj", "re f", "0 w", " m", " l", " c",
                         "/I0 Do", "% brut"})
    EXPECT_NE(bytes.find(op), std::string::npos) << op;
  // The raw text written before any page was open must not appear anywhere in the file.
  EXPECT_EQ(bytes.find("garbage!"), std::string::npos);
  // Each external reader is used only where it is installed; qpdf --check must exit with 0.
  if (HaveTool("qpdf")) {
    EXPECT_EQ(std::system(("qpdf --check '" + file + "' >/dev/null 2>&1").c_str()), 0);
  }
  if (HaveTool("pdftotext")) {
    const std::string text = Capture("pdftotext '" + file + "' - 2>/dev/null");
    EXPECT_NE(text.find("Bonjour le monde"), std::string::npos) << text;
    EXPECT_NE(text.find("Deuxieme"), std::string::npos) << text;
  }
  if (HaveTool("pdftoppm")) {
    // At 72 dpi one pixel is one point, so page pixels match PDF coordinates.
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile '" + file + "' '" + root + "page' 2>/dev/null").c_str()), 0);
    const QImage page(QString::fromStdString(root + "page.png"));
    ASSERT_FALSE(page.isNull());
    // The rectangle, filled red, 100 points in and 300 + 10 (the top margin) down.
    const QRgb inside = page.pixel(200, 360);
    EXPECT_GT(qRed(inside), 200);
    EXPECT_LT(qGreen(inside), 60);
  }
}

}  // namespace

namespace {

// Peak signal-to-noise ratio over the red, green and blue channels of two pictures of the same
// size. Example: if every channel differs by 1, mse is 1 and the result is 10 * log10(65025),
// about 48.1 dB.
double Psnr(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) sum += d * d;
    }
  const double mse = sum / (3.0 * x.width() * x.height());
  // Identical pictures give mse 0; 99 stands in for the infinite ratio. Higher means closer.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

class StretchQuality : public TLibraryTest {};

// STRETCH follows the triangle filter: closer to an independent triangle
// resampling than Qt's smooth scaling is.
TEST_F(StretchQuality, CloserToTheTriangleFilterThanSmoothScaling) {
  if (!HaveTool("convert")) VARNEL_CHECKER_MISSING() << "convert (ImageMagick) absent";
  ForceFolder(root + "IMAGES.VRN");
  QImage source(120, 90, QImage::Format_RGB32);
  // Alternating cells 3 pixels wide and 5 tall in two colour gradients give many hard edges, where
  // resampling filters differ most.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x)
      source.setPixel(x, y, ((x / 3 + y / 5) % 2) ? qRgb(250, 40 + x, 10) : qRgb(20, 200 - y, 240));
  const std::string src = root + "IMAGES.VRN/src.png", ref = root + "IMAGES.VRN/ref.png";
  ASSERT_TRUE(source.save(QString::fromStdString(src)));
  // The "!" makes ImageMagick scale to exactly 50x37, ignoring the aspect ratio, the same as the
  // script's target.
  ASSERT_EQ(std::system(("convert '" + src + "' -filter Triangle -resize 50x37! '" + ref + "' 2>/dev/null").c_str()), 0);
  // Empty output means the script ran without error.
  EXPECT_EQ(RunSource("var B, T: TBitmap; begin B := TBitmap.Create; B.LoadFromFile('" + src +
                      "'); T := TBitmap.Create; T.Width := 50; T.Height := 37; B.Stretch(T); T.SaveToFile('" + root +
                      "IMAGES.VRN/ours.png') end."),
            "");
  const QImage ours(QString::fromStdString(root + "IMAGES.VRN/ours.png")), expected(QString::fromStdString(ref));
  ASSERT_EQ(ours.size(), QSize(50, 37));
  ASSERT_EQ(expected.size(), QSize(50, 37));
  // Qt's smooth scaling of the same source, with the aspect ratio ignored too, is the comparison.
  const QImage smooth = source.scaled(50, 37, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double ourPsnr = Psnr(ours, expected), qtPsnr = Psnr(smooth, expected);
  // The script's picture must be nearer to ImageMagick's triangle result than Qt's is.
  EXPECT_GT(ourPsnr, qtPsnr) << ourPsnr << " dB against " << qtPsnr << " dB";
}

}  // namespace
