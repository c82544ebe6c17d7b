/*
 * Builds pseudo-random topic markup from a single 64-bit xorshift state. Next advances the state
 * and Below reduces it to a range, and Word, Argument and Piece pick from fixed tables to make
 * words, code arguments and whole pieces, which Topic joins together. Piece and Argument call each
 * other with a depth counter, so nested codes stop after two levels. Every choice is taken from
 * state_ in call order, so one seed always yields the same text.
 */
#include "random_markup.h"

#include <vector>

std::uint32_t TRandomMarkup::Next() {
  // A xorshift step with shifts 13, 7 and 17, applied to the whole 64-bit state.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // Returns bits 11 to 42 of the new state, not its lowest bits.
  return static_cast<std::uint32_t>(state_ >> 11);
}

std::string TRandomMarkup::Word() {
  static const char* const words[] = {"texte", "Aide", "caf\xE9", "[#1]", "a\tb", "50%", "x^y", "<", ">", "-->",
                                      "<!--", "--", "!", ":", ",", "@", "(", ")", "#58#", "\xA8", "li", "TR", "TD"};
  // The element count comes from sizeof, so words can be added to the table without another edit.
  // Below must get a positive count.
  return words[Below(sizeof(words) / sizeof(words[0]))];
}

std::string TRandomMarkup::Argument(int depth) {
  std::string out;
  // From 0 to 4 parts, so an argument can be empty.
  const int n = Below(5);
  for (int i = 0; i < n; ++i) {
    // Out of ten draws: 0-4 give a word, 5-6 a comma, 7 a nested piece, 8 a number below 3000 and
    // 9 a CR LF. At depth 2, a 7 fails the depth test and falls through to the number branch.
    const int r = Below(10);
    if (r < 5) {
      out += Word();
    } else if (r < 7) {
      out += ",";
    } else if (r < 8 && depth < 2) {
      out += Piece(depth + 1);
    } else if (r < 9) {
      out += std::to_string(Below(3000));
    } else {
      out += "\r\n";
    }
  }
  return out;
}

std::string TRandomMarkup::Piece(int depth) {
  static const char* const names[] = {"FNT", "JMP", "FIG", "SCR", "WDG", "3DS", "BTN", "CHK", "CBT", "INP", "BMP",
                                      "BSP", "256", "TXT", "ONG", "DLL", "REF", "MCR", "WEB", "ROJ", "DBT", "ANI",
                                      "ICB", "MAP", "BAN", "BKG", "DIV", "AVI", "PDF", "TAB", "GBL", "BPG", "@@@",
                                      "###", "#IF", "XYZ", "fnt"};
  static const char* const keywords[] = {"#ELSE",      "#END",          "DEBUT ZONE FIXE",   "FIN ZONE FIXE",
                                         "ALIGNE :Gauche", "ALIGNE :cls,Droite", "ESPACE :1,2,3", "RETRAIT :0.5,1,",
                                         "INTACT",     "\xB6",          "CADRE :Haut,Double", "TABLE:100,250",
                                         "TABLE.t:80!BORDER,LEFT,1,Cap=Sum@BOTTOM,1,255", "/TABLE", "TR", "TR.r:",
                                         "/TR",        "TD",            "TD.c:0,0@255",      "/TD",
                                         "END TABLEAU", "&233",         "&60",               "&13",
                                         "&12354",     "$note",         "logo",              "inconnu",
                                         "TABLEAU:50", "RETRAITE"};
  static const char* const tags[] = {"h1", "/h1", "ul", "/ul", "ol start=\"5\"", "/ol", "li", "/li", "pre", "/pre",
                                     "b", "body:x", "head:y", "load:z"};
  // Out of twenty draws: 0-5 give a word and a blank, 6-7 a CR LF, 8 a lone CR or LF, 9-13 a named
  // code, 14-17 a keyword code, 18 a comment and 19 a stray bracket.
  const int r = Below(20);
  if (r < 6) return Word() + " ";
  if (r < 8) return "\r\n";
  if (r == 8) return Below(2) ? "\r" : "\n";
  if (r < 14) {
    const std::string name = names[Below(sizeof(names) / sizeof(names[0]))];
    // The Below(3) draw is made only for FNT, because of the short-circuit. Other names therefore
    // use one draw fewer, which shifts the rest of the sequence.
    std::string argument = name == "FNT" && Below(3) == 0 ? "END" : Argument(depth);
    // Puts four font fields, and sometimes a colon, in front of the random argument.
    if (name == "FNT" && argument != "END") argument = (Below(2) ? "Arial,12,-,G" : "-,-,4,-") + std::string(Below(2) ? ":" : "") + argument;
    // Argument has already used its random draws at this point, so replacing it still changes what
    // follows.
    if (name == "WEB") argument = tags[Below(sizeof(tags) / sizeof(tags[0]))];
    if (name == "#IF") argument = Below(2) ? "HTML" : "!PDF";
    return "<<" + name + "(" + argument + ")>>";
  }
  if (r < 18) return "<<" + std::string(keywords[Below(sizeof(keywords) / sizeof(keywords[0]))]) + ">>";
  if (r == 18) return "<!--" + Word() + "-->";
  return Below(2) ? "<<" : ">>";
}

std::string TRandomMarkup::Topic(int pieces) {
  std::string out;
  // A count of zero or less gives an empty string. Each piece starts again at depth 0.
  for (int i = 0; i < pieces; ++i) out += Piece(0);
  return out;
}
