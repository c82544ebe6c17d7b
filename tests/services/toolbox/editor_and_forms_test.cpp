// Output styles and image names, editor commands, link markup, form
// resources and the small file routines of the toolbox.
#include <gtest/gtest.h>

#include <QImage>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/editor_commands.h"
#include "services/toolbox/fake_toolbox_project.h"
#include "services/toolbox/form_resources.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/toolbox_files.h"

TEST(OutputStyles, HeadingsBulletsColoursAndSizesTakeTheirDefaults) {
  // project is never passed to the routines, yet the appIni writes below change what they return.
  TFakeToolboxProject project;
  struct Case {
    const char* tag;
    const char* font;
    int size, style;
  } cases[] = {{"h1", "Arial", 20, 0}, {"H3", "Arial", 14, 0}, {"h5", "Arial", 10, 0}, {"H6", "Arial", 10, 0}};
  for (const Case& c : cases) {
    const THeadingStyle style = GetHeadingStyle(c.tag);
    EXPECT_EQ(style.FontName, c.font) << c.tag;
    EXPECT_EQ(style.Size, c.size) << c.tag;
    EXPECT_EQ(style.Style, c.style) << c.tag;
  }
  project.appIni.WriteString("Web Options", "H2", "Verdana,15,9,1,1");
  // The code "Verdana,15,9,1,1" gives style 3 from its last two flags, colour index 9, and the
  // spec letters "GI".
  EXPECT_EQ(GetHeadingStyle("h2").Style, 3);
  EXPECT_EQ(GetHeadingStyle("h2").Colour, ColorFromIndex(9));
  EXPECT_EQ(GetTagFontSpec("h2"), "h2.Verdana,15,9,GI");

  EXPECT_EQ(GetListItemPrefix(true, 7, 1), "<<FNT(Arial,12,-,G:\x95)>>");
  project.appIni.WriteString("Web Options", "Puce 3", "<<BMP(trois.gif)>>");
  // A "Puce 3" entry in Web Options replaces the default bullet for the same call.
  EXPECT_EQ(GetListItemPrefix(true, 7, 1), "<<BMP(trois.gif)>>");
  EXPECT_EQ(GetListItemPrefix(false, 1, 4), "4.");
  // The flag is global; it is reset straight away so later tests see numbered prefixes again.
  ListPrefixesOff = true;
  EXPECT_EQ(GetListItemPrefix(false, 1, 4), "");
  ListPrefixesOff = false;

  TWebPageColors colors = GetWebPageColors();
  EXPECT_EQ(colors.Background, "C0C0C0");
  EXPECT_EQ(colors.Link, "0000FF");
  EXPECT_EQ(colors.VisitedLink, "FF0000");
  EXPECT_EQ(colors.ActiveLink, "800080");

  const std::pair<int, int> sizes[] = {{8, 1}, {9, 2}, {10, 2}, {12, 3}, {14, 4}, {18, 5}, {24, 6}, {25, 7}};
  // Point sizes map onto the HTML sizes 1 to 7: 9 and 10 both give 2, and anything from 25 up
  // gives 7.
  for (const auto& [points, html] : sizes) EXPECT_EQ(PointSizeToHtmlFontSize(points), html) << points;
}

TEST(OutputStyles, RoleStylesComeFromTheProjectFileAndTheStyleTable) {
  struct TRoles : TFakeToolboxProject {
    // Index 0 gives "Titre 1" and index 7 a font code; every other index gives "Normal".
    std::string ProjectStyleName(int index) override {
      return index == 0 ? "Titre 1" : index == 7 ? "Verdana,9,-,I" : "Normal";
    }
  } project;
  EXPECT_EQ(GetRoleStyle("Titre Mati\xE8res"), "Arial,18,0,G");
  // "Titre Page" reads its font code from index 7 of the project's style names.
  EXPECT_EQ(GetRoleStyle("Titre Page"), "Verdana,9,-,I");
  EXPECT_EQ(GetRoleStyle("Titre 1"), "");
  EXPECT_EQ(ResolveStyleReference("Titre Page:texte"), "Verdana,9,-,I:texte");
  // "Important" comes from the style table's default until WriteStyle stores a new code for it.
  EXPECT_EQ(ResolveStyleReference("Important:texte"), "Arial,10,10,G:texte");
  WriteStyle("Important", "Arial,11,9,G");
  EXPECT_EQ(ResolveStyleReference("Important:texte"), "Arial,11,9,G:texte");
  TStringList names;
  names.Add("autre");
  // The role names go in front of existing entries: six are inserted, so "autre" moves to index 6.
  InsertRoleStyleNames(names);
  EXPECT_EQ(names[0], "Titre Mati\xE8res");
  EXPECT_EQ(names[5], "Texte Page");
  EXPECT_EQ(names[6], "autre");
}

TEST(ImageNames, FormatsBySizeAndNamesThatFoldTogetherStayApart) {
  TempDir folder;
  TFakeToolboxProject project(folder.Path());
  // Publish state is global; it is cleared here and restored at the end of the test.
  TPublishState saved = PublishState();
  PublishState() = TPublishState();
  WriteBytes(folder / "grande.bmp", std::string(20000, 'x'));
  WriteBytes(folder / "petite.bmp", std::string(10000, 'x'));
  project.appIni.WriteInteger("Guide", "Bmp Format", 9);
  project.appIni.WriteInteger("Guide", "Gif Max", 15);
  PrepareOutputFolder();
  // With "Bmp Format" 9 and "Gif Max" 15, 20000 bytes exceeds 15 × 1024 = 15360 and becomes a
  // JPEG, while 10000 bytes stays a GIF.
  EXPECT_EQ(GetOutputImageName(folder / "grande.bmp"), "grande.jpg");
  EXPECT_EQ(GetOutputImageName(folder / "petite.bmp"), "petite.gif");
  // "Gif Max" is a bound in kilobytes: a picture of exactly that size stays a GIF.
  WriteBytes(folder / "juste.bmp", std::string(15 * 1024, 'x'));
  WriteBytes(folder / "depasse.bmp", std::string(15 * 1024 + 1, 'x'));
  EXPECT_EQ(GetOutputImageName(folder / "juste.bmp"), "juste.gif");
  EXPECT_EQ(GetOutputImageName(folder / "depasse.bmp"), "depasse.jpg");
  // Other formats keep their type with a lower-case extension, and "jpeg" is shortened to "jpg".
  EXPECT_EQ(GetOutputImageName(folder / "photo.PNG"), "photo.png");
  EXPECT_EQ(GetOutputImageName(folder / "vue.jpeg"), "vue.jpg");
  project.appIni.WriteInteger("Guide", "Bmp Format", 2);
  project.appIni.WriteString("Guide", "Bmp Relatif", "images");
  // Format 2 makes a PNG, and "Bmp Relatif" puts images and bullets under "images/".
  EXPECT_EQ(GetOutputImageName(folder / "carte.shg"), "images/carte.png");
  EXPECT_EQ(GetBulletImageName(3), "images/vrn3.gif");
  PublishState().OutputHtmlHelp = true;
  // For HTML Help output the folder becomes "html/" instead of "images/".
  EXPECT_EQ(GetOutputImageName(folder / "carte.bmp"), "html/carte.png");
  EXPECT_EQ(GetBulletImageName(3), "html/vrn3.gif");
  PublishState().OutputHtmlHelp = false;

  // Two pictures of other folders with one name: the second gets its own.
  struct TUnderscoredNames : TImageNameSanitizer {
    // Blanks and dashes become underscores, so "mon-image" and "mon image" fold into one name.
    std::string SanitizedName(const std::string& name) override {
      std::string out = name;
      for (char& c : out)
        if (c == ' ' || c == '-') c = '_';
      return out;
    }
  } underscored;
  SetImageNameSanitizer(&underscored);
  EXPECT_EQ(GetOutputImageName("/a/mon-image.bmp"), "images/mon_image.png");
  EXPECT_EQ(GetOutputImageName("/b/mon image.bmp"), "images/mon_image_2.png");
  EXPECT_EQ(GetOutputImageName("/a/mon-image.bmp"), "images/mon_image.png");
  // The second picture gets "_2", each path keeps its name when asked again, and only one note is
  // recorded.
  EXPECT_EQ(GetOutputImageName("/b/mon image.bmp"), "images/mon_image_2.png");
  EXPECT_EQ(project.notes.size(), 1u);
  // The global sanitizer is cleared so other tests get the default.
  SetImageNameSanitizer(nullptr);

  // A real 12 × 7 picture is saved so the width and height in the src attributes can be read from
  // it.
  QImage picture(12, 7, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder / "pic.png")));
  EXPECT_EQ(GetImageSrcAttributes(folder / "pic.png"), "src=\"images/pic.png\" width=\"12\" height=\"7\"");
  project.pictures = {"autre/pic.png", folder / "pic.png"};
  EXPECT_EQ(GetPicturePathByName("PIC.png"), "ERR");  // the first entry of that name has no file
  project.pictures = {folder / "pic.png"};
  EXPECT_EQ(GetPicturePathByName("pic.png"), folder / "pic.png");
  // A name absent from the project's picture list gives "ERR".
  EXPECT_EQ(GetPicturePathByName("rien.png"), "ERR");

  WriteBytes(folder / "puces/vrn3.gif", "GIF89a");
  // The bullet is copied into the output folder's "HTML/images/".
  CopyBulletImage(folder / "puces", 3);
  EXPECT_EQ(ReadBytes(folder / "HTML/images/vrn3.gif"), "GIF89a");
  // Every folder of "base/a/b/c" is created under the root.
  CreateSubfolders(folder.Path(), "base/a/b/c");
  EXPECT_TRUE(DirectoryExists(folder / "base/a/b/c"));
  PublishState() = saved;
}

namespace {

// A source editor in memory.
struct TMemoryEditor : TSourceEditorAccess {
  bool visible = true;
  std::string selection, line, replaced;
  bool IsVisible() override { return visible; }
  std::string SelectedText() override { return selection; }
  void ReplaceSelection(const std::string& text) override { replaced = text; }
  std::string LineBeforeCaret() override { return line; }
};

}  // namespace

TEST(EditorCommands, WrapCommandsTable) {
  struct Case {
    const char* tag;
    const char* selection;
    const char* expected;
  } cases[] = {
      {"B", "", "<<WEB(b)>> <<WEB(/b)>>"},
      {"span class=\"x\"", "mot", "<<WEB(span class=\"x\")>>mot<<WEB(/span)>>"},
      {"ul", "a\r\nb", "<<WEB(ul)>><<WEB(li)>> a<<WEB(</li>)>>\r\n<<WEB(li)>> b<<WEB(</li>)>><<WEB(/ul)>>"},
      {"OL type=\"i\"", "  un \n deux", "<<WEB(ol type=\"i\")>><<WEB(li)>> un<<WEB(</li>)>>\r\n<<WEB(li)>> deux<<WEB(</li>)>><<WEB(/ol)>>"},
      {"ul", "", "<<WEB(ul)>> <<WEB(/ul)>>"},
  };
  // The tag name is lower-cased and its attributes kept; a list puts each trimmed line in its own
  // item joined by CRLF, and an empty selection leaves one blank between the tags.
  for (const Case& c : cases) {
    TMemoryEditor editor;
    editor.selection = c.selection;
    WrapSelectionInWebTag(editor, c.tag);
    EXPECT_EQ(editor.replaced, c.expected) << c.tag;
  }
  TMemoryEditor hidden;
  hidden.visible = false;
  WrapSelectionInWebTag(hidden, "b");
  // An editor that is not visible is left untouched.
  EXPECT_EQ(hidden.replaced, "");

  struct RawCase {
    const char* line;
    bool wraps;
  } raw[] = {{"texte", true},
             {"a <<WEB($html:+)>> b", false},
             {"<<WEB($html:+)>> x <<WEB($html:-)>> y", true},
             {"<<WEB($html:-)>> <<WEB($html:+)>>", false}};
  // Wrapping happens unless raw HTML is already open on the line before the caret, that is unless
  // its last "$html:+" comes after its last "$html:-".
  for (const RawCase& c : raw) {
    TMemoryEditor editor;
    editor.selection = "<p>";
    editor.line = c.line;
    EXPECT_EQ(WrapSelectionAsRawHtml(editor), c.wraps) << c.line;
    EXPECT_EQ(editor.replaced, c.wraps ? "<<WEB($html:+)>><p><<WEB($html:-)>>" : "") << c.line;
  }
  hidden.selection = "x";
  EXPECT_FALSE(WrapSelectionAsRawHtml(hidden));
}

TEST(EditorCommands, AccentMenusAndTheLinkButton) {
  const std::pair<unsigned char, char> letters[] = {
      {'A', 'a'}, {0xC6, 'a'}, {0xE0, 'a'}, {'e', 'E'}, {0xCA, 'E'}, {0xCB, 0}, {0xEB, 0}, {0xCF, 'i'},
      {0xF1, 'n'}, {0xD6, 'o'}, {0xFC, 'u'}, {0xFF, 'y'}, {0xDD, 'y'}, {'z', 0}, {0xC7, 0}};
  // Each letter maps to the menu of its accents; 0 means the letter has none.
  for (const auto& [letter, menu] : letters) EXPECT_EQ(AccentMenuOf(letter), menu) << int(letter);
  struct TMenus : TAccentMenus {
    std::string shown;
    void Popup(char menu) override { shown += menu; }
  } menus;
  TInstalled<TAccentMenus> installed(AccentMenus, SetAccentMenus, &menus);
  ShowAccentMenu('o');
  ShowAccentMenu('q');
  // Only a letter with a menu pops one up, so 'q' shows nothing.
  EXPECT_EQ(menus.shown, "o");

  struct Case {
    const char* text;
    int tag;
    const char* hint;
  } cases[] = {{"5,Voir la suite", 5, "Voir la suite"}, {" 3 ,x", 3, "x"}, {"1,la racine", 0, ""},
               {"9,trop loin", 0, ""},                   {",rien", 0, ""},   {"", 0, ""}};
  for (const Case& c : cases) {
    // The text is "number,hint" with blanks trimmed; 1, a number above the limit 8, or no number
    // gives Tag 0 and no hint.
    const TLinkButtonState state = LinkButtonState(c.text, 8);
    EXPECT_EQ(state.Tag, c.tag) << c.text;
    EXPECT_EQ(state.Hint, c.hint) << c.text;
  }
}

TEST(LinkMarkup, TargetsAndCaptionsOfLinkElements) {
  struct Case {
    const char* element;
    const char* caption;
    const char* target;
  } cases[] = {
      {"<<JMP(Voir, la suite,Suite)>>", "Voir, la suite", "Suite"},
      {"<<JMP(Texte,%Cible )>>", "Texte", "Cible"},
      {"<<MCR(ExecFile(a):Lancer)>>", "ExecFile(a)", "Lancer"},
      {"<<JMP(<<ICO(3)>>,Cible)>>", "<<ICO(3)>>", "Cible"},
      {"<<JMP(<<FNT(Arial,10,-,G:gras)>>,Cible)>>", "<<FNT(Arial,10,-,G:gras)>>", "Cible"},
      {"<<MCR(Macro:<<BMP(a.bmp)>>)>>", "Macro", "<<BMP(a.bmp)>>"},
      {"<<JMP(Seul)>>", "Seul", ""},
  };
  for (const Case& c : cases) {
    // JMP splits at the last top-level comma, so commas in the caption or inside nested elements
    // stay; MCR splits at ":"; a leading "%" and trailing blanks leave the target.
    const TLinkParts parts = SplitLinkMarkup(c.element);
    EXPECT_EQ(parts.Caption, c.caption) << c.element;
    EXPECT_EQ(parts.Target, c.target) << c.element;
  }
  EXPECT_EQ(GetLinkCaption("<<JMP(Voir,Suite)>>"), "Voir");
}

namespace {

// Covers integers of several widths, quoted strings with doubled quotes and "#" character codes,
// identifiers, sets, booleans, nil, floats with "s", "c" and "d" suffixes, string lists, binary
// data, collections, nested objects, and an inherited object with an index.
const char* const kFormText =
    "object Questionnaire: TQuestionnaire\r\n"
    "  Left = 162\r\n"
    "  Top = -123\r\n"
    "  Width = 70000\r\n"
    "  Height = 5000000000\r\n"
    "  Caption = 'L''\xE9t\xE9 \xE0 No\xEBl'\r\n"
    "  Hint = 'deux'#13#10'lignes'\r\n"
    "  Wide = 'Ohm '#937\r\n"
    "  Color = clWhite\r\n"
    "  Font.Style = [fsBold, fsItalic]\r\n"
    "  Anchors = []\r\n"
    "  AutoScroll = False\r\n"
    "  Visible = True\r\n"
    "  PopupMenu = nil\r\n"
    "  Ratio = 1.5\r\n"
    "  Big = 1e+30\r\n"
    "  Small = 0.25s\r\n"
    "  Price = 12.5c\r\n"
    "  When = 45000.5d\r\n"
    "  Items.Strings = (\r\n"
    "    'un'\r\n"
    "    'deux'\r\n"
    "    3)\r\n"
    "  Empty = ()\r\n"
    "  Data = {\r\n"
    "    0001FEFF}\r\n"
    "  Columns = <\r\n"
    "    item\r\n"
    "      Width = 10\r\n"
    "    end\r\n"
    "    item\r\n"
    "    end>\r\n"
    "  object Panel1: TPanel\r\n"
    "    Align = alTop\r\n"
    "    object RadioButton1: TRadioButton\r\n"
    "      Caption = ''\r\n"
    "    end\r\n"
    "  end\r\n"
    "  inherited Bouton: TButton [2]\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST(FormResources, TextToBinaryToTextIsUnchanged) {
  const std::string binary = FormTextToBinary(kFormText);
  EXPECT_EQ(binary.substr(0, 4), "TPF0");
  // Both directions are checked, so no value kind is lost or rewritten on the way.
  EXPECT_EQ(FormBinaryToText(binary), kFormText);
  EXPECT_EQ(FormTextToBinary(FormBinaryToText(binary)), binary);

  TempDir folder;
  SaveFormTextAsResource(folder / "Questionnaire.dfm", kFormText);
  // The same text survives being saved as a resource file and loaded back.
  EXPECT_EQ(LoadFormResourceAsText(folder / "Questionnaire.dfm"), kFormText);

  // Singles and dates read at their own width: the shortest text of a value
  // comes back as that value, not as a neighbour rounded twice.
  for (const char* number : {"1.801433005645805e-226d", "0.1d", "3.4028235e+38s", "1e-45s", "45000.5d"}) {
    const std::string form = std::string("object F: TF\r\n  V = ") + number + "\r\nend\r\n";
    // Each number must come back written exactly as it went in.
    EXPECT_EQ(FormBinaryToText(FormTextToBinary(form)), form) << number;
  }

  // The layout of a small form, byte by byte.
  const std::string small = FormTextToBinary("object F: TF\r\n  Left = 300\r\n  Caption = 'a'\r\n  Ok = True\r\nend\r\n");
  // After the signature come the class and object names, each with a length byte; 300 is a type
  // byte 03 then 0x012C written low byte first as 2C 01; "a" is type 06 with length 1; True is
  // type 09 with no payload; two zero bytes close the property list and the child list.
  const std::string expected = std::string("TPF0") + "\x02TF" + "\x01" "F" + "\x04Left" + "\x03\x2c\x01" +
                               "\x07" "Caption" + "\x06\x01" "a" + "\x02Ok" + "\x09" + std::string(2, '\0');
  EXPECT_EQ(small, expected);
  // Long strings, upper-case keywords and "+" joins are read too.
  const std::string joined = FormBinaryToText(FormTextToBinary(
      "Object F: TF\n  Caption = 'ab' +\n    'cd'\n  Long = '" + std::string(300, 'x') + "'\nEnd\n"));
  // Upper-case keywords and bare LF are read, the "+" join becomes one string, and the
  // 300-character string comes back whole; the output is written with CRLF.
  EXPECT_EQ(joined, "object F: TF\r\n  Caption = 'abcd'\r\n  Long = '" + std::string(300, 'x') + "'\r\nend\r\n");
}

TEST(FormResources, BadFilesRaiseAFrenchErrorNamingTheFile) {
  const std::string binary = FormTextToBinary(kFormText);
  TempDir folder;
  WriteBytes(folder / "texte.dfm", "object F: TF\r\nend\r\n");
  try {
    // A text form is not a binary resource and must be refused with the file's name in the
    // message.
    LoadFormResourceAsText(folder / "texte.dfm");
    FAIL() << "no error";
  } catch (const EFormResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("texte.dfm"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("n'est pas une ressource de fiche"), std::string::npos);
  }
  // Every cut of a good resource is refused, none crashes.
  for (std::size_t length = 0; length < binary.size(); ++length)
    EXPECT_THROW(FormBinaryToText(binary.substr(0, length), "coupe.dfm"), EFormResourceError) << length;
  try {
    FormBinaryToText(binary.substr(0, binary.size() / 2), "coupe.dfm");
  } catch (const EFormResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("coupe.dfm"), std::string::npos);
    // The message names the file and says it is cut short.
    EXPECT_NE(std::string(e.what()).find("tronqu"), std::string::npos);
  }
  // Deep nesting is refused, not followed down the stack.
  std::string deep = "TPF0\x01" "F\x01" "F\x01L";
  for (int i = 0; i < 100000; ++i) deep += '\x01';
  // 100000 nested bytes must raise the error rather than recurse that deep.
  EXPECT_THROW(FormBinaryToText(deep, "profond.dfm"), EFormResourceError);
  EXPECT_THROW(FormTextToBinary("object F: TF\r\n  Caption = 'ouvert\r\nend\r\n", "t.txt"), EFormResourceError);
  EXPECT_THROW(FormTextToBinary("objet F: TF\r\nend\r\n", "t.txt"), EFormResourceError);
  // An unclosed string, a misspelled keyword and an odd number of hex digits are each refused.
  EXPECT_THROW(FormTextToBinary("object F: TF\r\n  Data = {ABC}\r\nend\r\n", "t.txt"), EFormResourceError);
}

TEST(ToolboxFiles, FoldersShortPathsTextsAndSections) {
  TempDir folder;
  EXPECT_FALSE(CreateDirectoryPath("  "));
  EXPECT_TRUE(CreateDirectoryPath(folder / "a/b/c/"));
  EXPECT_TRUE(DirectoryExists(folder / "a/b/c"));
  // Creating an existing folder again gives true.
  EXPECT_TRUE(CreateDirectoryPath(folder / "a/b/c"));  // an existing folder is no error

  WriteBytes(folder / "Dossier/Fichier.TXT", "un\ndeux");
  EXPECT_EQ(GetShortPathName(folder / "Dossier/Fichier.TXT"), folder / "Dossier/Fichier.TXT");
  // The lookup ignores case and returns the path as it is on disk, or empty text if nothing is
  // found.
  EXPECT_EQ(GetShortPathName(folder / "dossier/fichier.txt"), folder / "Dossier/Fichier.TXT");
  EXPECT_EQ(GetShortPathName(folder / "absent/fichier.txt"), "");
  // LF lines come back as CRLF lines with a final CRLF.
  EXPECT_EQ(LoadTextFromFile(folder / "Dossier/Fichier.TXT"), "un\r\ndeux\r\n");

  TIniFile32 ini("");
  ini.WriteString("S", "a", "1");
  ini.WriteString("S", "b", "");
  TStringList values;
  values.Add("ancien");
  ReadIniSectionValues(ini, "S", values);
  // The list is replaced, not added to, and an empty value is read as "0".
  EXPECT_EQ(values.Text(), "a=1\r\nb=0\r\n");

  EXPECT_EQ(LoadResourceText(11), "Ce mod\xE8le existe d\xE9j\xE0 - Ecraser ?");
  EXPECT_EQ(LoadResourceText(12), "Nom de projet incorrect");
  // An unknown resource number gives empty text.
  EXPECT_EQ(LoadResourceText(13), "");
}
