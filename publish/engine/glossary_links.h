#pragma once
// Links from the glossary terms of a text to their definitions, and from the
// bare web addresses of a text to the web.
#include <string>
#include <utility>
#include <vector>

class TDefLink;

// A glossary: term and definition, in list order.
using TGlossary = std::vector<std::pair<std::string, std::string>>;

// The glossary of the run under way (or of the last one), set by the driver
// when a run starts.
TGlossary& RunGlossary();

// A definition with its leading "[css:class]" and "[url:address]" (in this
// order, each optional) taken out.
struct TDefinitionParts {
  std::string Text, Class, Address;
};
TDefinitionParts SplitDefinition(const std::string& definition);

// Each glossary term found in the running text (outside codes, as a word or a
// plural in "s") becomes a link code to its definition: the first occurrence
// of a defined term, every occurrence of a term without definition; `topic`,
// when not empty, is recorded in `links` as linking to each defined term it
// links. Bare web addresses then become web links (LinkWebAddresses).
std::string AddDefinitionLinks(const std::string& text, const TGlossary& glossary, const std::string& topic,
                               TDefLink* links);
// The same, each term searched for in the text as the terms before it left
// it: the rule that AddDefinitionLinks follows in one reading of the text,
// and the way it takes for a glossary whose terms hold "<" or ">".
std::string AddDefinitionLinksTermByTerm(const std::string& text, const TGlossary& glossary,
                                         const std::string& topic, TDefLink* links);
// The same over the run's glossary and the run's link register.
std::string AddDefinitionLinks(const std::string& text, const std::string& topic = {});

// Addresses starting with "http://" or "www." (any case) at the start of the
// text or after a blank, ">" or a control character, and lying outside codes,
// become "<<MCR(EF(address:caption)>>"; an address ends before a blank, "<<",
// CR or the end of the text, and what ends it stays after the code.
std::string LinkWebAddresses(const std::string& text);
