#pragma once
// TPdf: the system's own PDF writer. It builds one document while the PDF
// publication lays topics out page by page, and writes the file at the end:
// the fourteen standard fonts (never embedded), text, colours, lines,
// rectangles, curves, CSS boxes, JPEG images, link annotations, named
// destinations and the outline. Build-time scripts draw on the same writer.
//
// Calling order: construct, settings, BeginDocument, WriteHeader, then per
// page NewPage ... drawing and text ... EndPage, then Save.
//
// Bytes: every line the writer makes ends with one carriage return, except
// that the keyword "stream" is followed by CR LF as readers require. Page
// contents are deflated (zlib) unless Compress is off. Pages, fonts and the
// page tree are written as they come; images, annotations, the outline, the
// page tree and the cross-reference table are written by Save. The body goes
// to a temporary file beside the target as it grows (renamed into place by
// Save), so memory stays flat whatever the number of pages and pictures.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vcl/atomic_file.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "publish/pdf/pdf_fonts.h"
#include "publish/pdf/pdf_outline.h"

class TPdf;

// One link annotation of a page.
struct TpdfLink {
  int X = 0;
  int Y = 0;  // PDF y of the lower edge
  int Width = 0;
  int Height = 0;
  std::string Target;  // page name, destination name, web address or file path
  bool Uri = false;
  bool Launch = false;
};

// One named destination.
struct TpdfLinksignet {
  int PageObj = 0;
  int Y = 0;  // PDF y
};

class TPdfPage {
 public:
  explicit TPdfPage(std::string name) : Name(std::move(name)) {}
  std::string Name;    // topic name on a topic's first page, empty on the pages that continue it
  int PageObj = 0;     // object number of the page
  int AnnotsObj = -1;  // object number of its annotation array; -1 without annotations
  std::vector<TpdfLink> Links;
};

struct TPdfFonte {
  std::string BaseFont;
  std::string Resource;  // "F1" .. "F14"
  int Obj = 0;
};

// Topic name to its popup text and the topics whose pages link to it:
// line 0 is the popup's text, the further lines the linking topics' names.
class TPdfPopupTopics {
 public:
  int Count() const { return names_.Count(); }
  const std::string& Name(int i) const { return names_[i]; }
  TStringList& Lines(int i) { return *lines_[static_cast<std::size_t>(i)]; }
  // Names compared without regard to case; -1 when absent.
  int IndexOf(const std::string& name) const { return names_.IndexOf(name); }
  // The lines of a topic, made with the text as first line when absent.
  TStringList& Add(const std::string& name, const std::string& text);
  void Clear();

 private:
  TStringList names_;
  std::vector<std::unique_ptr<TStringList>> lines_;
};

// The fields of a laid-out topic item that a CSS box reads, and the three it
// sets (DrawY and the paddings). The topic renderer fills one from its item.
struct TPdfBoxItem {
  int Kind = 0;
  bool Visible = true;
  int Width = 0;
  int Ascent = 0;
  int ReferenceWidth = 0;  // what percentages of the class are taken of
  std::string CssClass;
  // top, left, bottom, right
  int BorderWidth[4] = {0, 0, 0, 0};
  TColor BorderColor[4] = {clNone, clNone, clNone, clNone};
  int DrawY = 0;
  int PaddingLeft = 0;
  int PaddingTop = 0;
};

using TPdfProgressEvent = std::function<void(TPdf& writer, const std::string& fileName, int total, int index)>;

// "N 0 R".
std::string PdfObjRef(int number);

class TPdf {
 public:
  // The outline tree may be null: the outline then holds its special entries only.
  explicit TPdf(TPdfOutlineTree* outline = nullptr);
  ~TPdf();
  TPdf(const TPdf&) = delete;
  TPdf& operator=(const TPdf&) = delete;

  // ------------------------------------------------------------ settings
  std::string FileName;
  std::string Version = "1.3";
  std::string Creator, Producer, Title, Subject, Author, Keywords;
  // The information's "/CreationDate" ("D:yyyymmddhhnnss"); empty: the
  // clock's at the header. A fixed date gives the same bytes run after run.
  std::string CreationDate;
  int PageWidth = 612;
  int PageHeight = 792;
  int TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
  int HeaderOffset = 0, FooterOffset = 0;
  // Laid-out height of the topic being written and its offset at the top of
  // the current page; set by the topic renderer, read by scripts.
  int TopicHeight = 0, TopicTop = 0;
  bool OutlinesWanted = true;
  bool ContentsPresent = false, IndexPresent = false, GlossaryWanted = false;
  // Index in the page list of the first contents, index and glossary page; -1 none.
  int ContentsPage = -1, IndexPage = -1, GlossaryPage = -1;
  int ImageFitMode = 0, ImageZoom = 90, TabWidth = 8;
  bool Compress = true;
  bool Cancelled = false;
  bool FooterNameAndNumber = false;
  // JPEG settings: quality below and above the size threshold (bytes of the
  // source file), and grey pictures.
  int LargeImageQuality = 100, SmallImageQuality = 75, SizeThreshold = 10240;
  bool GreyImages = false;
  TColor TextColor = clBlack, PageColor = clWhite, LinkColor = RGB(0, 0, 255);
  int LineWidth = 1;
  std::string Background;  // the page-frame script of the publication
  // Where the bitmaps of style-sheet backgrounds are made; empty: the
  // project's picture folder. A publication gives its private folder.
  std::string PictureFolder;
  char TitleSeparator = 0;  // outline titles end before it; 0 none
  // The operators of the current page; the deferred buffer holds drawing
  // operators for the next page.
  std::string ContentBuffer, DrawingBuffer, DeferredBuffer;
  TPdfProgressEvent OnProgress;
  TPdfPopupTopics PopupTopics;

  // ------------------------------------------------------------ lifecycle and file
  void ResetCanvas();
  int GetBodyHeight() const { return PageHeight - TopMargin - BottomMargin; }
  void BeginDocument(const std::string& fileName);
  void WriteHeader();
  void NewPage(const std::string& name, bool hasAnnotations);
  void EndPage();
  // Raises EFCreateError when the file cannot be written.
  void Save();
  // Outside a page appends to the file's body and returns its position;
  // inside a page appends to the content buffer (trimmed on the left, a blank
  // first when needed) and returns 0.
  std::int64_t Write(std::string_view text);
  std::int64_t WriteLn(std::string_view text);
  void BeginText();
  void EndText();
  void MergeDrawing();
  int NewObject();
  std::string ObjHeader() const;
  std::string ObjOpen() const;
  static std::string GetCreationDate();

  // ------------------------------------------------------------ fonts and text
  TPdfCanvas& GetCanvas() { return canvas_; }
  static int GetLeading(int size);
  void SetFont(const std::string& family, const std::string& styleLetters, int size);
  void SetFontSize(int size);
  void SetTextColor(TColor color);
  void SaveTextState();
  void RestoreTextState();
  // y from the page top.
  void TextAt(const std::string& text, int x, int y);
  // y from the body top; the caller brackets the lines with BeginText/EndText.
  void TextLineAt(const std::string& text, int x, int wordSpacing, int y);

  // ------------------------------------------------------------ drawing
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  void SetFillColor(TColor color);
  void SetStrokeColor(TColor color);
  void ForgetStrokeColor() { strokeOp_.clear(); }
  void SetLineWidth(int width);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Circle(int x, int y, int r);
  void CloseStroke();
  void CloseFillStroke();
  void Line(int x1, int y1, int x2, int y2);
  void LineAbs(int x1, int y1, int y2, int x2);
  void DashLine(int x1, int y1, int gap, int dash, int y2, int x2);
  void DashLineAbs(int x1, int y1, int gap, int dash, int y2, int x2);
  void FillRect(int x, int y, TColor fill, TColor stroke, int height, int width);
  void FillRectAbs(int x, int y, TColor fill, TColor stroke, int height, int width);
  void FillRectBody(int x, int y, TColor fill, TColor stroke, int height, int width);
  void DrawImage(const std::string& file, int x, int height, int width, int bottomY);
  void DrawImageAbs(const std::string& file, int x, int height, int width, int y);
  void DrawCssBox(int x, int y, TPdfBoxItem& item, int widthLimit, int height, int width);

  // ------------------------------------------------------------ links, destinations, look-ups
  void AddLink(int x, int y, bool launch, bool uri, const std::string& target, int height, int width);
  void AddDestination(const std::string& name, int height);
  bool FindDestination(const std::string& name, int& pageObj, int& y) const;
  int PageObjOf(const std::string& name) const;
  int PageObjAfter(const std::string& name, int k) const;
  int PageIndexOf(const std::string& name) const;
  int PageCountOf(const std::string& name) const;
  std::string OutlineTitle(const std::string& topicName) const;

  // ------------------------------------------------------------ state read by scripts and tests
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The number the current page carries in the document. The contents pages
  // are made last but open the document: they count from 1 on their own
  // instead of after the topics, whose numbers stay those the contents list
  // (a topic's place among the pages made).
  int PageNumber() const {
    const int count = PageCount();
    return ContentsPage >= 0 && count > ContentsPage ? count - ContentsPage : count;
  }
  const TPdfPage& Page(int i) const { return *pages_[static_cast<std::size_t>(i)]; }
  TPdfPage* CurrentPage() const { return currentPage_; }
  int CurrentPageObj() const { return currentPageObj_; }
  const std::string& CurrentTopic() const { return currentTopic_; }
  int LastObject() const { return lastObject_; }
  int LastBaseline() const { return lastBaseline_; }
  bool InPage() const { return inPage_; }
  const std::vector<TPdfFonte>& Fonts() const { return fonts_; }
  const std::vector<std::string>& ImageFiles() const { return imageFiles_; }
  int PagesObj() const { return pagesObj_; }
  int OutlinesObj() const { return outlinesObj_; }
  int ResourcesObj() const { return resourcesObj_; }
  // Bytes of the body written so far.
  std::int64_t BodyPosition() const { return flushed_ + static_cast<std::int64_t>(body_.size()); }

 private:
  void Out(std::string_view bytes);
  void SetOffset(int obj);
  void FlushContent();
  void WriteFonts();
  void WriteCatalog();
  void ReserveResources();
  void WriteImages();
  void WriteImageData(const std::string& path, int index, int total);
  void WriteResources();
  void WriteAnnotations();
  void WriteOutlines();
  void WritePageTree();
  void WriteXref();
  void ForgetOperators();
  void OpenSink();
  void SpillBody(bool force);
  void CloseSink(bool commit);
  void RectOperators(int x, int y, TColor fill, TColor stroke, int height, int width);
  int ImageIndex(const std::string& file);
  int PdfY(int yFromTop) const { return PageHeight - yFromTop - originY_; }
  void DrawCssBackgroundImage(int x, int y, TPdfBoxItem& item, int height, int width, TColor background,
                              bool textKind);

  TPdfOutlineTree* outline_;
  TPdfCanvas canvas_;

  std::string body_;           // bytes not yet in the file
  std::int64_t flushed_ = 0;   // bytes already in the file while saving
  TAtomicFile sink_;           // the temporary file while saving

  std::vector<std::int64_t> offsets_;  // offsets_[k]: offset of object k+1
  int lastObject_ = 0;
  std::int64_t streamStart_ = 0;
  int pagesObj_ = 0, outlinesObj_ = 0, resourcesObj_ = 0;
  int contentObj_ = 0;
  int firstImageObj_ = 0;

  std::vector<TPdfFonte> fonts_;
  std::vector<std::unique_ptr<TPdfPage>> pages_;
  std::unordered_map<std::string, int> pageByName_;  // first page of each non-empty name
  TPdfPage* currentPage_ = nullptr;
  int currentPageObj_ = 0;
  std::string currentTopic_;
  bool inPage_ = false;

  std::vector<std::string> imageFiles_;
  std::unordered_map<std::string, int> imageIndex_;
  std::vector<std::pair<std::string, TpdfLinksignet>> destinations_;
  std::unordered_map<std::string, int> destinationIndex_;  // lower-cased name to first record

  // Remembered operators: font, font size, fill colour, line width, stroke colour.
  std::string fontOp_, fontSizeOp_, fillOp_, lineWidthOp_, strokeOp_;
  std::string savedOps_[5];
  std::string fontSizePart_;
  std::string fontResource_ = "F5";  // resource of the last SetFont
  int lastBaseline_ = 0;
  int originX_ = 0, originY_ = 0;

  // Background pictures made for CSS boxes: one file per distinct picture.
  struct CssPicture {
    std::string key;
    std::string file;
  };
  std::vector<CssPicture> cssPictures_;
};
