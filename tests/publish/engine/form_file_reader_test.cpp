// Compiled form files read back as text: every kind of value, the resource
// header, and streams that are not forms or are cut short.
#include "publish/engine/form_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"

namespace {

// A small writer of the compiled stream, so the fixture says what it holds.
struct TStream {
  std::string b;
  TStream& Byte(int v) { return b += static_cast<char>(v), *this; }
  TStream& Short(const std::string& s) { return Byte(static_cast<int>(s.size())), b += s, *this; }
  TStream& Int32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) Byte((v >> (8 * i)) & 0xFF);
    return *this;
  }
  TStream& Raw(const std::string& s) { return b += s, *this; }
};

std::string SampleForm() {
  TStream s;
  s.Raw("TPF0").Short("TFiche").Short("Fiche");
  s.Short("Left").Byte(2).Byte(0xF6);                       // int8 -10
  s.Short("Width").Byte(3).Byte(0x2C).Byte(0x01);           // int16 300
  s.Short("Tag").Byte(4).Int32(70000);                      // int32
  s.Short("Caption").Byte(6).Short("L'aide");               // short string
  s.Short("Hint").Byte(12).Int32(4).Raw("a\r\nb");          // long string with a line break
  s.Short("Scale").Byte(5).Raw(std::string("\0\0\0\0\0\0\0\xC0\xFF\x3F", 10));  // 1.5
  s.Short("Visible").Byte(8).Short("Color").Byte(7).Short("clWindow");
  s.Short("Style").Byte(11).Short("fsBold").Short("fsItalic").Byte(0);
  s.Short("Items").Byte(1).Byte(6).Short("un").Byte(6).Short("deux").Byte(0);
  s.Short("Data").Byte(10).Int32(3).Raw("\x01\xAB\xFF");
  s.Short("Columns").Byte(14).Byte(2).Byte(1).Short("Width").Byte(2).Byte(5).Byte(0).Byte(0);
  s.Short("Name2").Byte(18).Int32(2).Raw(std::string("\xE9\x00\x3A\x26", 4));  // é and a character outside the code page
  s.Byte(0);
  s.Short("TButton").Short("Ok").Short("Default").Byte(9).Byte(0).Byte(0);
  s.Byte(0xF1).Short("TPanel").Short("Herite").Byte(0).Byte(0);
  s.Byte(0);
  return s.b;
}

const char kSampleText[] =
    "object Fiche: TFiche\r\n"
    "  Left = -10\r\n"
    "  Width = 300\r\n"
    "  Tag = 70000\r\n"
    "  Caption = 'L''aide'\r\n"
    "  Hint = 'a'#13#10'b'\r\n"
    "  Scale = 1.5\r\n"
    "  Visible = False\r\n"
    "  Color = clWindow\r\n"
    "  Style = [fsBold, fsItalic]\r\n"
    "  Items = (\r\n"
    "    'un'\r\n"
    "    'deux')\r\n"
    "  Data = {\r\n"
    "    01ABFF}\r\n"
    "  Columns = <\r\n"
    "    item [1]\r\n"
    "      Width = 5\r\n"
    "    end>\r\n"
    "  Name2 = '\xE9?'\r\n"
    "  object Ok: TButton\r\n"
    "    Default = True\r\n"
    "  end\r\n"
    "  inherited Herite: TPanel\r\n"
    "  end\r\n"
    "end\r\n";

TEST(FormFileReader, CompiledFormBecomesText) {
  std::string text;
  ASSERT_TRUE(FormBinaryToText(SampleForm(), text));
  EXPECT_EQ(text, kSampleText);
  // The same stream behind the resource header.
  const std::string stream = SampleForm();
  std::string resource = std::string("\xFF\x0A\x00", 3) + "FICHE" + std::string(1, '\0') + "\x30\x10" +
                         std::string(4, '\0') + stream;
  ASSERT_TRUE(FormBinaryToText(resource, text));
  EXPECT_EQ(text, kSampleText);
}

TEST(FormFileReader, WhatIsNotAFormStaysAsRead) {
  const std::string form = SampleForm();
  std::string text;
  // Cut short anywhere, or a value tag the stream does not know: not a form.
  for (std::size_t cut : {std::size_t{4}, std::size_t{20}, form.size() / 2, form.size() - 1})
    EXPECT_FALSE(FormBinaryToText(form.substr(0, cut), text)) << cut;
  EXPECT_FALSE(FormBinaryToText(std::string("TPF0\x01X\x01Y\x01P\x63", 11), text));
  EXPECT_FALSE(FormBinaryToText("object A: TA\r\nend\r\n", text));
  EXPECT_EQ(text, "");
  // Children nested past any real form stop the reader, not the stack.
  TStream deep;
  deep.Raw("TPF0");
  for (int i = 0; i < 100000; ++i) deep.Short("T").Short("").Byte(0);
  EXPECT_FALSE(FormBinaryToText(deep.b, text));

  TempDir dir;
  WriteBytes(dir / "texte.dfm", "object A: TA\nend\n");
  EXPECT_EQ(ReadFormFileText(dir / "texte.dfm"), "object A: TA\r\nend\r\n");
  WriteBytes(dir / "binaire.dfm", SampleForm());
  EXPECT_EQ(ReadFormFileText(dir / "binaire.dfm"), kSampleText);
}

}  // namespace
