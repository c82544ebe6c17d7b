// TPdf: what Save writes after the last page (images, resources, link
// annotations, the outline, the page tree and the cross-reference table), and
// the file it writes them to.
#include <QByteArray>
#include <QImage>
#include <cstdlib>

#include "platform/vcl/sysutils.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_jpeg.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/toolbox/picture_budget.h"

namespace {

// Every line in the file ends in a bare carriage return, which PDF accepts as an end-of-line
// marker.
constexpr char CR = '\r';

std::string I(long long v) { return std::to_string(v); }

}  // namespace

// ---------------------------------------------------------------- the file

void TPdf::OpenSink() {
  // Opening twice does nothing, so Save can call this whether or not BeginDocument managed to open
  // the sink.
  if (sink_.IsOpen()) return;
  const std::string folder = ExtractFilePath(FileName);
  // A bare file name yields an empty folder, and no folder is created for it.
  if (!folder.empty()) ForceFolder(folder);
  // A document is new each time: it gets a new file's rights, not the old one's.
  if (!sink_.Open(FsPath(FileName), {.KeepTargetMode = false, .Sync = false}))
    throw EFCreateError(FileCreateErrorText(FileName));
  // Forced regardless of size: bytes buffered before the sink opened reach the file at once, and
  // flushed_ keeps positions counted from the start of the file.
  SpillBody(true);
}

// Moves the memory buffer into the sink once it holds 1u << 20 bytes (1,048,576), or at any size
// when forced; flushed_ accumulates what has gone out so that offsets taken later still count from
// the file's start.
void TPdf::SpillBody(bool force) {
  if (!sink_.IsOpen() || body_.empty()) return;
  if (!force && body_.size() < (1u << 20)) return;
  if (!sink_.Write(body_)) throw EFCreateError(FileCreateErrorText(FileName));
  flushed_ += static_cast<std::int64_t>(body_.size());
  body_.clear();
}

void TPdf::CloseSink(bool commit) {
  if (!sink_.IsOpen()) return;
  // With commit false, `ok` never becomes true, so a non-committing close never throws; only a
  // failed final write or commit on a committing close raises the error.
  bool ok = commit && sink_.Write(body_);
  if (ok) {
    flushed_ += static_cast<std::int64_t>(body_.size());
    body_.clear();
    ok = sink_.Commit();
  }
  // Discard runs on every path, after a commit as well as after a failure.
  sink_.Discard();
  if (!ok && commit) throw EFCreateError(FileCreateErrorText(FileName));
}

void TPdf::Save() {
  // A page still open must first write its content stream and length object, or the trailer
  // objects would land inside it.
  if (inPage_) EndPage();
  OpenSink();  // already open unless it failed when the document began
  try {
    // Order matters: images and resources come before anything that refers to them, and the
    // cross-reference table must come last because it records every offset; once Cancelled is set
    // the remaining steps are skipped, but the end marker is still written and the file committed.
    if (!Cancelled) WriteResources();
    if (!Cancelled) WriteAnnotations();
    if (!Cancelled && OutlinesWanted) WriteOutlines();
    if (!Cancelled) WritePageTree();
    if (!Cancelled) WriteXref();
    Out("%%EOF\r");
    CloseSink(true);
  } catch (...) {
    CloseSink(false);
    throw;
  }
}

// ---------------------------------------------------------------- images and resources

void TPdf::WriteImages() {
  // Images go out in imageFiles_ order, the order in which ImageIndex first saw each path, so
  // image n becomes resource /In.
  const int total = static_cast<int>(imageFiles_.size());
  for (int i = 0; i < total; ++i) {
    if (Cancelled) break;
    WriteImageData(imageFiles_[static_cast<std::size_t>(i)], i, total);
  }
}

// Writes one image as a DCTDecode XObject, then its length as the object right after it, so each
// image takes exactly two object numbers.
void TPdf::WriteImageData(const std::string& path, int index, int total) {
  if (OnProgress) OnProgress(*this, ExtractFileName(path), total, index);
  const std::string lower = AnsiLowerCase(path);
  // The type is judged from the path alone: "photo.JPG" lowers to a match, while "photo.jpeg"
  // contains no ".jpg" and "x.jpg.bmp" contains ".bmp", so both of those go through the
  // load-and-encode path.
  const bool isJpeg = lower.find(".bmp") == std::string::npos && lower.find(".jpg") != std::string::npos;
  std::string bytes;
  try {
    // An unreadable file leaves the bytes empty, which leads to the one-pixel fallback below.
    bytes = ReadFileBytes(path);
  } catch (const Exception&) {
    bytes.clear();
  }
  // The quality depends on the file's size on disk; an unreadable file counts as 0 bytes, so it
  // gets SmallImageQuality.
  const int quality =
      static_cast<std::int64_t>(bytes.size()) < SizeThreshold ? SmallImageQuality : LargeImageQuality;

  std::string data;
  int width = 0, height = 0;
  TJpegInfo info;
  // A JPEG whose frame claims more pixels than the budget is neither decoded
  // nor carried over, so that no reader of the document decodes it either.
  if (isJpeg && ReadJpegInfo(bytes, info) && !WithinPixelBudget(info.Width, info.Height)) {
    qWarning("%s", PictureTooLargeText(path, info.Width, info.Height).c_str());
    // Emptying the bytes makes the next ReadJpegInfo fail, so the pass-through branch cannot carry
    // this file over.
    bytes.clear();
  }
  // Only three-component JPEGs are passed through, because the stream is declared /DeviceRGB; grey
  // or other JPEGs, and every JPEG when GreyImages is set, are decoded and re-encoded.
  if (isJpeg && ReadJpegInfo(bytes, info) && info.Components == 3 && !GreyImages) {
    // A colour JPEG file is carried over as it is.
    data = std::move(bytes);
    width = info.Width;
    height = info.Height;
  } else {
    QImage picture;
    if (isJpeg) DecodeJpegToRgb(bytes, picture);
    bytes.clear();
    // The file's bytes are released before encoding, so they and the encoded copy are not held in
    // memory together.
    bytes.shrink_to_fit();
    // Falls back to PdfLoadPicture when the file is not a JPEG or its decoding produced nothing.
    if (picture.isNull()) picture = PdfLoadPicture(path);
    if (!picture.isNull()) {
      if (GreyImages) picture = ToGrey24(picture);
      // Width and height are set only on a successful encode; otherwise data stays empty and the
      // blank pixel below takes over.
      if (EncodeJpeg(picture, quality, data)) {
        width = picture.width();
        height = picture.height();
      }
    }
  }
  if (data.empty()) {
    // An unreadable picture still gets a decodable image (one white pixel),
    // so that readers do not reject the page that shows it.
    QImage blank(1, 1, QImage::Format_RGB888);
    blank.fill(Qt::white);
    EncodeJpeg(blank, 75, data);
    width = height = 1;
  }

  const int obj = NewObject();
  // WriteResources finds image n at firstImageObj_ + 2 * n, which holds only while WriteImages
  // numbers nothing between images.
  if (index == 0) firstImageObj_ = obj;
  std::string head = ObjOpen() + CR;
  head += "/Type/XObject\r/Subtype/Image\r/Name/I" + I(index) + CR;
  head += "/Width " + I(width) + CR + "/Height " + I(height) + CR;
  head += "/BitsPerComponent 8\r/ColorSpace/DeviceRGB\r/Filter/DCTDecode\r";
  // The length is unknown until the data is written, so /Length points to the next object number,
  // obj + 1, written just after the stream.
  head += "/Length " + PdfObjRef(obj + 1) + CR + ">>" + CR + "stream\r\n";
  Out(head);
  const std::int64_t start = BodyPosition();
  Out(data);
  data.clear();
  data.shrink_to_fit();
  Out(std::string_view("\r", 1));
  // The measured length runs from just after "stream\r\n" and includes the CR written after the
  // data.
  const std::int64_t length = BodyPosition() - start;
  Out("endstream\rendobj\r");
  // The length object takes obj + 1, the number promised in /Length.
  NewObject();
  Out(ObjHeader() + CR + I(length) + CR + "endobj" + CR);
}

void TPdf::WriteResources() {
  if (!imageFiles_.empty()) WriteImages();
  // The resource object was numbered in the header; its offset now moves to where it is actually
  // written, after the images it names.
  SetOffset(resourcesObj_);
  std::string s = I(resourcesObj_) + " 0 obj <<\r/Font <<\r";
  for (const TPdfFonte& f : fonts_) s += "/" + f.Resource + " " + PdfObjRef(f.Obj) + CR;
  s += ">>";
  s += CR;
  if (!imageFiles_.empty()) {
    s += "/XObject <<";
    for (std::size_t n = 0; n < imageFiles_.size(); ++n)
      s += " /I" + I(static_cast<long long>(n)) + " " + PdfObjRef(firstImageObj_ + 2 * static_cast<int>(n)) + " ";
    s += ">>";
    s += CR;
  }
  s += "/ProcSet [/PDF/Text/ImageC]\r>>\rendobj\r";
  Out(s);
}

// ---------------------------------------------------------------- link annotations

void TPdf::WriteAnnotations() {
  // Only pages that reserved an annotation array in NewPage are visited; each link becomes its own
  // annotation object, and the reserved array object is then written with the offset it gets here.
  for (const auto& page : pages_) {
    if (page->AnnotsObj < 0) continue;
    std::string array;
    for (const TpdfLink& link : page->Links) {
      std::string action;
      if (link.Uri) {
        action = "/A <<\r/Type /Action\r/S /URI\r/URI (" + EscapePdfString(link.Target) + ")\r>>\r";
      } else if (link.Launch) {
        std::string file = link.Target;
        // Launch targets get forward slashes in place of backslashes.
        for (char& c : file)
          if (c == '\\') c = '/';
        action = "/A <<\r/Type /Action\r/S /Launch\r/F (" + EscapePdfString(file) + ")\r>>\r";
      } else if (const int p = PageObjOf(link.Target); p != 0) {
        action = Format("/Dest [%d 0 R /XYZ 0 %d null]", p, PageHeight) + CR;
      } else if (int po = 0, y = 0; FindDestination(link.Target, po, y)) {
        action = Format("/Dest [%d 0 R /XYZ null %d null]", po, y) + CR;
      } else {
        // Neither a page nor a destination: a link to nowhere is left out.
        continue;
      }
      // The annotation is numbered in writing order; lastObject_ is its number, which is added to
      // the page's array.
      NewObject();
      std::string s = ObjOpen() + CR;
      s += "/Type /Annot\r/Subtype /Link\r/Border [0 0 0]\r";
      s += Format("/Rect [%d %d %d %d]", link.X, link.Y, link.X + link.Width, link.Y + link.Height) + CR;
      s += action;
      s += ">>\rendobj\r";
      Out(s);
      array += PdfObjRef(lastObject_) + " ";
    }
    // A page whose links all lead nowhere still gets an empty array "[]", because the page object
    // already refers to this number.
    SetOffset(page->AnnotsObj);
    Out(I(page->AnnotsObj) + " 0 obj\r[" + array + "]\rendobj\r");
  }
}

// ---------------------------------------------------------------- outline

std::string TPdf::OutlineTitle(const std::string& topicName) const {
  // Cuts the translated title at the first occurrence of TitleSeparator, compared in lower case;
  // for example, with separator '-', "Setup - Guide" becomes "Setup " (the space before the
  // separator is kept).
  std::string title = PdfTranslatedTopicTitle(topicName);
  if (TitleSeparator != 0) {
    const char sep = AnsiLowerCase(std::string(1, TitleSeparator))[0];
    const std::string lower = AnsiLowerCase(title);
    const std::size_t p = lower.find(sep);
    if (p != std::string::npos) title.resize(p);
  }
  return title;
}

void TPdf::WriteOutlines() {
  // Entry numbers are assigned before anything is written: specials from c upward, then the nodes
  // in order. writeEntry's NewObject calls hand out exactly these numbers because nothing else is
  // numbered in between.
  const int a = lastObject_;
  const int c = a + 1;
  const int r = outlinesObj_;
  const int H = PageHeight;
  const int count = static_cast<int>(pages_.size());

  struct Entry {
    std::string title;
    int page = 0;
    int parent = 0;  // object number
    int obj = 0;
    int prev = 0, next = 0, first = 0, last = 0;
  };
  std::vector<Entry> specials;
  // A first page outside the page list adds no entry; a shown page past the end falls back to the
  // first page.
  auto addSpecial = [&](int firstPage, int shownPage) {
    if (firstPage < 0 || firstPage >= count) return;
    if (shownPage >= count) shownPage = firstPage;
    Entry e;
    e.title = OutlineTitle(pages_[static_cast<std::size_t>(firstPage)]->Name);
    e.page = pages_[static_cast<std::size_t>(shownPage)]->PageObj;
    e.parent = r;
    specials.push_back(std::move(e));
  };
  if (ContentsPresent) {
    // With a cover page the contents entry opens the page after it.
    const bool cover = !PdfCompileVariable("PDF_COUVERTURE").empty();
    // For example, with the contents at page 12 and a cover set, the entry is titled after page
    // 12's name but opens page 13.
    addSpecial(ContentsPage, cover ? ContentsPage + 1 : ContentsPage);
  }
  if (GlossaryWanted) addSpecial(GlossaryPage, GlossaryPage);
  if (IndexPresent) addSpecial(IndexPage, IndexPage);
  const int s = static_cast<int>(specials.size());
  for (int i = 0; i < s; ++i) specials[static_cast<std::size_t>(i)].obj = c + i;

  // The nodes that become entries, numbered in tree order. A node skipped for
  // lack of a page hands its place to its nearest written ancestor, so that
  // every reference names an object that is written.
  std::vector<Entry> nodes;
  std::vector<int> topLevel;  // indexes into nodes
  if (outline_ != nullptr) {
    outline_->DeleteTagged(777);
    const std::vector<TPdfOutlineNode*> items = outline_->Items();
    std::unordered_map<const TPdfOutlineNode*, int> written;
    std::vector<std::vector<int>> children;
    for (std::size_t k = 1; k < items.size(); ++k) {
      const TPdfOutlineNode* node = items[k];
      // A node with no page of its name is dropped; its descendants look further up for a parent.
      const int page = PageObjOf(node->Text);
      if (page == 0) continue;
      Entry e;
      e.title = OutlineTitle(node->Text);
      e.page = page;
      e.obj = c + s + static_cast<int>(nodes.size());
      int parentIndex = -1;
      // Nodes at level 2 or above go straight to the top level. Deeper nodes hang under their
      // nearest written ancestor: a level-4 node whose level-3 parent was dropped goes under the
      // level-2 grandparent, or to the top level if that one was dropped too.
      if (node->Level() > 2) {
        for (const TPdfOutlineNode* p = node->Parent(); p != nullptr; p = p->Parent()) {
          auto it = written.find(p);
          if (it != written.end()) {
            parentIndex = it->second;
            break;
          }
        }
      }
      const int index = static_cast<int>(nodes.size());
      written.emplace(node, index);
      children.emplace_back();
      if (parentIndex < 0) {
        e.parent = r;
        topLevel.push_back(index);
      } else {
        e.parent = nodes[static_cast<std::size_t>(parentIndex)].obj;
        children[static_cast<std::size_t>(parentIndex)].push_back(index);
      }
      nodes.push_back(std::move(e));
    }
    // Chains a sibling list through prev/next using object numbers.
    auto link = [&](const std::vector<int>& list) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = nodes[static_cast<std::size_t>(list[i])];
        if (i > 0) e.prev = nodes[static_cast<std::size_t>(list[i - 1])].obj;
        if (i + 1 < list.size()) e.next = nodes[static_cast<std::size_t>(list[i + 1])].obj;
      }
    };
    link(topLevel);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      link(children[i]);
      if (!children[i].empty()) {
        // Each parent's first and last point to its first and last child.
        nodes[i].first = nodes[static_cast<std::size_t>(children[i].front())].obj;
        nodes[i].last = nodes[static_cast<std::size_t>(children[i].back())].obj;
      }
    }
  }

  // The special entries open the top level, chained to the topics after them.
  for (int i = 0; i < s; ++i) {
    Entry& e = specials[static_cast<std::size_t>(i)];
    if (i > 0) e.prev = specials[static_cast<std::size_t>(i - 1)].obj;
    if (i + 1 < s) e.next = specials[static_cast<std::size_t>(i + 1)].obj;
    else if (!topLevel.empty()) e.next = nodes[static_cast<std::size_t>(topLevel.front())].obj;
  }
  if (s > 0 && !topLevel.empty()) nodes[static_cast<std::size_t>(topLevel.front())].prev = specials.back().obj;

  auto writeEntry = [&](const Entry& e) {
    NewObject();
    std::string t = ObjOpen() + CR;
    t += "/Title (" + EscapePdfString(e.title) + ") /Dest [" + I(e.page) + " 0 R /XYZ null " + I(H) +
         " null] /Parent " + I(e.parent) + " 0 R ";
    if (e.next) t += "/Next " + PdfObjRef(e.next);
    if (e.prev) t += "/Prev " + PdfObjRef(e.prev);
    if (e.first) t += "/First " + PdfObjRef(e.first);
    if (e.last) t += "/Last " + PdfObjRef(e.last);
    t += CR;
    t += ">>\rendobj\r";
    Out(t);
  };
  for (const Entry& e : specials) writeEntry(e);
  for (const Entry& e : nodes) writeEntry(e);

  // The outline root was numbered in WriteCatalog; its offset is set here, where it is actually
  // written.
  SetOffset(r);
  const int top = s + static_cast<int>(topLevel.size());
  std::string root = I(r) + " 0 obj <<\r/Count " + I(top) + CR;
  if (top > 0) {
    const int lastTop = topLevel.empty() ? specials.back().obj : nodes[static_cast<std::size_t>(topLevel.back())].obj;
    // c is right in both cases: it is the first special when there are any, and otherwise
    // nodes[0], which always has no parent and so opens the top level.
    root += "/First " + PdfObjRef(c) + CR + "/Last " + PdfObjRef(lastTop) + CR;
  }
  root += ">>\rendobj\r";
  Out(root);
}

// ---------------------------------------------------------------- page tree and cross-reference table

void TPdf::WritePageTree() {
  SetOffset(pagesObj_);
  std::string s = I(pagesObj_) + " 0 obj <<\r/Type/Pages\r";
  s += "/MediaBox [0 0 " + I(PageWidth) + " " + I(PageHeight) + "]" + CR;
  s += "/Kids [";
  const int count = static_cast<int>(pages_.size());
  // The contents pages are made last but open the document.
  const int first = ContentsPresent && ContentsPage >= 0 && ContentsPage < count ? ContentsPage : 0;
  for (int k = 0; k < count; ++k) {
    const int i = (first + k) % count;
    s += PdfObjRef(pages_[static_cast<std::size_t>(i)]->PageObj) + " ";
  }
  s += "]";
  s += CR;
  s += "/Count " + I(count) + CR;
  // All pages inherit this one resource dictionary and the MediaBox above.
  s += "/Resources " + PdfObjRef(resourcesObj_) + CR;
  s += ">>\rendobj\r";
  Out(s);
}

void TPdf::WriteXref() {
  // n counts the free entry 0 plus every numbered object; x is the offset of the table itself,
  // written after startxref.
  const int n = lastObject_ + 1;
  const std::int64_t x = BodyPosition();
  std::string s = "xref\r0 " + I(n) + CR + "0000000000 65535 f \r";
  s.reserve(s.size() + 20 * offsets_.size() + 128);
  char entry[32];
  for (std::int64_t offset : offsets_) {
    // Each entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space,
    // "n", a space and a CR; offsets_[k-1] belongs to object k.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \r", static_cast<long long>(offset));
    s += entry;
  }
  // Root 2 and Info 1 hold because BeginDocument resets numbering and WriteHeader numbers the info
  // and catalog objects first.
  s += "trailer\r<<\r/Size " + I(n) + CR + "/Root 2 0 R\r/Info 1 0 R\r>>\rstartxref\r" + I(x) + CR;
  Out(s);
}
