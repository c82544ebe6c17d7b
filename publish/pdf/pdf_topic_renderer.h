#pragma once
// The PDF topic renderer: lays one topic (or a generated topic, or a generated
// contents, index or glossary page) out with the PDF font metrics and writes
// its items page by page with the writer: text lines, pictures (fitted to the
// body), objects drawn as pictures, tables, CSS boxes, links, bookmarks and
// the markup's own drawing commands. Pages break where items run below the
// body, where a class asks ("page-break-before") or where the author asks.
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "publish/pdf/pdf_publication.h"

class TImageTopic;
class TPdfObjectPictures;
struct TVrnObjet;

class TPdfTopicRenderer {
 public:
  // `scratch`: a private folder for the pictures the renderer makes.
  TPdfTopicRenderer(TPdf& writer, TImageTopic& model, TPdfSource& source, const TpdfParam& param,
                    TPdfProgress* progress, std::string scratch);
  ~TPdfTopicRenderer();

  // Number: the topic's index in the tree, -7 a generated topic, -1, -2, -3
  // the contents, index and glossary pages (name: "script.spr:Title").
  // False when the topic or the page script could not be read (logged); it
  // then writes nothing.
  bool Render(const std::string& name, int number);

  bool GlossaryWanted = true;
  bool BreaksAllowed = true;
  // Topics rendered so far whose name is a popup topic's: glossary links go
  // to "pdfg_" + name.
  std::string LastError;

  // Web addresses, the apostrophe entity, then the glossary terms.
  static std::string PrepareMarkup(const std::string& markup);

 private:
  struct PictureFit {
    int Width = 0, Height = 0;
    std::string File;  // the fitted copy in the scratch folder, or the original
  };
  bool ReadMarkup(const std::string& name, int number, std::string& markup, std::string& pageName);
  void FitPictures();
  // The first page's colours: the window's body (or the style sheet's), and
  // the window's non-scrolling zone over its height.
  void FirstPage(int fixedZoneHeight);
  // The topic's screen background over the whole page, when it has one.
  void DrawScreen();
  void DrawItem(int index);
  void BreakPage(int shortening);
  void BreakIfNeeded(const TVrnObjet& item);
  void DrawPageFrame();
  // The box a class puts around an item (background, borders, decoration).
  void DrawClassBox(const TVrnObjet& item);
  // A cell opens a division of its class: its box is the cell's in the
  // table, whatever the division's own layout.
  bool IsCellDivision(int index) const;
  void DrawCellBox(const TVrnObjet& item);
  // The boxes of a span's class around each item of the span that lies on the
  // page, from item `from` on at nesting depth `depth`; what runs below the
  // page waits for the next one.
  void DrawSpanBoxes(int span, int from, int depth);
  bool AddTopicLink(const TVrnObjet& item);
  std::string ItemPictureFile(const TVrnObjet& item) const;
  void TextItem(const TVrnObjet& item, const std::string& text, TColor color);
  void SelectFont(const TVrnObjet& item, TColor color);
  int Baseline(const TVrnObjet& item) const;
  std::string TempFile(const std::string& name);

  TPdf& w_;
  TImageTopic& m_;
  TPdfSource& source_;
  const TpdfParam& param_;
  TPdfProgress* progress_;
  std::string scratch_;
  std::unique_ptr<TPdfObjectPictures> objects_;

  // One topic's state.
  std::string topic_;
  int s_ = 0;  // layout y at the top of the current page
  int d_ = 0;  // how far above the body bottom the last page ended
  bool visible_ = true;
  bool pageUsed_ = false;  // something was drawn on the current page
  int tableRow_ = -1;
  int tableIndex_ = -1;
  std::string frameScript_, frameParameters_;
  TColor bodyColor_ = clWhite;
  int screen_ = 0;  // the topic's screen background, 0 none
  // The page-size pictures of the screen backgrounds, by number, made once a run.
  std::map<int, std::string> screens_;
  int currentItem_ = 0;
  std::vector<TColor> divisionColors_;
  TColor divisionColor_ = clNone;
  // Spans whose boxes continue on the next page: the span's item, the item
  // to go on from and the depth there.
  struct SpanContinuation {
    int Span, From, Depth;
  };
  std::vector<SpanContinuation> spans_;
  std::vector<PictureFit> fits_;  // by item index, as fitted before the layout
  // The same fits by the picture code's arguments: the layout renumbers the
  // items, so the index of a picture when it is drawn may differ.
  std::map<std::string, PictureFit> fitsByCode_;
  std::vector<std::string> made_;  // files made in the scratch folder
  // The run's style sheet holds a topic's own sheet, to be taken out again.
  bool topicSheet_ = false;
};
