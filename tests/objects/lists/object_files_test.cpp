// List and menu files: written, read back, their escapes and their bad forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/checkers.h"
#include "common/test_support.h"
#include "objects/lists/list_file.h"
#include "objects/lists/menu_file.h"
#include "platform/external_check.h"
#include "platform/vcl/sysutils.h"

namespace {

TObjectEntry Entry(const std::string& caption, std::vector<TObjectEntry> children = {}) {
  return {caption, "", "image", std::move(children)};
}

// A four-level nested entry must read back unchanged, so this checks that the file keeps the
// nesting and not just the first level of items.
TEST(ListFile, EntriesAndSettingsReadBackAsWritten) {
  TempDir dir;
  TxdataDocument doc;
  doc.SetName(kListRoot);
  // The first entry holds every character that captions and links escape, the second nests four
  // deep, and the third carries the Windows-1252 byte 0xE9 and a link with "&" but no icon.
  const std::vector<TObjectEntry> entries = {
      {"Dit \"bonjour\" <b> & 100%", "@12>ancre", "image", {}},
      Entry("Un", {Entry("Deux", {Entry("Trois", {Entry("Quatre")})})}),
      {"Caf\xE9", "http://x.example/?a=1&b=2", "", {}},
  };
  // The expected bytes below show these seven values as the root's attributes, from typelist to
  // start="5".
  const TListSettings settings{true, true, "boite", "b1", "liste", "l1", 5};
  WriteListSettings(doc, settings);
  WriteObjectEntries(doc, entries);
  SaveObjectFile(doc, dir / "SCRIPT/essai.lst");

  const std::string bytes = ReadBytes(dir / "SCRIPT/essai.lst");
  // rfind from position 0 can only match at 0, so this is a starts-with test. The quote, "<" and
  // ">" become %34%, %60% and %62%, "&" becomes &amp;, a lone "%" stays as it is, and the empty
  // link of "Un" writes no link attribute.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" ?>\r\n<Liste typelist=\"ol\" div=\"true\" cssdiv=\"boite\" iddiv=\"b1\" "
                        "csslist=\"liste\" idlist=\"l1\" start=\"5\"><item caption=\"Dit %34%bonjour%34% %60%b%62% "
                        "&amp; 100%\" link=\"@12%62%ancre\" icon=\"image\"/><item caption=\"Un\" icon=\"image\">",
                        0),
            0u)
      << bytes;
  // The declaration takes 22 characters and its "\r\n" sits at offsets 22 and 23, so searching
  // from 25 covers the whole root element.
  EXPECT_EQ(bytes.find('\n', 25), std::string::npos) << "the root stands on one line";

  TxdataDocument back;
  // Loaded is returned because the saved root name matches kListRoot.
  ASSERT_EQ(LoadObjectFile(back, dir / "SCRIPT/essai.lst", kListRoot), TObjectFileLoad::Loaded);
  EXPECT_EQ(ReadListSettings(back), settings);
  // Comparing whole vectors checks captions, links, icons and children, so each escape must decode
  // back to the original byte.
  EXPECT_EQ(ReadObjectEntries(back), entries);

  // Saved again unchanged (the entries replaced in place).
  WriteObjectEntries(back, ReadObjectEntries(back));
  // The byte comparison shows that reading and writing again keep the attribute order and the
  // escapes stable.
  SaveObjectFile(back, dir / "again.lst");
  EXPECT_EQ(ReadBytes(dir / "again.lst"), bytes);

  // Accented letters are character references: the file is plain ASCII.
  EXPECT_NE(bytes.find("caption=\"Caf&#233;\""), std::string::npos) << bytes;
  // The cast matters because a plain char may be signed, and then bytes of 0x80 and above would
  // compare as negative.
  EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0);

  // XML readers take the file, accented captions included.
  if (RunCapture("command -v xmllint").exitCode == 0) {
    // A fresh document is used here, so the check covers a file written in one pass rather than
    // one that was read and rewritten.
    TxdataDocument plain;
    plain.SetName(kListRoot);
    WriteListSettings(plain, settings);
    WriteObjectEntries(plain, entries);
    SaveObjectFile(plain, dir / "plain.lst");
    // xmllint --noout prints nothing for a well-formed file and exits non-zero when parsing fails.
    const TCommandResult r = RunCapture("xmllint --noout " + ShellQuote(dir / "plain.lst"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
  } else {
    // The missing tool is recorded instead of failing the test.
    NoteCheckerMissing("xmllint is not installed");
  }
}

TEST(ListFile, StartIsWrittenFromTwoAndOlderFilesStillRead) {
  struct Case {
    int start;
    const char* attribute;
  } cases[] = {{0, nullptr}, {1, nullptr}, {2, "2"}, {9, "9"}};
  for (const Case& c : cases) {
    TxdataDocument doc;
    doc.SetName(kListRoot);
    WriteListSettings(doc, TListSettings{true, false, "", "", "", "", c.start});
    // An absent attribute reads as "", and the expectation relies on that.
    EXPECT_EQ(doc.GetAttribute("start"), c.attribute ? c.attribute : "") << c.start;
  }
  // A file of an older writer: bare "&", no "start", other children kept.
  TempDir dir;
  // This file is not strict XML because of the bare "&" in a quoted value, and its start is not a
  // number, yet it must still load.
  WriteBytes(dir / "old.lst",
             "<?xml version=\"1.0\" ?>\r\n<Liste typelist=\"ul\" div=\"false\" start=\"x\"><note>garder</note>"
             "<item caption=\"A & B\" icon=\"image\"><item caption=\"C\"/></item></Liste>");
  TxdataDocument doc;
  ASSERT_EQ(LoadObjectFile(doc, dir / "old.lst", kListRoot), TObjectFileLoad::Loaded);
  // The non-numeric start="x" falls back to 0 instead of raising an error.
  EXPECT_EQ(ReadListSettings(doc).Start, 0);
  const auto entries = ReadObjectEntries(doc);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Caption, "A & B");
  EXPECT_EQ(entries[0].Children.at(0).Caption, "C");
  WriteObjectEntries(doc, entries);
  // WriteObjectEntries replaces only the item children, so the unknown <note> element survives the
  // rewrite.
  EXPECT_NE(doc.GetXml().find("<note>garder</note>"), std::string::npos) << doc.GetXml();
  // A bare "&" that was tolerated on reading is written back in escaped form.
  EXPECT_NE(doc.GetXml().find("caption=\"A &amp; B\""), std::string::npos) << doc.GetXml();
}

TEST(ObjectFiles, ValuesAreWrittenInAsciiAndReadBackWhateverTheWriter) {
  struct Case {
    const char* text;     // Windows-1252
    const char* written;  // as files written now hold it
  } cases[] = {
      {"Caf\xE9 & th\xE9", "Caf&#233; &amp; th&#233;"},
      {"\x80 \x9C \xFF", "&#8364; &#339; &#255;"},
      {"&#233; tel quel", "&amp;#233; tel quel"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Each case is checked both ways: encoding gives the stored text and decoding gives back the
    // Windows-1252 bytes. Byte 0x80 maps to 8364 and 0x9C to 339, which are their Unicode code
    // points.
    EXPECT_EQ(EncodeObjectValue(c.text), c.written) << c.text;
    EXPECT_EQ(DecodeObjectValue(c.written), c.text) << c.written;
  }
  // Older files and hand-made ones: raw bytes, bare '&', hexadecimal
  // references; what Windows-1252 cannot hold, and malformed references,
  // stay as written.
  struct Read {
    const char* stored;
    const char* text;
  } reads[] = {
      {"Caf\xE9 & cie", "Caf\xE9 & cie"},
      {"&#xE9;&#XE8;", "\xE9\xE8"},
      {"&#8364;", "\x80"},
      {"&#12354; &#0; &#; &#12 &#x; &amp", "&#12354; &#0; &#; &#12 &#x; &amp"},
  };
  // These cases are checked for reading only, because the encoder never produces these stored
  // forms. 12354 has no Windows-1252 byte, and the other references are malformed, so all of them
  // stay literal.
  for (const Read& r : reads) EXPECT_EQ(DecodeObjectValue(r.stored), r.text) << r.stored;
}

TEST(ObjectFiles, BadFilesAreRefusedWithAFrenchMessage) {
  TempDir dir;
  struct Case {
    const char* bytes;
    // The load value is only compared when the call returns without throwing.
    TObjectFileLoad load;  // when no error is raised
    bool error;
  } cases[] = {
      {"<?xml version=\"1.0\" ?>\r\n<Liste typelist=\"ul\"><item caption=\"a\"", TObjectFileLoad::Loaded, true},
      {"<?xml version=\"1.0\" ?>\r\n<Liste><item caption=\"a\"></Liste>", TObjectFileLoad::Loaded, true},
      {"\x89PNG\r\n\x1A\nbinaire", TObjectFileLoad::Loaded, true},
      {"<?xml version=\"1.0\" ?>\r\n<menu auto=\"false\"/>", TObjectFileLoad::WrongRoot, false},
      {"<?xml version=\"1.0\" ?>\r\n<liste/>", TObjectFileLoad::Loaded, false},
  };
  // An unclosed root, mismatched tags and a PNG header all throw. A menu root gives WrongRoot, and
  // "<liste/>" loads, so the root name is compared without regard to letter case.
  for (const Case& c : cases) {
    WriteBytes(dir / "f.lst", c.bytes);
    TxdataDocument doc;
    try {
      EXPECT_EQ(LoadObjectFile(doc, dir / "f.lst", kListRoot), c.load) << c.bytes;
      EXPECT_FALSE(c.error) << c.bytes;
    } catch (const Exception& e) {
      EXPECT_TRUE(c.error) << c.bytes;
      // The message must contain both the French phrase and the file's path.
      EXPECT_NE(std::string(e.what()).find("ce n'est pas un fichier XML correct"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("f.lst"), std::string::npos) << e.what();
    }
  }
  TxdataDocument doc;
  // A missing file is not an error: the document is created with the root "menu".
  EXPECT_EQ(LoadObjectFile(doc, dir / "absent.mnu", kMenuRoot), TObjectFileLoad::Created);
  EXPECT_EQ(doc.Name(), "menu");
  // The message is the path, then "\r\n", then the sentence about menus.
  EXPECT_EQ(NotAnObjectFileMessage("/p/x.mnu"), "/p/x.mnu\r\nN'est pas un fichier de menu !");
}

TEST(ListFile, LinesBecomeANewListUnderAFreeName) {
  TempDir dir;
  const std::string script = dir / "SCRIPT/";
  // Three names count, including the one in a subfolder with the ".LST" extension, while note.txt
  // does not.
  for (const char* name : {"liste.lst", "autre.lst", "sous/trois.LST", "note.txt"}) WriteBytes(script + name, "x");
  EXPECT_EQ(ExistingListNames(script).size(), 3u);
  // The code returned is a REF to the new file. That file has no "\r\n" after its declaration, and
  // each CRLF-separated line of the text becomes one item.
  EXPECT_EQ(WriteLinesAsList(script, "liste", "puces", "ol", "Un \"1\"\r\nDeux <2>"), "<<REF(liste4.lst)>>");
  EXPECT_EQ(ReadBytes(script + "liste4.lst"),
            "<?xml version=\"1.0\" ?><Liste typelist=\"ol\" div=\"false\" csslist=\"puces\"><item caption=\"Un "
            "%34%1%34%\" icon=\"image\"/><item caption=\"Deux %60%2%62%\" icon=\"image\"/></Liste>");
  // A free name is kept; the class is written even empty; numbers go on
  // past names taken.
  EXPECT_EQ(WriteLinesAsList(script, "neuve", "", "ul", "A"), "<<REF(neuve.lst)>>");
  EXPECT_NE(ReadBytes(script + "neuve.lst").find("<Liste typelist=\"ul\" div=\"false\" csslist=\"\">"),
            std::string::npos);
  // With "a" and "a3" taken, the next name given is "a4".
  EXPECT_EQ(FreeListName("a", {"a", "a3", "b"}), "a4");
  TxdataDocument doc;
  ASSERT_EQ(LoadObjectFile(doc, script + "liste4.lst", kListRoot), TObjectFileLoad::Loaded);
  // The second caption's %60% and %62% decode back to "<" and ">".
  EXPECT_EQ(ReadObjectEntries(doc).at(1).Caption, "Deux <2>");
}

TEST(MenuFile, SettingsAreNormalisedAsTheDesignerSavesThem) {
  using Written = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* attributes;  // of the file read
    int size;                // as shown
    Written written;         // attributes as saved, in part
  } cases[] = {
      {"type=\"classic\" fonte-size=\"14\" fonte-size-unit=\"medium\" max=\"2\"", 0,
       {{"orient", "hbr"}, {"type", "office"}, {"fonte-name", "Verdana, Arial"}, {"fonte-size", "0"},
        {"fonte-size-unit", "medium"}, {"max", "2"}}},
      {"fonte-size=\"0\" max=\"1\"", 12, {{"fonte-size", "12"}, {"fonte-size-unit", "pt"}}},
      {"fonte-size=\"x\" fonte-size-unit=\"furlong\" max=\"3\"", 0, {{"fonte-size", "0"}, {"fonte-size-unit", "furlong"}}},
      {"orient=\"vbr\" border-width=\"10\" border-width-unit=\"px\" max=\"4\"", 12,
       {{"orient", "vbr"}, {"border-width", "10"}, {"border-width-unit", "px"}, {"auto", "false"}}},
      {"color=\"#000\" fonte-color=\"#FFFFFF\" color-actif=\"#8080ff\" color-border=\"#bfb082\" max=\"1\"", 12,
       {{"color", "#000"}, {"color-actif", "#8080FF"}, {"color-border", "#BFB082"}, {"color-border-hover", "#BFB082"},
        {"color-border-split", "#BFB082"}, {"fonte-color", "#FFF"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "m.mnu", std::string("<?xml version=\"1.0\" ?>\r\n<menu ") + c.attributes + "/>");
    TxdataDocument doc;
    ASSERT_EQ(LoadObjectFile(doc, dir / "m.mnu", kMenuRoot), TObjectFileLoad::Loaded);
    const TMenuSettings s = ReadMenuSettings(doc);
    EXPECT_EQ(s.FontSize, c.size) << c.attributes;
    EXPECT_EQ(s.Style, TMenuStyle::Office) << c.attributes;
    WriteMenuSettings(doc, s);
    // Only the listed attributes are checked, which is the "in part" in the field comment above.
    for (const auto& [name, value] : c.written) EXPECT_EQ(doc.GetAttribute(name), value) << c.attributes << " " << name;
  }
  // The designer's defaults of a new menu, and a unit left empty.
  TMenuSettings fresh;
  fresh.FontUnit.clear();
  // Even with the unit cleared and the size set to 0, the output writes 12 pt, the same as the
  // second case, and the attribute order is fixed.
  fresh.FontSize = 0;
  TxdataDocument doc;
  doc.SetName(kMenuRoot);
  WriteMenuSettings(doc, fresh);
  EXPECT_EQ(doc.GetXml(),
            "<menu orient=\"hbr\" type=\"tree\" fonte-name=\"Verdana, Arial\" fonte-size=\"12\" "
            "fonte-size-unit=\"pt\" max=\"1\" color=\"#FFF\" color-actif=\"#8080FF\" color-border=\"#BFB082\" "
            "color-border-hover=\"#BFB082\" color-border-split=\"#BFB082\" fonte-color=\"#000\" border-width=\"22\" "
            "border-width-unit=\"px\" auto=\"false\"/>");
}

TEST(MenuFile, AMissingOrNonNumericDepthStopsTheReading) {
  for (const char* attributes : {"", "max=\"\"", "max=\"deux\""}) {
    TxdataDocument doc;
    doc.SetName(kMenuRoot);
    // Add takes the whole name="value" text as a single string.
    if (*attributes != '\0') doc.Attributes().Add(attributes);
    try {
      // Reaching the next line means no EConvertError was thrown for a missing, empty or
      // non-numeric depth.
      ReadMenuSettings(doc);
      ADD_FAILURE() << attributes;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("Profondeur du menu"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
