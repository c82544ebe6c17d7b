// The editor HTML read back as markup: the rules of the walk, the faults it
// must not have, and HTML it must survive.
#include "editor/html/html_to_markup.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

#include "topic/markup/image_topic.h"

namespace {

std::string Markup(const std::string& html) {
  return HtmlToMarkup(html, [](const std::string& title) { return title == "Accueil"; });
}

// Collects the warnings written while it lives.
class TWarnings {
 public:
  TWarnings() {
    list() = {};
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg) list().push_back(text.toStdString());
    });
  }
  ~TWarnings() { qInstallMessageHandler(previous_); }
  static std::vector<std::string>& list() {
    static std::vector<std::string> warnings;
    return warnings;
  }

 private:
  QtMessageHandler previous_;
};

}  // namespace

TEST(HtmlToMarkup, ReadsTheMarkersOfTheEditorHtml) {
  const struct {
    const char* html;
    const char* markup;
  } cases[] = {
      {"<p class=\"p-center\">Texte</p>", "<<ALIGNE : ,Centr\xE9>>Texte<<\xB6>>\r\n"},
      {"<p class=\"p-right intro \" vr=\"p:_lass%61intro\">t</p>", "<<ALIGNE : intro,Droite>>t<<\xB6>>\r\n"},
      // An empty left-aligned paragraph leaves its line break only.
      {"<p></p>", "\r\n"},
      {"a&lt;b&gt;c &amp; d", "a<b>c & d"},
      {"<a class=\"vr-signet-link\" name=\"Mon_signet\" vr=\"icb:\"></a>x", "<<ICB(Mon signet)>>x"},
      // Links: a macro, its window and class; a topic's title becomes a jump to it.
      {"<a class=\"vr-link\" vr=\"mcr:macro%61M\">Voir</a>", "<<MCR(M:Voir)>>"},
      {"<a class=\"vr-link\" vr=\"mcr:macro%61M&#5;_lass%61c1&#5;win%61w2\">Voir</a>", "<<MCR(M:Voir^w2\xA8" "c1)>>"},
      {"<a class=\"vr-link\" vr=\"mcr:macro%61Accueil\">Voir</a>", "<<MCR(JI(qchPath,`Accueil'):Voir)>>"},
      {"<a class=\"vr-www-link\" vr=\"wmcr:link%61http://a.fr\">Site</a>", "<<MCR(EF(http://a.fr):Site)>>"},
      {"<a class=\"vr-link\" vr=\"mcr:macro%61M\"><img src=\"x/p.png\" vr=\"img:pos%61Droite\"></a>",
       "<<MCR(M:<<BMP(D,p.png,,,,1,1)>>)>>"},
      // A picture's size: the style's when it sets one, else the attributes'.
      {"<img src=\"x/p.png\" vr=\"img:pos%61Droite\" width=\"120\" height=\"80\" style=\"width: 60px; height: 40px;\">",
       "<<BMP(D@60x40,p.png,,,,1,1)>>"},
      {"<img src=\"x/p.png\" vr=\"img:pos%61Droite\" width=\"120\" height=\"80\" style=\"float: right\">",
       "<<BMP(D@120x80,p.png,,,,1,1)>>"},
      // The end of an entity span closes no run.
      {"<strong>a<span id=\"vr-entity\" vr=\"8364\">&#8364;</span>b</strong>", "<<FNT(-,-,-,G:)>>a<<&8364>>b<<FNT(END)>>"},
      {"<em>i</em><span class=\"c\">s</span><span>p</span>", "<<FNT(-,-,-,I:)>>i<<FNT(END)>><<FNT(c.-,-,-,-:)>>s<<FNT(END)>>p"},
      // A plain span inside a run does not close the run.
      {"<strong>a<span>b</span>c</strong>", "<<FNT(-,-,-,G:)>>abc<<FNT(END)>>"},
      // Tables: widths summed; without widths the "!" follows the class.
      {"<table class=\"g\" border=\"1\" vr=\"table:w0%6150&#5;w1%6180&#5;head%611\"><tbody><tr class=\"h\" rel=\"x\">"
       "<td width=\"50\">a</td></tr></tbody></table>",
       "<<TABLE.g:50,130!BORDER,Left,,@Top,1>><<TR.h:x>><<TD.:>>a<</TD>><</TR>><</TABLE>>"},
      {"<table class=\"c\" vr=\"table:w0%61'x'\"><caption>T</caption></table>", "<<TABLE.c:0!,Left,,T=@Top,>><</TABLE>>"},
      {"<table class=\"c\"></table>", "<<TABLE.c!,Left,,@Top,>><</TABLE>>"},
      // A closing list item before the closing of a run: the run closes inside the item.
      {"<ul><li><strong>x</li></strong></ul>",
       "<<WEB(ul)>>\r\n<<WEB(li)>><<FNT(-,-,-,G:)>>x<<FNT(END)>><<WEB(</li>)>>\r\n<<WEB(/ul)>>\r\n"},
      {"<ol class=\"n\"><li>a</li></ol><pre class=\"c\">x</pre><h2>T</h2>",
       "<<WEB(ol class=\"n\")>>\r\n<<WEB(li)>>a<<WEB(</li>)>>\r\n<<WEB(/ol)>>\r\n<<WEB(pre class=\"c\")>>x<<WEB(/pre)>>"
       "<<WEB(h2)>>\r\nT<<WEB(/h2)>>\r\n"},
      // Line breaks of the text go; "<br>" is one.
      {"a\r\nb<br>c", "ab\r\nc"},
      {"<!--note-->", "<!--note-->"},
      {"<div id=\"WYSIWYG-CONTENAIR-VR\">x</div>", "x<<DIV(END)>>"},
      {"<div class=\"vr-div\" vr=\"div:&#5;id%61z&#5;_lass%61a b\">x</div>", "<<DIV(#z a b)>>x<<DIV(END)>>"},
      {"<div class=\"vr-pdf-page-break\" vr=\"valide\">PAGE Break</div>", "<<PDF(break)>>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Markup(c.html), c.markup) << c.html;
}

TEST(HtmlToMarkup, EveryElementBringsItsOwnParameters) {
  // A bare paragraph after one with a class parameter takes no class.
  EXPECT_EQ(Markup("<p class=\"p-right\" vr=\"p:_lass%61intro\">a</p><p>b</p>"),
            "<<ALIGNE : intro,Droite>>a<<\xB6>>\r\n<<ALIGNE : ,Gauche>>b<<\xB6>>\r\n");
}

TEST(HtmlToMarkup, AnEndWithoutItsStartPutsNothingBack) {
  TWarnings warnings;
  // The first block closes its own start; the second end has none: it gives
  // no text (the text of the first block is not repeated) and is reported.
  const std::string html =
      "P<div vr=\"varnel\">Q<span vr=\"varnel\"></span></div>R<span vr=\"varnel\"></span></b>S";
  EXPECT_EQ(Markup(html), "PQRS");
  ASSERT_EQ(TWarnings::list().size(), 1u);
  EXPECT_NE(TWarnings::list()[0].find("HtmlToMarkup"), std::string::npos);
}

TEST(HtmlToMarkup, RawHtmlKeepsItsTagsAsWritten) {
  EXPECT_EQ(Markup("<div class=\"vr-tag-html\" vr=\"html\">&lt;p&gt;<b class=\"x\">t</b>"
                   "<span contenteditable=\"false\" class=\"vr-end-html\" vr=\"html\"></span></div>z"),
            "<<WEB($html:+)>><p><b class=\"x\">t</b><<WEB($html:-)>>z");
  // Outside raw HTML an unknown tag goes and its content stays.
  EXPECT_EQ(Markup("<b class=\"x\">t</b><u>u</u>"), "tu");
}

TEST(HtmlToMarkup, TextThatLooksLikeACodeStaysText) {
  const struct {
    const char* html;
    const char* markup;
  } cases[] = {
      {"&lt;&lt;BMP(C,x.png)&gt;&gt;", "<<&60>><BMP(C,x.png)>>"},
      {"a&lt;!-- b --&gt;", "a<!-- b -->"},
      {"x&lt;", "x<<&60>>"},
      {"1 &lt; 2", "1 < 2"},
      {"%lt;%gt;", "%lt;%gt;"},

  };
  for (const auto& c : cases) {
    const std::string markup = Markup(c.html);
    EXPECT_EQ(markup, c.markup) << c.html;
    // Shown in the editor again, it is the same text, not an object.
    TImageTopic topic;
    EXPECT_EQ(Markup(topic.ToEditorHtml(markup)), markup) << c.html;
  }
}

TEST(HtmlToMarkup, BadHtmlGivesWhatCanBeRead) {
  const struct {
    const char* html;
    const char* markup;
  } cases[] = {
      {"", ""},
      {"a < b", "a < b"},
      {"a<b", "a<b"},
      {"x<br/>y<br />z", "x\r\ny\r\nz"},
      {"<script>alert(1)", "alert(1)"},
      {"<p =x>t</p>", "<<ALIGNE : ,Gauche>>t<<\xB6>>\r\n"},
      {"<span class=\"vr-balise\" vr=\"BTN(a)\">", "<<BTN(a)>>"},
      {"<div class=\"vr-if\" vr=\"if:condi%61A\">", "<<#IF(A)>>"},
      {"<span vr=\"expand-contenu\">", "<<REF(expand.spr:contenu=)>>"},
      {"<table vr=\"table:w0%61large\"><tr><td>x</td></tr></table>", "<<TABLE.:0!,Left,,@Top,>><<TR.:>><<TD.:>>x<</TD>><</TR>><</TABLE>>"},
      {"a & b &", "a & b &"},
      {"<a>lien</a>", "<<MCR(EF(lien):lien)>>"},
      {"</a></span></strong></li></div>", "<<DIV(END)>>"},
      {"<img onerror=\"alert(1)\" src=\"a.png\">", "<<BMP(C,a.png,,,,1,1)>>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Markup(c.html), c.markup) << c.html;
}
