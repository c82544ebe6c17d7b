#include <gtest/gtest.h>

#include <thread>

#include "common/test_support.h"
#include "project/containers/xml_data.h"
#include "services/files/paths.h"

namespace {
std::unique_ptr<TxdataDocument> ParseDoc(const std::string& text, int* code = nullptr) {
  auto doc = std::make_unique<TxdataDocument>();
  int p = 1;
  const int r = doc->Parse(text, p);
  if (code != nullptr) *code = r;
  return doc;
}

std::unique_ptr<TxdataNode> Node(const std::string& name) {
  auto n = std::make_unique<TxdataNode>();
  n->SetName(name);
  return n;
}
}  // namespace

// What is read is written back: tokens as written, texts in their places,
// an element with nothing inside in the empty form.
TEST(XmlData, WritesBackWhatItRead) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"<a x=\"1\"/>", "<a x=\"1\"/>"},
      {"<a x=\"1\"></a>", "<a x=\"1\"/>"},
      {"<a>un<b/>deux</a>", "<a>un<b/>deux</a>"},
      {"<?xml version=\"1.0\" ?>\r\n<!-- c --><liste nom=\"l\" b=\"un deux\">\r\n  <item id=3>x &amp; y</item>\r\n</liste>",
       "<liste nom=\"l\" b=\"un deux\"><item id=3>x &amp; y</item></liste>"},  // blanks before a tag are dropped
      {"<Menu><!-- note --><Item/></Menu>", "<Menu><Item/></Menu>"},
      {"<a><?pi x?><b/></a>", "<a><b/></a>"},
      {"<a><b>", "<a><b/></a>"},  // a missing close tag at the end is accepted
      {"<pre><b>gras</B></PRE>", "<pre><b>gras</B></pre>"},
  };
  for (const auto& c : cases) {
    int code = -1;
    auto doc = ParseDoc(c.in, &code);
    EXPECT_EQ(code, 0) << c.in;
    EXPECT_EQ(doc->GetXml(), c.out) << c.in;
  }
}

TEST(XmlData, TextsAndChildrenKeepTheirPlaces) {
  auto doc = ParseDoc("<a>un <b/> deux</a>");
  EXPECT_EQ(doc->RawText(), "un  deux");
  EXPECT_EQ(doc->GetText(), "un  deux");
  EXPECT_EQ(doc->InnerText(), std::string("un \0 deux", 9));
  ASSERT_EQ(doc->ChildCount(), 1);
  EXPECT_EQ(doc->GetChild(1)->GetParent(), doc.get());
  EXPECT_EQ(doc->GetInnerXml(), "un <b/> deux");

  auto pre = ParseDoc("<pre>a<i>b</i></PRE>");
  EXPECT_EQ(pre->ChildCount(), 0);
  EXPECT_EQ(pre->RawText(), "a<i>b</i>");
}

TEST(XmlData, ErrorsGiveTheirCodeAndStop) {
  struct Case {
    const char* in;
    int code;
  } cases[] = {
      {"<a><b></a>", 1001},
      {"texte<a/>", 1003},
      {"</a>", 1002},
      {"<!DOCTYPE a><a/>", kXmlUnsupportedDeclaration},
      {"<a x=\"1", kXmlUnexpectedEnd},
      {"<a", kXmlUnexpectedEnd},
      {"<!-- sans fin", kXmlUnexpectedEnd},
      {"<?xml sans fin", kXmlUnexpectedEnd},
      {"<a><!-- sans fin", kXmlUnexpectedEnd},
      {"<a>texte <", kXmlUnexpectedEnd},  // a "<" as the last character
      {"   ", 1003},
      {"", 0},  // nothing to parse
  };
  for (const auto& c : cases) {
    int code = -1;
    ParseDoc(c.in, &code);
    EXPECT_EQ(code, c.code) << c.in;
  }
  EXPECT_EQ(XmlErrorMessage(1001), "Close tag expected");
  EXPECT_EQ(XmlErrorMessage(1002), "Open tag missed");
  EXPECT_EQ(XmlErrorMessage(1003), "Tag expected");
  EXPECT_EQ(XmlErrorMessage(1006), "XML parser error #1006");

  // A hostile nesting depth ends with an error, not a crash.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  int code = -1;
  ParseDoc(deep, &code);
  EXPECT_EQ(code, kXmlTooDeep);
}

TEST(XmlData, FilesLoadAndSave) {
  TempDir dir;
  WriteBytes(dir / "bon.lst", "<liste><item>1</item><item>2");
  WriteBytes(dir / "mauvais.lst", "<liste><item></liste>");
  TxdataDocument doc;
  doc.LoadFromFile(dir / "bon.lst");
  EXPECT_EQ(doc.ChildCount(), 2);
  doc.SaveToFile(dir / "copie.lst");
  EXPECT_EQ(ReadBytes(dir / "copie.lst"), "<?xml version=\"1.0\" ?>\r\n<liste><item>1</item><item>2</item></liste>");
  try {
    doc.LoadFromFile(dir / "mauvais.lst");
    FAIL();
  } catch (const ExmlParseException& e) {
    EXPECT_EQ(e.Code, 1001);
    EXPECT_EQ(e.Position, 14);
    EXPECT_STREQ(e.what(), "Close tag expected");
  }
  EXPECT_THROW(doc.LoadFromFile(dir / "absent.lst"), EFOpenError);
}

TEST(XmlData, AttributesEscapeQuotesAndBrackets) {
  TxdataNode n;
  n.SetName("item");
  n.SetAttribute("titre", "dit \"<b>\"");
  EXPECT_EQ(n.GetXml(), "<item titre=\"dit %34%%60%b%62%%34%\"/>");
  n.SetAttribute("TITRE", "autre");
  n.SetAttribute("id", "7");
  EXPECT_EQ(n.Attributes().ToVector(), (std::vector<std::string>{"TITRE=\"autre\"", "id=\"7\""}));
  n.SetAttribute("titre", "");
  EXPECT_EQ(n.GetXml(), "<item id=\"7\"/>");

  auto doc = ParseDoc("<a b=\"dit %34%oui%34%\" c= x  d=\"un = deux\" e/>");
  EXPECT_EQ(doc->GetAttribute("B"), "dit \"oui\"");
  EXPECT_EQ(doc->GetAttribute("d"), "un = deux");
  EXPECT_EQ(doc->GetAttribute("absent"), "");
  // Reading it back through the writer keeps the quote.
  auto back = ParseDoc(n.GetXml());
  EXPECT_EQ(back->GetAttribute("id"), "7");
}

// The parser's tokens read the same before and after the token list is
// asked for: blanks between tokens of any kind, values quoting blanks, "/"
// and ">", a token without "=" and a quote left open at the end.
TEST(XmlData, AttributeTokensAlikeBeforeAndAfterTheList) {
  struct Case {
    const char* in;
    std::vector<std::string> tokens;
    const char* xml;
  } cases[] = {
      {"<a x=\"1\"\r\n\t  y=\"un deux\"   z=3 >t</a>", {"x=\"1\"", "y=\"un deux\"", "z=3"},
       "<a x=\"1\" y=\"un deux\" z=3>t</a>"},
      {"<a lien=\"a/b.htm\" t=\"x>y\" seul/>", {"lien=\"a/b.htm\"", "t=\"x>y\"", "seul"},
       "<a lien=\"a/b.htm\" t=\"x>y\" seul/>"},
      {"<a v=p\"q r\"s w/>", {"v=p\"q r\"s", "w"}, "<a v=p\"q r\"s w/>"},
      {"<a x=\"ouvert y=2>", {"x=\"ouvert y=2>"}, "<a x=\"ouvert y=2>/>"},
  };
  for (const auto& c : cases) {
    auto doc = ParseDoc(c.in);
    const std::string first = doc->GetAttribute(c.tokens.front().substr(0, c.tokens.front().find('=')));
    EXPECT_EQ(doc->GetXml(), c.xml) << c.in;
    EXPECT_EQ(doc->Attributes().ToVector(), c.tokens) << c.in;
    EXPECT_EQ(doc->GetXml(), c.xml) << c.in;
    EXPECT_EQ(doc->GetAttribute(c.tokens.front().substr(0, c.tokens.front().find('='))), first) << c.in;
  }

  // A node parsed again fills the list already handed out.
  auto doc = ParseDoc("<a x=\"1\"/>");
  TStringList& list = doc->Attributes();
  int p = 1;
  ASSERT_EQ(doc->Parse("<b y=\"2\" z=3/>", p), 0);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"y=\"2\"", "z=3"}));
  EXPECT_EQ(doc->GetAttribute("y"), "2");
  EXPECT_EQ(doc->GetXml(), "<b y=\"2\" z=3/>");
}

// Parsed nodes share blocks: a node detached from its document outlives it,
// and a document parsed on one thread may be freed on another.
TEST(XmlData, ParsedNodesOutliveTheirDocumentAndThread) {
  std::unique_ptr<TxdataNode> kept;
  {
    auto doc = ParseDoc("<l><e id=\"1\">un</e><e id=\"2\">deux<f/></e></l>");
    kept = doc->SelectPath("e[id=2]")->Detach();
    auto other = ParseDoc("<m><n/></m>");
    other->GetChild(1)->AddChild(std::move(kept));  // adopted, then freed with `other`
    kept = other->GetChild(1)->GetChild(1)->Detach();
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetXml(), "<e id=\"2\">deux<f/></e>");

  std::unique_ptr<TxdataDocument> fromThread;
  std::thread([&] { fromThread = ParseDoc("<a><b x=\"1\"/><c>t</c></a>"); }).join();
  EXPECT_EQ(fromThread->GetChild(1)->GetAttribute("x"), "1");
  std::thread([&] { fromThread.reset(); }).join();
  EXPECT_EQ(fromThread, nullptr);
}

TEST(XmlData, PathsWalkChildrenByNameIndexAndFilter) {
  auto doc = ParseDoc(
      "<menu>"
      "<item id=\"1\"><titre>Un</titre></item>"
      "<Item id=\"3\"><titre>Trois</titre></Item>"
      "<item id=\"3\"><titre>Autre</titre></item>"
      "<item><id> 4 </id><titre>Quatre</titre></item>"
      "<sep/>"
      "</menu>");
  TxdataNode* root = doc.get();
  struct Case {
    const char* path;
    const char* titre;  // the titre child's text of the node reached, "" for none
  } cases[] = {
      {"item", "Un"},
      {"/ITEM:2", "Trois"},
      {":2", "Trois"},
      {"item[@id=3]", "Trois"},
      {"item[ id = \"3\" ]", "Trois"},
      {"item[id=4]", "Quatre"},  // no attribute matches: the child's text does
      {"item[id=9]", ""},
      {"item:5", ""},
      {"item:2/titre/..", "Trois"},
      {"item:2/titre/./item", "Un"},
      {"absent/titre", ""},
  };
  for (const auto& c : cases) {
    TxdataNode* n = root->SelectPath(c.path);
    const TxdataNode* t = n == nullptr ? nullptr : n->FindChild("titre");
    EXPECT_EQ(t == nullptr ? std::string() : t->GetText(), c.titre) << c.path;
  }
  EXPECT_EQ(root->SelectPath(""), root);
  EXPECT_EQ(root->SelectPath("/"), root);
  EXPECT_EQ(root->SelectPath(".."), nullptr);
  EXPECT_THROW(root->FindChild(":9"), EListError);
  EXPECT_THROW(root->FindChild("item:x"), EConvertError);
}

TEST(XmlData, ChildrenAddedDetachedAndCompared) {
  auto doc = ParseDoc("<l><e><k>b</k></e><e><k>a</k></e><e/></l>");
  TxdataNode* first = doc->GetChild(1);
  TxdataNode* second = doc->GetChild(2);
  TxdataNode* third = doc->GetChild(3);
  EXPECT_EQ(first->CompareByChild(second, "k", true), 1);
  EXPECT_EQ(first->CompareByChild(second, "k", false), -1);
  EXPECT_EQ(second->CompareByChild(first, "K", true), -1);
  EXPECT_EQ(first->CompareByChild(first, "k", true), 0);
  EXPECT_EQ(first->CompareByChild(third, "k", true), 0);
  EXPECT_EQ(first->CompareByChild(nullptr, "k", true), 0);

  EXPECT_NE(doc->AddChildAt("e:2", Node("n")), nullptr);
  EXPECT_EQ(doc->AddChildAt("absent", Node("n")), nullptr);
  EXPECT_EQ(doc->GetXml(), "<l><e><k>b</k></e><e><k>a</k><n/></e><e/></l>");

  // A detached node keeps its parent link and the parent its marker: the
  // children after it move one place earlier.
  auto text = ParseDoc("<p>1<a/>2<b/>3<c/>4</p>");
  std::unique_ptr<TxdataNode> a = text->GetChild(1)->Detach();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetParent(), text.get());
  EXPECT_EQ(text->ChildCount(), 2);
  EXPECT_EQ(text->GetXml(), "<p>1<b/>2<c/>34</p>");
}
