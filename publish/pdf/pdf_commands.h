#pragma once
// Three features of the PDF topic renderer that stand on their own: the
// markup's "PDF" code (the author draws on the page and steers page breaks),
// the links of a picture's image map, and turning bare web addresses of a
// topic's text into links before the layout.
#include <functional>
#include <string>

class TPdf;

// Where the item of a "PDF" code lies, in the renderer's terms: its layout box
// and the layout y at the top of the current page.
struct TPdfCommandPlace {
  int X = 0, Y = 0, Width = 0, Height = 0;
  int Ascent = 0;
  int PageTop = 0;  // s
};

// What a command may ask of the renderer.
struct TPdfCommandHost {
  // Ends the page so that the next item starts a new one; `shortening` is how
  // far above the body bottom the page ends.
  std::function<void(int shortening)> BreakPage;
  // Breaks allowed (true by default).
  bool* BreaksAllowed = nullptr;
  // Field substitution for "text"; the text unchanged when empty.
  std::function<std::string(const std::string&)> Substitute;
};

// Runs one "PDF" code's arguments. Unknown commands do nothing; a missing or
// unreadable parameter reads 0.
void RunPdfCommand(TPdf& writer, const std::string& arguments, const TPdfCommandPlace& place,
                   const TPdfCommandHost& host);

// How a zone's macro is resolved to a topic of the tree: the topic's name, or
// empty when it names none.
using TPdfTopicResolver = std::function<std::string(const std::string& macro)>;

// Adds the links of an image map file (".map" beside the picture) for a
// picture item at x, y (layout), with the page top s. The file is only read:
// a missing file, a zone with no size, or a macro that names neither a topic
// nor a web address ("EF(...)") give no link. Returns the links added.
int AddImageMapLinks(TPdf& writer, const std::string& mapFile, int itemX, int itemY, int pageTop,
                     const TPdfTopicResolver& resolveTopic);

// The text with "<<&8217>>" made an apostrophe, and every web address that
// starts the text or follows a blank, a ">" or a control character ("http://"
// or "www.") turned into a macro link "<<MCR(EF(url:label)>>". An address
// ends at a blank, "<<" or a carriage return, or at the end of the text.
std::string ConvertUrlsToLinks(const std::string& text);
