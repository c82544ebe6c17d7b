// Glossary terms and web addresses linked in topic text, the register of the
// pages that link to each term, and the WinHelp topics made from the
// glossary and the keyword index.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "publish/engine/glossary_links.h"
#include "publish/pages/def_link.h"

namespace {

TEST(GlossaryLinks, TermsBecomeDefinitionLinks) {
  const TGlossary glossary = {{"fichier", "Un document"},
                              {"chat", ""},
                              {"chien", "[css:glo][url:http://x.fr/c]Un, ami"},
                              {"voir", "Voir http://a.fr ici"}};
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      // Only the first occurrence of a defined term is linked, a plural keeps the term.
      {"Les fichiers, le fichier.",
       "Les <<REF(definition.spr:def=Un document,linkterme=fichier,terme=fichiers)>>, le fichier."},
      // The term written is the glossary's, whatever the case found.
      {"FICHIER", "<<REF(definition.spr:def=Un document,terme=fichier)>>"},
      // Inside a code, glued to letters, or followed by two "s": no link.
      {"<<JMP(fichier,x)>> fichier", "<<JMP(fichier,x)>> <<REF(definition.spr:def=Un document,terme=fichier)>>"},
      {"afichier fichiera fichierss", "afichier fichiera fichierss"},
      {"(fichier)", "(<<REF(definition.spr:def=Un document,terme=fichier)>>)"},
      // A term without definition is linked wherever it stands.
      {"chat et chats.",
       "<<REF(definition.spr:def=,terme=chat)>> et <<REF(definition.spr:def=,linkterme=chat,terme=chats)>>."},
      // Class and address come out of the definition; a comma in it is encoded.
      {"Un chien", "Un <<REF(definition.spr:def=Un%44 ami,terme=chien,css=glo,url=http://x.fr/c)>>"},
      // An address inside the definition stays in the code.
      {"voir", "<<REF(definition.spr:def=Voir http://a.fr ici,terme=voir)>>"},
      // One blank before a definition link.
      {"Le  fichier", "Le <<REF(definition.spr:def=Un document,terme=fichier)>>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    TDefLink links;
    EXPECT_EQ(AddDefinitionLinks(c.text, glossary, "Sujet", &links), c.expected) << c.text;
  }
}

// A large glossary links a text as its terms taken one after the other do:
// terms absent from the text are passed over without changing what the
// others link, also terms that only the codes put in would hold.
TEST(GlossaryLinks, ALargeGlossaryLinksAsItsTermsOneByOne) {
  TGlossary glossary;
  for (int i = 0; i < 200; ++i)
    glossary.push_back({"terme" + std::to_string(i), i % 3 == 0 ? std::string() : "Sens " + std::to_string(i)});
  for (const char* term : {"eau", "t\xE9", "definition", "spr", "terme=", "Sens 1", "\xC9t\xE9 chaud"})
    glossary.push_back({term, "D\xE9" "fini"});
  const std::string text =
      "Le terme12 et l'eau du terme150, les termes7 et terme3 ; t\xE9 ou \xE9t\xE9 chaud.\r\n"
      "Encore terme12, terme199 et terme3s, puis <<JMP(terme5,x)>> terme5.";
  std::string oneByOne = text;
  for (const auto& entry : glossary) oneByOne = AddDefinitionLinks(oneByOne, TGlossary{entry}, {}, nullptr);
  const std::string whole = AddDefinitionLinks(text, glossary, {}, nullptr);
  EXPECT_EQ(whole, oneByOne);
  for (const char* linked : {"terme=terme12)", "terme=terme150)", "terme=terme3s)", "terme=eau)", "terme=t\xE9)",
                             "terme=\xC9t\xE9 chaud)", "terme=terme5)"})
    EXPECT_NE(whole.find(linked), std::string::npos) << linked << "\n" << whole;
  EXPECT_EQ(whole.find("terme=spr"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("terme=definition"), std::string::npos) << whole;
}

// Cases where what a term links depends on the codes put in for the terms
// before it, or on the letters around it. Each is also held to the terms
// taken one after the other in the text they leave.
TEST(GlossaryLinks, TermsSeeTheCodesOfTheTermsBeforeThem) {
  const struct {
    TGlossary glossary;
    const char* text;
    const char* expected;
  } cases[] = {
      // Accented capitals fold to their small letters; the glossary's spelling is written.
      {{{"\xE9t\xE9", "Saison"}}, "L'\xC9T\xC9 et l'\xE9t\xE9",
       "L'<<REF(definition.spr:def=Saison,terme=\xE9t\xE9)>> et l'\xE9t\xE9"},
      // A term glued to letters or digits is not a term; after an apostrophe it is.
      {{{"fichier", ""}}, "pr\xE9" "fichier fichier2 d'fichier",
       "pr\xE9" "fichier fichier2 d'<<REF(definition.spr:def=,terme=fichier)>>"},
      // Overlapping terms: the one first in the glossary takes the words.
      {{{"mot cl\xE9", "A"}, {"cl\xE9", "B"}}, "le mot cl\xE9 et la cl\xE9",
       "le <<REF(definition.spr:def=A,terme=mot cl\xE9)>> et la <<REF(definition.spr:def=B,terme=cl\xE9)>>"},
      {{{"cl\xE9", "B"}, {"mot cl\xE9", "A"}}, "le mot cl\xE9 et la cl\xE9",
       "le mot <<REF(definition.spr:def=B,terme=cl\xE9)>> et la cl\xE9"},
      // The ">" of a code put in may stand before a term, its "<" after one:
      // ".net" glued to "foo" is linked once "foo" is, not before; "foo."
      // loses the plural its following "s" gave it once "sun" is linked.
      {{{"foo", ""}, {".net", ""}}, "foo.net",
       "<<REF(definition.spr:def=,terme=foo)>><<REF(definition.spr:def=,terme=.net)>>"},
      {{{".net", ""}, {"foo", ""}}, "foo.net", "<<REF(definition.spr:def=,terme=foo)>>.net"},
      {{{"sun", ""}, {"foo.", ""}}, "foo.sun",
       "<<REF(definition.spr:def=,terme=foo.)>><<REF(definition.spr:def=,terme=sun)>>"},
      {{{"foo.", ""}}, "foo.sun", "foo.sun"},
      // Inside a link's caption or a code's parameters: no link; between
      // a code's end and another's start: a link.
      {{{"aide", "X"}}, "<<LNK(sujet:une aide)>> <<B>>aide<</B>>",
       "<<LNK(sujet:une aide)>> <<B>><<REF(definition.spr:def=X,terme=aide)>><</B>>"},
      // A ">>" with no "<<" before it closes a code: the term before it is
      // inside, the one after it is not; a "<<" with no ">>" opens one.
      {{{"aide", "X"}}, "aide >> aide", "aide >> <<REF(definition.spr:def=X,terme=aide)>>"},
      {{{"aide", "X"}}, "<< aide", "<< aide"},
      // A defined term whose first place is inside a code is linked at its next one.
      {{{"aide", "X"}}, "<<JMP(aide,a)>> (aides)",
       "<<JMP(aide,a)>> (<<REF(definition.spr:def=X,linkterme=aide,terme=aides)>>)"},
      // A term given twice: the second definition takes the next place.
      {{{"chat", "Un"}, {"chat", "Deux"}}, "chat, chat, chat",
       "<<REF(definition.spr:def=Un,terme=chat)>>, <<REF(definition.spr:def=Deux,terme=chat)>>, chat"},
      // A term holding "<" or ">" is searched for as well.
      {{{"a<b", "X"}, {"b", ""}}, "a<b b",
       "<<REF(definition.spr:def=X,terme=a%60b)>> <<REF(definition.spr:def=,terme=b)>>"},
      // Terms found in the text end to end, the same term again right after a code of its own.
      {{{"la", ""}}, "la la,la", "<<REF(definition.spr:def=,terme=la)>> <<REF(definition.spr:def=,terme=la)>>,"
                                 "<<REF(definition.spr:def=,terme=la)>>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddDefinitionLinks(c.text, c.glossary, {}, nullptr), c.expected) << c.text;
    EXPECT_EQ(AddDefinitionLinksTermByTerm(c.text, c.glossary, {}, nullptr), c.expected) << c.text;
  }
}

// Texts put together from terms, code marks, blanks and punctuation, with
// glossaries whose terms overlap, hold each other and end in "s": the one
// reading of the text links and registers as the terms taken one by one.
TEST(GlossaryLinks, OneReadingLinksAsTheTermsOneByOne) {
  const std::vector<std::string> pieces = {"ab", "c", "b", ".c", "b.", "s", " ", ".", "'", "<<", ">>",
                                           "<",  ">", "\r\n", "\xC9", "x", ",", std::string(1, '\0')};
  const std::vector<std::string> terms = {"ab", "abc", "b c", "c", "b", "\xE9", "ab s", "b.", "s", ".c", "c'ab"};
  std::mt19937 random(33);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 5000; ++round) {
    TGlossary glossary;
    for (std::size_t n = 1 + pick(5); n > 0; --n)
      glossary.push_back({terms[pick(terms.size())], pick(3) == 0 ? std::string() : "D" + std::to_string(n)});
    std::string text;
    for (std::size_t n = pick(30); n > 0; --n) text += pieces[pick(pieces.size())];
    TDefLink fast, slow;
    const std::string expected = AddDefinitionLinksTermByTerm(text, glossary, "P", &slow);
    ASSERT_EQ(AddDefinitionLinks(text, glossary, "P", &fast), expected) << "text: " << text;
    for (const auto& entry : glossary) ASSERT_EQ(fast.GetCount(entry.first), slow.GetCount(entry.first)) << text;
  }
}

TEST(GlossaryLinks, DefinedTermsAreRegisteredOnce) {
  TDefLink links;
  const TGlossary glossary = {{"Fichier", "Un document"}, {"chat", ""}};
  AddDefinitionLinks("fichier, chat et fichier", glossary, "Page A", &links);
  AddDefinitionLinks("Le fichier", glossary, "Page B", &links);
  AddDefinitionLinks("Rien", glossary, "Page C", &links);
  ASSERT_EQ(links.GetCount("fichier"), 2);
  EXPECT_EQ(links.GetPage("fichier", 0), "Page A");
  EXPECT_EQ(links.GetPage("fichier", 1), "Page B");
  EXPECT_EQ(links.GetCount("chat"), 0);  // a term without definition has no page of its own
}

TEST(GlossaryLinks, WebAddressesBecomeLinks) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"voir www.exemple.fr ici", "voir <<MCR(EF(http://www.exemple.fr:www.exemple.fr)>> ici"},
      // The address that ends the text is linked too; what ends an address stays out of it.
      {"fin www.exemple.fr", "fin <<MCR(EF(http://www.exemple.fr:www.exemple.fr)>>"},
      {"HTTP://a.fr/x<<B>>", "<<MCR(EF(HTTP://a.fr/x:a.fr/x)>><<B>>"},
      {"a\r\nhttp://a.fr\r\n", "a\r\n<<MCR(EF(http://a.fr:a.fr)>>\r\n"},
      // Not after a letter, not the prefix alone, not inside a code.
      {"xhttp://a.fr ", "xhttp://a.fr "},
      {"www. ", "www. "},
      {"<<JMP(x, http://a.fr y)>>", "<<JMP(x, http://a.fr y)>>"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkWebAddresses(c.text), c.expected) << c.text;
}

TEST(GlossaryLinks, DefinitionParts) {
  const struct {
    const char *definition, *text, *cls, *address;
  } cases[] = {
      {"[css:a][url:http://b]Texte", "Texte", "a", "http://b"},
      {"[url:http://b]Texte", "Texte", "", "http://b"},
      {"[css:a]Texte", "Texte", "a", ""},
      {"Texte [css:a]", "Texte [css:a]", "", ""},
      {"[css:sans fin", "[css:sans fin", "", ""},
  };
  for (const auto& c : cases) {
    const TDefinitionParts d = SplitDefinition(c.definition);
    EXPECT_EQ(d.Text, c.text) << c.definition;
    EXPECT_EQ(d.Class, c.cls) << c.definition;
    EXPECT_EQ(d.Address, c.address) << c.definition;
  }
}

}  // namespace
