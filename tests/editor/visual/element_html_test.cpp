// The editor HTML of the inserted objects: exact texts, the author's text
// escaped, and what the reverse conversion reads back from each; the
// heading dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "editor/html/html_to_markup.h"
#include "editor/visual/editor_hooks.h"
#include "editor/visual/element_html.h"

// Every expectation is an exact string, so attribute order, letter case and spacing in the
// builders are part of their result.
TEST(ElementHtml, BlocksAreWrittenExactly) {
  EXPECT_EQ(EndMarkerHtml("if"), "<span CONTENTEDITABLE=\"false\"class=\"vr-end-if\" vr=\"if\"></span>");
  EXPECT_EQ(PdfBreakHtml(4), "<div class=\"vr-pdf-no-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break OFF</div>");
  EXPECT_EQ(PdfBreakHtml(5), "<div class=\"vr-pdf-ok-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">Break ON</div>");
  EXPECT_EQ(PdfBreakHtml(6), "<div class=\"vr-pdf-page-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">PAGE Break</div>");
  EXPECT_EQ(PdfBreakHtml(7), "");
  // With nothing selected, the raw block holds the word "code", followed by the same end marker
  // span that EndMarkerHtml("html") writes.
  EXPECT_EQ(RawHtmlBlockHtml(""),
            "<div class=\"vr-tag-html\" vr=\"html\">code<span CONTENTEDITABLE=\"false\"class=\"vr-end-html\" "
            "vr=\"html\"></span></div>");
  // A division without selection holds one blank; its marker names the style when one applies.
  EXPECT_EQ(DivisionHtml("", ""), "<div class=\"vr-div\" vr=\"div:\"> </div>");
  // The selection goes in unchanged, and the style appears only in the marker, after "_lass%61";
  // the class attribute stays vr-div.
  EXPECT_EQ(DivisionHtml("<p>x</p>", "encadre"), "<div class=\"vr-div\" vr=\"div:_lass%61encadre\"><p>x</p></div>");
  // Unlike a division, a preformatted block puts its style in both the class attribute and the
  // marker; an empty style leaves class="" and a bare "pre:" marker.
  EXPECT_EQ(PreformattedHtml("", "code"), "<pre class=\"code\" vr=\"pre:_lass%61code\"> </pre>");
  EXPECT_EQ(PreformattedHtml("a", ""), "<pre class=\"\" vr=\"pre:\">a</pre>");
}

TEST(ElementHtml, ConditionBlocks) {
  // With form 1, the selection " <p>x</p> " loses its outer blanks and follows the condition
  // division, and the if end marker closes the block.
  EXPECT_EQ(ConditionBlockHtml(1, "PRO", " <p>x</p> "),
            "<div class=\"vr-if\" vr=\"if:condi%61PRO\"><div vr=\"condi\" class=\"vr-if-condition\">PRO</div><p>x</p>"
            "<span CONTENTEDITABLE=\"false\"class=\"vr-end-if\" vr=\"if\"></span></div>");
  // Form 2 adds an else division before the if end marker; it holds a no-break space and its own
  // end marker.
  EXPECT_EQ(ConditionBlockHtml(2, "A", ""),
            "<div class=\"vr-if\" vr=\"if:condi%61A\"><div vr=\"condi\" class=\"vr-if-condition\">A</div>"
            "<div class=\"vr-else\" vr=\"else\">\xA0<span CONTENTEDITABLE=\"false\"class=\"vr-end-else\" vr=\"else\"></span>"
            "</div><span CONTENTEDITABLE=\"false\"class=\"vr-end-if\" vr=\"if\"></span></div>");
  // The condition the author typed is text of the page, and a value of the marker.
  EXPECT_NE(ConditionBlockHtml(1, "a<b&\"c", "").find(">a&lt;b&amp;\"c</div>"), std::string::npos);
  // The two escapings differ: on the page '<' and '&' become entities and '"' stays, while in the
  // marker '<' and '"' become %60 and %34 and '&' stays.
  EXPECT_NE(ConditionBlockHtml(1, "a<b&\"c", "").find("vr=\"if:condi%61a%60b&%34c\""), std::string::npos);
  // Refused: no form, no condition, a heading at the start of the selection.
  EXPECT_EQ(ConditionBlockHtml(0, "A", "x"), "");
  // Each refusal yields an empty string; the heading check skips leading blanks and matches the
  // tag in either case.
  EXPECT_EQ(ConditionBlockHtml(1, "", "x"), "");
  EXPECT_EQ(ConditionBlockHtml(1, "A", "  <H2>Titre</H2>"), "");
  EXPECT_EQ(ConditionBlockHtml(1, "A", "<h3>Titre</h3>"), "");
}

TEST(ElementHtml, BookmarksAndLinks) {
  const TObjectArgument plain = ParseObjectArgument("", "icb");
  // The blank in the name becomes an underscore in the name attribute, and the caption follows the
  // empty anchor as plain text.
  EXPECT_EQ(BookmarkHtml("mon signet", plain, "mon signet"),
            "<a name=\"mon_signet\" class=\"vr-signet-link\" vr=\"icb:\"></a>mon signet");
  EXPECT_EQ(BookmarkHtml("a\"b<c", plain, ""), "<a name=\"a&quot;b&lt;c\" class=\"vr-signet-link\" vr=\"icb:\"></a>");
  // The argument text is the kind, a colon, then name=value pairs separated by CR LF and a 0x05
  // byte.
  const TObjectArgument args = ParseObjectArgument("wmcr:link=http://x\r\n\x05win=w", "wmcr");
  EXPECT_EQ(args.Kind, "wmcr");
  EXPECT_EQ(args.Value("link"), "http://x");
  EXPECT_EQ(args.Value("win"), "w");
  // Written back, each '=' becomes %61, and the pairs are separated by the 0x05 byte alone,
  // without the CR LF.
  EXPECT_EQ(WebLinkHtml(args, "ici"), "<a class=\"vr-www-link\" vr=\"wmcr:link%61http://x\x05win%61w\">ici</a>");
  // Topic link captions: blanks kept outside the link, list items around it,
  // colons written as "#58#".
  TLinkCaption c = SplitLinkCaption(" voir: ici ");
  // In " voir: ici ", the leading blank becomes a non-editable no-break space and the colon
  // becomes "#58#"; the inner blank stays, and the trailing one goes to After.
  EXPECT_EQ(c.Before, "<span class=\"vr-true-space\" CONTENTEDITABLE=\"false\">\xA0</SPAN>");
  EXPECT_EQ(c.Caption, "voir#58# ici");
  EXPECT_EQ(c.After, " ");
  c = SplitLinkCaption("<LI>un</LI>");
  EXPECT_EQ(c.Before, "<LI>");
  EXPECT_EQ(c.Caption, "un");
  EXPECT_EQ(c.After, "</LI>");
}

TEST(ElementHtml, QuickTables) {
  // The arguments are last indexes, so (2, 1) gives three columns of width 50 and two rows; each
  // row ends with CR LF.
  const std::string html = QuickTableHtml(2, 1);
  EXPECT_EQ(html.substr(0, html.find('>') + 1), "<TABLE vr=\"table:w0%6150&#5;w1%6150&#5;w2%6150&#5;\">");
  const std::string row = "<TR><TD width=\"50\">\xA0</TD><TD width=\"50\">\xA0</TD><TD width=\"50\">\xA0</TD></TR>\r\n";
  EXPECT_EQ(html, "<TABLE vr=\"table:w0%6150&#5;w1%6150&#5;w2%6150&#5;\">" + row + row + "</TABLE>");
  // The sizes the dialog answers, and the largest table a page takes.
  struct TCase {
    int result, column, row;
    const char *columns, *rows;
    bool insert;
    int lastColumn, lastRow;
  };
  // Answer 1 passes 2 and 1 through, and 2 and 0 refuse; answer 4 turns "3" and "4" into last
  // indexes 2 and 3, trims " 2 " to 1, and refuses "abc" or an empty text.
  const TCase cases[] = {
      {1, 2, 1, "", "", true, 2, 1},       {2, 2, 1, "", "", false, 0, 0},      {4, 0, 0, "3", "4", true, 2, 3},
      {4, 0, 0, "abc", "2", false, -1, 1}, {4, 0, 0, "2", "", false, 1, -1},     {0, 5, 5, "", "", true, 0, 0},
      {4, 0, 0, " 2 ", "1", true, 1, 0},
  };
  for (const TCase& t : cases) {
    // Both outputs start at 7 so that a write is visible; they are checked only when an insertion
    // is expected.
    int c = 7, r = 7;
    EXPECT_EQ(QuickTableSize(t.result, t.column, t.row, t.columns, t.rows, c, r), t.insert) << t.columns;
    if (t.insert) {
      EXPECT_EQ(c, t.lastColumn);
      EXPECT_EQ(r, t.lastRow);
    }
  }
  EXPECT_TRUE(QuickTableFits(kQuickTableMaxColumns - 1, 0));
  EXPECT_FALSE(QuickTableFits(99, 1));  // 100 columns
  EXPECT_FALSE(QuickTableFits(9, 999));  // 10,000 cells
  EXPECT_FALSE(QuickTableFits(-1, 0));
  // The builder refuses 100 columns too and writes nothing.
  EXPECT_EQ(QuickTableHtml(99, 0), "");
}

TEST(ElementHtml, ListsFieldsAndFiles) {
  EXPECT_EQ(ListHtml("ul", {"un", "<strong>deux</strong>"}, "", false), "<ul><li>un</li><li><strong>deux</strong></li></ul>");
  // A style beginning with '#' becomes an id without the '#'; any other style becomes a class.
  EXPECT_EQ(ListHtml("ol", {"a"}, "#plan", false), "<ol id=\"plan\"><li>a</li></ol>");
  // A nested list starts with CR LF and ends with "</li>", which closes the item it sits in.
  EXPECT_EQ(ListHtml("ol", {"a"}, "liste", true), "\r\n<ol class=\"liste\"><li>a</li></ol></li>");
  EXPECT_EQ(ListHtml("ul", {}, "", false), "");
  EXPECT_EQ(FieldHtml("[#date]", "1<2"), "<span class=vr-champ vr=\"[#date]\"><SPAN vr=\"[#date]\">1&lt;2</SPAN></span>");
  EXPECT_EQ(FileListHtml("plan", "<ul><li>x</li></ul>"),
            "<div class=\"vr-liste\" CONTENTEDITABLE=\"false\" vr=\"plan.lst\"><ul><li>x</li></ul>"
            "<span vr=\"liste\" class=\"vr-composant-edit\">Modifier</span></div>");
  // The icon path is the third argument with "file.png" appended, and the shown name drops the
  // folder and the extension.
  EXPECT_EQ(FileReferenceHtml("docs/lisez-moi.txt", "<p>x</p>", "/w/SYSTEM.VRN/VISUAL-DESIGN/"),
            "<span class=\"vr-composant\" CONTENTEDITABLE=\"false\" style=\"background-image:url(/w/SYSTEM.VRN/"
            "VISUAL-DESIGN/file.png)\" vr=\"docs/lisez-moi.txt\"><p>x</p><span vr=\"spr\" class=\"vr-composant-name\">"
            "lisez-moi</span><span class=\"vr-composant-edit\">Modifier</span></span>");
}

TEST(ElementHtml, TheReverseConversionReadsEachObjectBack) {
  struct TCase {
    std::string html;
    std::string markup;
  };
  TObjectArgument web = ParseObjectArgument("", "wmcr");
  web.Set("link", "http://exemple.fr");
  web.Set("class", "");
  web.Set("win", "");
  TObjectArgument topic = ParseObjectArgument("", "mcr");
  topic.Set("macro", "@12");
  // Each builder's output must read back to its markup: a paragraph becomes an alignment marker
  // and a paragraph end, a field keeps only its marker, and both file objects become REF.
  const TCase cases[] = {
      {PdfBreakHtml(6), "<<PDF(break)>>"},
      {PdfBreakHtml(4), "<<PDF(breakoff)>>"},
      {PdfBreakHtml(5), "<<PDF(breakon)>>"},
      {RawHtmlBlockHtml("<b>x</b>"), "<<WEB($html:+)>><b>x</b><<WEB($html:-)>>"},
      {DivisionHtml("<p>x</p>", "cadre"), "<<DIV(cadre)>><<ALIGNE : ,Gauche>>x<<\xB6>>\r\n<<DIV(END)>>"},
      {PreformattedHtml("a b", ""), "<<WEB(pre)>>a b<<WEB(/pre)>>"},
      {ConditionBlockHtml(2, "PRO", "<p>x</p>"), "<<#IF(PRO)>><<ALIGNE : ,Gauche>>x<<\xB6>>\r\n<<#ELSE>> <<#END>>"},
      {QuickTableHtml(1, 0), "<<TABLE.:50,100!,Left,,@Top,>><<TR.:>><<TD.:>> <</TD>><<TD.:>> <</TD>><</TR>><</TABLE>>"},
      {WebLinkHtml(web, "ici"), "<<MCR(EF(http://exemple.fr):ici)>>"},
      {TopicLinkHtml(topic, SplitLinkCaption("voir")), "<<MCR(@12:voir)>>"},
      {FieldHtml("[#date]", "13/12"), "[#date]"},
      {BookmarkHtml("mon signet", ParseObjectArgument("", "icb"), ""), "<<ICB(mon signet)>>"},
      {FileListHtml("plan", "<ul><li>x</li></ul>"), "<<REF(plan.lst)>>"},
      {FileReferenceHtml("doc.txt", "<p>x</p>", "/w/"), "<<REF(doc.txt)>>"},
  };
  for (const TCase& c : cases) EXPECT_EQ(HtmlToMarkup(c.html), c.markup) << c.html;
}

TEST(ElementHtml, AListReadsBackAsItsItems) {
  const std::string markup = HtmlToMarkup(ListHtml("ul", {"un", "deux"}, "", false));
  // rfind from position 0 tests that the markup begins with the list's opening.
  EXPECT_EQ(markup.rfind("<<WEB(ul)>>", 0), 0u) << markup;
  EXPECT_NE(markup.find("<<WEB(li)>>un<<WEB(</li>)>>\r\n<<WEB(li)>>deux<<WEB(</li>)>>"), std::string::npos) << markup;
}

TEST(HeadingDialog, GivesTheTitleAndLevelOnOkOnly) {
  // Answered as an author would: the level chosen, then "Ok" or Escape.
  auto answer = [](bool ok) {
    // AskHeading blocks in a modal loop, so the answer is queued beforehand with a zero timer and
    // runs inside that loop.
    QTimer::singleShot(0, [ok] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insertion titre"));
      auto* level = dialog->findChild<QComboBox*>("level");
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->currentText(), QStringLiteral("2"));  // the level given
      // On Ok, index 3 is read back as level "4".
      level->setCurrentIndex(3);
      if (ok) dialog->findChild<QPushButton*>("Ok")->click();
      else static_cast<QDialog*>(dialog)->reject();
    });
  };
  std::string title = "Chapitre", level = "2";
  answer(true);
  EXPECT_TRUE(AskHeading(title, level));
  EXPECT_EQ(title, "Chapitre");
  EXPECT_EQ(level, "4");
  level = "2";
  answer(false);
  EXPECT_FALSE(AskHeading(title, level));
  // Rejecting returns false and leaves the level as given, even though the combo was changed.
  EXPECT_EQ(level, "2");
}
