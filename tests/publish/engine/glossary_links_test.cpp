// Glossary terms and web addresses linked in topic text, the register of the
// pages that link to each term, and the WinHelp topics made from the
// glossary and the keyword index.
#include <gtest/gtest.h>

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
