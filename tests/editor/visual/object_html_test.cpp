// The widget-free side of the visual editor's objects and text commands:
// component kinds, marker parameters, case and accent changes, the HTML of
// headings, buttons, sections, pictures and notes, and the column widths a
// table keeps in its marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/html/html_to_markup.h"
#include "editor/visual/object_html.h"

namespace {
// The single 0x05 byte that separates the parameters of a marker.
const std::string kSep(1, '\x05');
}

// The script name before the colon decides the kind, whatever its case; a name without a colon
// still counts, while an unknown name or "title.sp" gives 0.
TEST(ObjectHtml, ComponentKindByScriptNameWithoutRegardToCase) {
  const std::pair<std::string, int> cases[] = {
      {"title.spr:Niveau=1", 1}, {"FIG.SPR:", 2},          {"thumbnailimage.spr", 3}, {"RollOver.spr:Img1=a", 4},
      {"xpbutton.spr:", 5},      {"highlight-info.spr:", 6}, {"expand.spr:titre=x", 7}, {"other.spr:a=b", 0},
      {"", 0},                   {"title.sp:", 0},
  };
  for (const auto& [marker, kind] : cases) EXPECT_EQ(ComponentKind(marker), kind) << marker;
}

TEST(ObjectHtml, MarkerParametersReadSetAndRemoved) {
  const std::string marker = "table:w0%6110" + kSep + "head%611";
  // Lookup ignores the case of the name; a missing parameter or an empty marker gives an empty
  // string.
  EXPECT_EQ(GetMarkerParam(marker, "W0"), "10");
  EXPECT_EQ(GetMarkerParam(marker, "head"), "1");
  EXPECT_EQ(GetMarkerParam(marker, "w1"), "");
  EXPECT_EQ(GetMarkerParam("", "w0"), "");
  EXPECT_EQ(SetMarkerParam(marker, "head", "0"), "table:w0%6110" + kSep + "head%610");
  // A new name is appended after a separator, and an '=' inside the value is written as %61 too.
  EXPECT_EQ(SetMarkerParam(marker, "resume", "a=b"), "table:w0%6110" + kSep + "head%611" + kSep + "resume%61a%61b");
  // An empty value removes the parameter together with its separator.
  EXPECT_EQ(SetMarkerParam(marker, "w0", ""), "table:head%611");
  // Written twice, a marker stays the same.
  EXPECT_EQ(SetMarkerParam(SetMarkerParam(marker, "head", "1"), "head", "1"), marker);
}

// Only text outside tags and entity-like runs changes case; tags, their attributes and entities
// are kept.
TEST(ObjectHtml, CaseChangesFollowTheWindows1252TableAndLeaveTagsAndEntities) {
  struct TCase {
    std::string html;
    bool upper;
    std::string expected;
  };
  // "&amp" without a semicolon is text, so the X after it is lowered; when lowering, "\x9C\xFF"
  // are already lower case and stay.
  const TCase cases[] = {
      {"<b>\xE9t\xE9</b>", true, "<b>\xC9T\xC9</b>"},              // été -> ÉTÉ
      {"<B class=\"x\">\xC0 \x9C\xFF</B>", false, "<B class=\"x\">\xE0 \x9C\xFF</B>"},
      {"\x9C\xFF\xDF", true, "\x8C\x9F\xDF"},                      // œÿ -> ŒŸ, ß stays
      {"a&nbsp;b&#233;&Eacute;", true, "A&nbsp;B&#233;&Eacute;"},  // entities are case-sensitive
      {"AT&T; &amp X", false, "at&T; &amp x"},                     // "&T;" looks like one: left
      {"<span", true, "<span"},                                    // an unclosed tag stays
      {"", true, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ChangeCaseHtml(c.html, c.upper), c.expected) << c.html;
}

TEST(ObjectHtml, AccentMenuAndFirstLetter) {
  // The first character alone decides the menu: "\xC6" opens 'a', while "\xEB", 'z' and an empty
  // text give 0.
  const std::pair<std::string, char> menus[] = {
      {"abc", 'a'}, {"\xC6t\xE9", 'a'}, {"Eux", 'e'}, {"\xEA", 'e'},  {"\xEBl", 0}, {"\xCFle", 'i'},
      {"\xF1", 'n'}, {"\xD6", 'o'},     {"\xFC" "ber", 'u'}, {"\xFF", 'y'}, {"zut", 0},   {"", 0},
  };
  for (const auto& [text, menu] : menus) EXPECT_EQ(AccentMenuFor(text), menu) << text;
  // "\x63" is a plain 'c', escaped because "\xE9c" would be read as one hex escape; the first
  // letter past the tags is replaced.
  EXPECT_EQ(ReplaceFirstLetterHtml("<STRONG>ecole</STRONG>", '\xE9'), "<STRONG>\xE9\x63ole</STRONG>");
  EXPECT_EQ(ReplaceFirstLetterHtml("ecole", '\xC9'), "\xC9\x63ole");
  EXPECT_EQ(ReplaceFirstLetterHtml("<br>", 'x'), "<br>");
  EXPECT_EQ(ReplaceFirstLetterHtml("", 'x'), "");
}

TEST(ObjectHtml, AlignmentClassesAndMarker) {
  // Forms 3, 4 and 5 give p-left, p-center and p-right with the style appended after a blank; a
  // blank-only style is dropped, and form 6 gives nothing.
  EXPECT_EQ(AlignedParagraphClass(4, ""), "p-center");
  EXPECT_EQ(AlignedParagraphClass(4, "note"), "p-center note");
  EXPECT_EQ(AlignedParagraphClass(3, " "), "p-left");
  EXPECT_EQ(AlignedParagraphClass(5, "a b"), "p-right a b");
  EXPECT_EQ(AlignedParagraphClass(6, "note"), "");
  EXPECT_EQ(AlignedParagraphMarker(""), "p:_lass%61");
  EXPECT_EQ(AlignedParagraphMarker("note"), "p:_lass%61note");
}

TEST(ObjectHtml, HeadingMarkerWithAndWithoutStyle) {
  const std::string plain = "title.spr:Niveau%612" + kSep + "Signet%61true" + kSep + "Titre%61Titre";
  EXPECT_EQ(HeadingHtml("2", "Titre", ""), "<h2 vr=\"" + plain + "\">Titre</h2>");
  // A style adds a css parameter to the marker and the same class attribute.
  EXPECT_EQ(HeadingHtml("2", "Titre", "st"),
            "<h2 vr=\"" + plain + kSep + "css%61st\" class=\"st\">Titre</h2>");
  // A style or title with quotes cannot leave the attribute.
  const std::string html = HeadingHtml("1", "a", "x\" onclick=\"y");
  // This only checks that the quote does not end the attribute before onclick; the form of its
  // escaping is not fixed.
  EXPECT_EQ(html.find("\" onclick"), std::string::npos) << html;
  const std::string markup = HtmlToMarkup(HeadingHtml("2", "Titre", ""));
  EXPECT_NE(markup.find("title.spr"), std::string::npos) << markup;
  EXPECT_NE(markup.find("Titre"), std::string::npos) << markup;
}

TEST(ObjectHtml, ButtonSizesColoursAndCaption) {
  struct TCase {
    std::string marker, expectedStart;
  };
  // Width 10, an unreadable width or a missing height gives 32. "$FF" gives #FF0000, and in both
  // colour cases the border is each channel less 0x40 (B5 to 75, FF to BF).
  const TCase cases[] = {
      {"xpbutton.spr:Caption=Go" + kSep + "Width=10" + kSep + "Height=24",
       "<span width=\"32\" height=\"24\" class=\"vr-button\" "
       "style=\"padding:2px;background-color:#B5CEDE;color:#000000;border:1px solid #758E9E\""},
      {"xpbutton.spr:Caption=Go" + kSep + "Width=x" + kSep + "Height=100" + kSep + "color=$FF" + kSep +
           "fontcolor=$FFFFFF",
       "<span width=\"32\" height=\"100\" class=\"vr-button\" "
       "style=\"padding:2px;background-color:#FF0000;color:#FFFFFF;border:1px solid #BF0000\""},
      {"xpbutton.spr:Width=70" + kSep + "color=pas une couleur",
       "<span width=\"70\" height=\"32\" class=\"vr-button\" "
       "style=\"padding:2px;background-color:#B5CEDE;color:#000000;"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ButtonHtml(c.marker).rfind(c.expectedStart, 0), 0u) << ButtonHtml(c.marker);
  // An empty caption gives the marker Caption "Texte", Height 24 and Width 70, in that order.
  const std::string html = ButtonHtml(NewButtonMarker(""));
  EXPECT_NE(html.find(">Texte</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("vr=\"xpbutton.spr:Caption%61Texte" + kSep + "Height%6124" + kSep + "Width%6170\""),
            std::string::npos)
      << html;
  EXPECT_NE(ButtonHtml("xpbutton.spr:Caption=<b>&").find("&lt;b&gt;&amp;</span>"), std::string::npos);
}

TEST(ObjectHtml, ExpandAndCaptionedPictures) {
  const std::string expand = ExpandHtml("expand.spr:titre=Plus" + kSep + "contenu=<p>Suite</p>");
  EXPECT_NE(expand.find("class=\"vr-titre-expand\" vr=\"expand.spr:\">Plus<span"), std::string::npos) << expand;
  EXPECT_NE(expand.find("vr=\"expand.spr:\"><p>Suite</p><span"), std::string::npos) << expand;
  EXPECT_NE(expand.find("vr-end-expand-contenu"), std::string::npos) << expand;

  std::vector<std::string> asked;
  // The stub records each name, reports 200 by 101, and resolves every name but "absent.gif" to
  // "web/" plus the name.
  const TWebPicture web = [&asked](const std::string& name, int& width, int& height) {
    asked.push_back(name);
    width = 200;
    height = 101;
    return name == "absent.gif" ? std::string() : "web/" + name;
  };
  struct TCase {
    std::string zoom;
    std::string size;
  };
  // Zoom 50 halves 200 by 101 to 100 by 50, with the half of 101 truncated; zoom 0 and 150 keep
  // the reported size.
  for (const TCase& c : {TCase{"50", "width=\"100\" height=\"50\""}, TCase{"0", "width=\"200\" height=\"101\""},
                         TCase{"150", "width=\"200\" height=\"101\""}}) {
    asked.clear();
    const std::string html = CaptionedPictureHtml("fig.spr:img=a.gif" + kSep + "img1=b.gif" + kSep + "img2=c.gif" +
                                                      kSep + "img4=d.gif" + kSep + "zoom=" + c.zoom + kSep +
                                                      "titre=Vue",
                                                  web);
    // img, img1 and img2 are resolved in that order, and img4 is never asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"a.gif", "b.gif", "c.gif"})) << c.zoom;
    std::size_t count = 0;
    for (std::size_t at = html.find(c.size); at != std::string::npos; at = html.find(c.size, at + 1)) ++count;
    EXPECT_EQ(count, 3u) << html;
    EXPECT_NE(html.find(">Vue</div>"), std::string::npos) << html;
  }
  const std::string thumb = CaptionedPictureHtml("thumbnailimage.spr:img=absent.gif" + kSep + "legende=L", web);
  // A picture that resolves to nothing gives no img element, but the legende caption is still
  // written.
  EXPECT_EQ(thumb.find("<img"), std::string::npos) << thumb;
  EXPECT_NE(thumb.find(">L</div>"), std::string::npos) << thumb;
}

TEST(ObjectHtml, NoteIdentifiersCountOnAndNeverRepeat) {
  std::vector<std::string> grid = {"", " N1", " N2"};
  EXPECT_EQ(NewNoteIdentifier(grid), " N3");
  EXPECT_EQ(NewNoteIdentifier(grid), " N4");
  EXPECT_EQ(grid, (std::vector<std::string>{"", " N1", " N2", " N3", " N4"}));
  grid = {"", " N3", " N1"};
  // With " N3" already present in three rows, the answer is " N33" rather than a repeat.
  EXPECT_EQ(NewNoteIdentifier(grid), " N33");
  grid = {"", ""};  // an empty last row is reused
  // An empty last row takes the new identifier in place, so the grid does not grow.
  EXPECT_EQ(NewNoteIdentifier(grid), " N1");
  EXPECT_EQ(grid.size(), 2u);
  // The call drops the identifier's leading blank and is followed by a no-break space.
  EXPECT_EQ(NoteCallHtml(" N4"), "<span class=\"vr-note\" vr=\"N4\"><span vr=\"N4\">N4</span></span>\xA0");
}

TEST(ObjectHtml, ColumnWidthsFollowAddedAndDeletedColumns) {
  const auto widths = [](const std::string& marker, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += GetMarkerParam(marker, "w" + std::to_string(k)) + "|";
    return out;
  };
  const std::string two = "table:w0%6110" + kSep + "w1%6120";
  // From widths 10 and 20, adding at 0 gives 10, 10, 20, and adding at 1 gives 10, 20, 10.
  EXPECT_EQ(widths(WidthsAfterAddedColumn(two, 2, 0), 4), "10|10|20||");
  EXPECT_EQ(widths(WidthsAfterAddedColumn(two, 2, 1), 4), "10|20|10||");
  const std::string three = "table:w0%6110" + kSep + "w1%6120" + kSep + "w2%6130" + kSep + "head%611";
  // Deleting shifts the later widths down and drops the last one; other parameters such as head
  // stay.
  EXPECT_EQ(widths(WidthsAfterDeletedColumn(three, 3, 1), 3), "10|30||");
  EXPECT_EQ(widths(WidthsAfterDeletedColumn(three, 3, 2), 3), "10|20||");
  EXPECT_EQ(GetMarkerParam(WidthsAfterDeletedColumn(three, 3, 0), "head"), "1");
  // Widths step by 10: 25 goes down to 15 and 11 to 1, while 10, 8 and 0 stay, because the step
  // would reach zero or below.
  const std::pair<int, int> down[] = {{8, 8}, {25, 15}, {11, 1}, {10, 10}, {0, 0}};
  for (const auto& [from, to] : down) EXPECT_EQ(StepColumnWidth(from, false), to) << from;
  EXPECT_EQ(StepColumnWidth(25, true), 35);
}
