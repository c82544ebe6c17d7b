// The document and file layout of the PDF writer: exact bytes of a small
// document, object numbering, streams, the cross-reference table, and the
// file read back by qpdf and poppler.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

#include "common/test_support.h"
#include "pdf_test_support.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_writer.h"
#include "project/containers/zstream.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

#include <algorithm>

namespace {

// Every line this writer puts out ends with a lone carriage return.
const char CR = '\r';

// The expected cross-reference table and trailer of a body whose objects
// 1..n-1 all appear as "k 0 obj" at the start of a line.
std::string XrefFor(const std::string& body, int n) {
  // Entry 0 is the head of the free list, with generation 65535.
  std::string s = "xref\r0 " + std::to_string(n) + "\r0000000000 65535 f \r";
  for (int k = 1; k < n; ++k) {
    const std::string head = std::to_string(k) + " 0 obj";
    // Searching with the CR in front finds "k 0 obj" only at the start of a line, so "1 0 obj"
    // never matches inside "11 0 obj"; the +1 then steps past the CR. An object that is not found
    // yields npos, which can never equal a real offset.
    std::size_t at = body.find("\r" + head);
    at = at == std::string::npos ? std::string::npos : at + 1;
    char entry[32];
    // Ten digits, a space, five digits, " n " and the CR make each entry exactly 20 bytes.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \r", at);
    s += entry;
  }
  // The table is written right after the body, so startxref is the body's length.
  s += "trailer\r<<\r/Size " + std::to_string(n) + "\r/Root 2 0 R\r/Info 1 0 R\r>>\rstartxref\r" +
       std::to_string(body.size()) + "\r%%EOF\r";
  return s;
}

std::string FontObjects(int first) {
  // The 14 standard Type 1 fonts, in the fixed order that gives them the names /F1 to /F14.
  const char* names[] = {"Courier",   "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique", "Helvetica",
                         "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Symbol", "Times-Roman",
                         "Times-Bold", "Times-Italic", "Times-BoldItalic", "ZapfDingbats"};
  std::string s;
  for (int n = 1; n <= 14; ++n)
    s += std::to_string(first + n - 1) + " 0 obj\r<<\r/Type/Font\r/Subtype/Type1\r/Name/F" + std::to_string(n) +
         "\r/BaseFont/" + names[n - 1] + "\r/Encoding /WinAnsiEncoding\r>>\rendobj\r";
  return s;
}

std::string FontResources(int first) {
  std::string s = "/Font <<\r";
  for (int n = 1; n <= 14; ++n) s += "/F" + std::to_string(n) + " " + std::to_string(first + n - 1) + " 0 R\r";
  return s + ">>\r";
}

class PdfDocument : public ::testing::Test {
 protected:
  // No context is installed, so these documents are written without any style sheet or project
  // folder.
  void SetUp() override { SetPdfContext(nullptr); }
  void TearDown() override { SetPdfContext(nullptr); }
  std::string File(const std::string& name = "out.pdf") { return dir_ / name; }
  TempDir dir_;
};

TEST_F(PdfDocument, SmallDocumentHasTheExactBytes) {
  TPdfOutlineTree tree;
  tree.AddRoot("Projet")->AddChild("Intro");
  // Objects here: 1 info, 2 catalog, 3 pages, 4 outline root, 5 to 18 fonts, 19 resources, 20
  // page, 21 contents, 22 its length, 23 the outline item, so the table holds 24 entries with
  // entry 0.
  TPdf pdf(&tree);
  pdf.Compress = false;
  pdf.Title = "Essai (1)";
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("Intro", false);
  pdf.BeginText();
  pdf.SetFont("arial", "", 12);
  pdf.SetTextColor(clBlack);
  pdf.TextLineAt("Bonjour", 20, 0, 30);
  pdf.EndText();
  pdf.Line(20, 100, 200, 100);
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();

  const std::string written = ReadBytes(File());
  std::smatch date;
  // The creation date changes on each run, so it is read back from the file and spliced into the
  // expected bytes.
  ASSERT_TRUE(std::regex_search(written, date, std::regex(R"(/CreationDate\((D:\d{14})\)\r)")));

  // The drawing buffer comes ahead of the text. The line drawn at y 100 lands at 692, which is 792
  // minus 100, since PDF counts y up from the bottom of the page.
  const std::string content = "20 692 m\r200 692 l S\rBT\r/F5 12 Tf 14 TL 0 g 1 0 0 1 20 752 Tm (Bonjour) Tj \rET\r";
  std::string body = "%PDF-1.3\r";
  body += "1 0 obj\r<<\r/CreationDate(" + date[1].str() + ")\r/Title(Essai \\(1\\))\r>>\rendobj\r";
  body += "2 0 obj\r<<\r/Type/Catalog\r/Pages 3 0 R\r/Outlines 4 0 R\r/PageMode/UseOutlines\r>>\rendobj\r";
  body += FontObjects(5);
  body += "20 0 obj\r<<\r/Type/Page\r/Parent 3 0 R\r/Contents 21 0 R\r>>\rendobj\r";
  // "stream" is followed by CR LF, and the length is an indirect object written after the stream.
  body += "21 0 obj\r<<\r/Length 22 0 R\r>>\rstream\r\n" + content + "endstream\rendobj\r";
  body += "22 0 obj\r" + std::to_string(content.size()) + "\rendobj\r";
  body += "19 0 obj <<\r" + FontResources(5) + "/ProcSet [/PDF/Text/ImageC]\r>>\rendobj\r";
  body += "23 0 obj\r<<\r/Title (Intro) /Dest [20 0 R /XYZ null 792 null] /Parent 4 0 R \r>>\rendobj\r";
  // The outline root and the page tree have low numbers but are written last, after everything
  // they refer to.
  body += "4 0 obj <<\r/Count 1\r/First 23 0 R\r/Last 23 0 R\r>>\rendobj\r";
  body += "3 0 obj <<\r/Type/Pages\r/MediaBox [0 0 612 792]\r/Kids [20 0 R ]\r/Count 1\r/Resources 19 0 R\r>>\rendobj\r";
  EXPECT_EQ(written, body + XrefFor(body, 24));
  EXPECT_EQ(CheckXrefOffsets(written), "");
  EXPECT_EQ(QpdfCheck(File()).exitCode, 0) << QpdfCheck(File()).output;
  auto info = PdfInfo(File());
  EXPECT_EQ(info["Pages"], "1");
  EXPECT_EQ(info["Page size"].substr(0, 14), "612 x 792 pts ");
  EXPECT_EQ(info["Title"], "Essai (1)");
  EXPECT_NE(PdfText(File()).find("Bonjour"), std::string::npos);
}

// A written file's objects and streams must agree with its table, and qpdf
// must find nothing to say.
void ExpectSound(const std::string& file) {
  const std::string bytes = ReadBytes(file);
  EXPECT_EQ(CheckXrefOffsets(bytes), "");
  const TCommandResult check = QpdfCheck(file);
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The value of the length object that follows a stream object.
long long LengthOf(const std::string& bytes, int streamObj) {
  // This writer puts a stream's length in the object numbered right after the stream.
  const std::string obj = ObjectText(bytes, streamObj + 1);
  const std::size_t cr = obj.find('\r');
  // The number is on the line after "k 0 obj".
  return std::atoll(obj.c_str() + cr + 1);
}

TEST_F(PdfDocument, WithoutOutlinesFontsStartAtObjectFour) {
  TPdf pdf;
  // With no outline root taking object 4, the fonts move down to 4..17 and the resources to 18,
  // and the catalog has neither /Outlines nor /PageMode.
  pdf.OutlinesWanted = false;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  EXPECT_EQ(pdf.Fonts().front().Obj, 4);
  EXPECT_EQ(pdf.Fonts().back().Obj, 17);
  EXPECT_EQ(pdf.ResourcesObj(), 18);
  pdf.NewPage("A", false);
  pdf.EndPage();
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  EXPECT_EQ(ObjectText(bytes, 2), "2 0 obj\r<<\r/Type/Catalog\r/Pages 3 0 R\r>>\rendobj");
  const std::string font1 = "4 0 obj\r<<\r/Type/Font\r/Subtype/Type1\r/Name/F1\r/BaseFont/Courier\r";
  EXPECT_EQ(ObjectText(bytes, 4).substr(0, font1.size()), font1);
  ExpectSound(File());
}

TEST_F(PdfDocument, StreamsAreFollowedByCrLfAndCountTheirLastCr) {
  for (bool compress : {false, true}) {
    const std::string file = File(compress ? "z.pdf" : "plain.pdf");
    TPdf pdf;
    pdf.Compress = compress;
    pdf.BeginDocument(file);
    pdf.WriteHeader();
    pdf.NewPage("A", false);
    pdf.BeginText();
    pdf.SetFont("arial", "", 12);
    pdf.TextAt("un", 10, 10);
    pdf.TextAt("deux", 10, 30);
    pdf.EndText();
    pdf.EndPage();
    pdf.NewPage("", false);  // nothing on it
    pdf.EndPage();
    pdf.Save();
    const std::string bytes = ReadBytes(file);
    // Every "stream" keyword ends its line with CR LF; every other line with CR alone.
    std::size_t at = 0, streams = 0;
    while ((at = bytes.find("stream", at)) != std::string::npos) {
      // A match preceded by 'd' is the end of "endstream", not a stream keyword.
      if (at > 0 && bytes[at - 1] == 'd') {
        at += 6;
        continue;  // endstream
      }
      EXPECT_EQ(bytes.substr(at + 6, 2), "\r\n");
      ++streams;
      at += 6;
    }
    // One content stream for each of the two pages, the empty one included.
    EXPECT_EQ(streams, 2u);
    const std::string header = bytes.substr(0, bytes.find("stream\r\n"));
    EXPECT_EQ(header.find('\n'), std::string::npos);
    for (int page : {0, 1}) {
      // Each page's contents are the object right after the page.
      const int content = pdf.Page(page).PageObj + 1;
      const std::string data = StreamData(bytes, content);
      ASSERT_FALSE(data.empty());
      // The final CR belongs to the stream data and is counted in its Length.
      EXPECT_EQ(data.back(), '\r');
      EXPECT_EQ(LengthOf(bytes, content), static_cast<long long>(data.size()));
      if (compress) {
        // The dictionary starts right after "k 0 obj\r": 8 bytes in when k has one digit ("9 0
        // obj\r"), 9 bytes in when it has two.
        EXPECT_EQ(ObjectText(bytes, content).find("<<\r/Filter /FlateDecode \r/Length "), content < 10 ? 8u : 9u);
        // The trailing CR is dropped before inflating, since it is not part of the compressed
        // data.
        TMemoryStream packed(data.substr(0, data.size() - 1)), unpacked;
        Tzstream z;
        z.DecompressStream(packed, unpacked);
        const std::string text = unpacked.Bytes();
        if (page == 0)
          EXPECT_EQ(text, "BT\r\n/F5 12 Tf 14 TL 1 0 0 1 10 782 Tm (un) Tj \r\n1 0 0 1 10 762 Tm (deux) Tj \r\nET\r\n");
        else
          EXPECT_EQ(text, "");
      }
    }
    ExpectSound(file);
    EXPECT_EQ(PdfInfo(file)["Pages"], "2");
  }
}

TEST_F(PdfDocument, AnnotationArrayIsReservedBeforeItsPage) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("A", true);
  pdf.AddLink(10, 100, false, true, "https://example.org/a(b)", 12, 40);
  pdf.EndPage();
  pdf.Save();
  const TPdfPage& page = pdf.Page(0);
  // With annotations asked for, the array is reserved as object 20 before the page takes 21, so
  // the page can name it; the contents follow as 22, and the array holds the link annotation, 24.
  EXPECT_EQ(page.AnnotsObj, 20);
  EXPECT_EQ(page.PageObj, 21);
  const std::string bytes = ReadBytes(File());
  EXPECT_NE(ObjectText(bytes, 21).find("/Annots 20 0 R\r/Contents 22 0 R\r"), std::string::npos);
  EXPECT_EQ(ObjectText(bytes, 20), "20 0 obj\r[24 0 R ]\rendobj");
  ExpectSound(File());
}

TEST_F(PdfDocument, CrossReferenceEntriesAreTwentyBytes) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  for (int i = 0; i < 3; ++i) {
    pdf.NewPage("P" + std::to_string(i), false);
    pdf.EndPage();
  }
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  // x points just past the CR that precedes "xref".
  const std::size_t x = bytes.rfind("\rxref\r") + 1;
  const std::size_t t = bytes.rfind("trailer\r");
  const std::string head = "xref\r0 " + std::to_string(pdf.LastObject() + 1) + "\r";
  EXPECT_EQ(bytes.substr(x, head.size()), head);
  EXPECT_EQ((t - x - head.size()) % 20, 0u);
  // One 20-byte entry for every object, entry 0 included.
  EXPECT_EQ((t - x - head.size()) / 20, static_cast<std::size_t>(pdf.LastObject() + 1));
  EXPECT_EQ(bytes.substr(x + head.size(), 20), "0000000000 65535 f \r");
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\r");
  ExpectSound(File());
}

TEST_F(PdfDocument, ContentsMadeLastOpenTheDocument) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  const char* names[] = {"T1", "", "T2", "Sommaire", ""};
  for (const char* n : names) {
    pdf.NewPage(n, false);
    pdf.EndPage();
  }
  pdf.ContentsPresent = true;
  pdf.ContentsPage = 3;
  pdf.Save();
  const std::string tree = ObjectText(ReadBytes(File()), pdf.PagesObj());
  std::string kids = "/Kids [";
  // With the contents at index 3, the pages from 3 on (3 and 4) come first, then 0, 1 and 2.
  for (int i : {3, 4, 0, 1, 2}) kids += std::to_string(pdf.Page(i).PageObj) + " 0 R ";
  EXPECT_NE(tree.find(kids + "]\r/Count 5\r"), std::string::npos) << tree;
  ExpectSound(File());
}

TEST_F(PdfDocument, EmptyDocumentHasAnEmptyPageTree) {
  TPdf pdf;
  pdf.PageWidth = 595;
  pdf.PageHeight = 842;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.Save();
  const std::string tree = ObjectText(ReadBytes(File()), pdf.PagesObj());
  // The MediaBox uses the page size set before BeginDocument, and the resources are still object
  // 19 because outlines are on by default.
  EXPECT_EQ(tree, "3 0 obj <<\r/Type/Pages\r/MediaBox [0 0 595 842]\r/Kids []\r/Count 0\r/Resources 19 0 R\r>>\rendobj");
  EXPECT_EQ(CheckXrefOffsets(ReadBytes(File())), "");
}

TEST_F(PdfDocument, PageSizeAndCountReachTheReaders) {
  TPdf pdf;
  pdf.PageWidth = 842;
  pdf.PageHeight = 595;
  pdf.ResetCanvas();
  EXPECT_EQ(pdf.GetCanvas().Width, 842);
  // 575 here, 20 less than the page height.
  EXPECT_EQ(pdf.GetBodyHeight(), 575);
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  for (int i = 0; i < 4; ++i) {
    pdf.NewPage("", false);
    pdf.BeginText();
    pdf.SetFont("times new roman", "", 14);
    pdf.TextAt("page " + std::to_string(i + 1), 50, 50);
    pdf.EndText();
  }
  // Save ends the page left open.
  pdf.Save();
  ExpectSound(File());
  auto info = PdfInfo(File());
  EXPECT_EQ(info["Pages"], "4");
  EXPECT_EQ(info["Page size"].substr(0, 14), "842 x 595 pts ");
  const std::string text = PdfText(File());
  // The text of page 1 comes out before that of page 4, so the pages keep their order.
  EXPECT_LT(text.find("page 1"), text.find("page 4"));
}

TEST_F(PdfDocument, NumbersDoNotWrapBeyondSixteenBits) {
  TPdf pdf;
  pdf.Compress = false;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  // 22000 pages at three objects each go past 65535, so numbers in /Contents, /Size and /Kids show
  // whether any were cut to 16 bits.
  const int pages = 22000;  // three objects a page
  for (int i = 0; i < pages; ++i) {
    pdf.NewPage(i == pages - 1 ? "Last" : "", i == pages - 1);
    if (i == 0) pdf.AddDestination("top", 0);
    if (i == pages - 1) {
      pdf.AddLink(0, 0, false, false, "top", 10, 10);
      pdf.BeginText();
      pdf.SetFont("arial", "", 12);
      pdf.TextAt("fin", 10, 20);
      pdf.EndText();
    }
    pdf.EndPage();
  }
  pdf.Save();
  ASSERT_GT(pdf.LastObject(), 65535);
  const std::string bytes = ReadBytes(File());
  const int last = pdf.Page(pages - 1).PageObj;
  EXPECT_GT(last, 65535);
  EXPECT_NE(ObjectText(bytes, last).find("/Contents " + std::to_string(last + 1) + " 0 R"), std::string::npos);
  EXPECT_NE(bytes.find("/Size " + std::to_string(pdf.LastObject() + 1) + "\r"), std::string::npos);
  EXPECT_NE(ObjectText(bytes, pdf.PagesObj()).find(std::to_string(last) + " 0 R ]"), std::string::npos);
  ExpectSound(File());
  EXPECT_EQ(PdfInfo(File())["Pages"], std::to_string(pages));
  // pdftotext from the last page on must still find its text, so that page's contents are reached.
  EXPECT_NE(RunCapture("pdftotext -f " + std::to_string(pages) + " " + ShellQuote(File()) + " -").output.find("fin"),
            std::string::npos);
}

TEST_F(PdfDocument, CancelledDocumentEndsAfterWhatIsWritten) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("A", false);
  pdf.EndPage();
  const std::int64_t body = pdf.BodyPosition();
  pdf.DrawImage("/nowhere.jpg", 0, 1, 1, 1);
  pdf.Cancelled = true;
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  // A cancelled save adds only the 6 bytes of "%%EOF\r" after the body position taken before
  // DrawImage: neither that image nor the table reaches the file.
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), body + 6);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\r");
}

TEST_F(PdfDocument, FileErrorsReachTheCaller) {
  WriteBytes(dir_ / "blocker", "x");
  TPdf pdf;
  pdf.BeginDocument(dir_ / "blocker/sub/out.pdf");  // a file stands where the folder should be
  pdf.WriteHeader();
  // Save reports the failure to create the file by throwing EFCreateError.
  EXPECT_THROW(pdf.Save(), EFCreateError);
  // The folder is made when it is missing; no temporary file is left behind.
  TPdf ok;
  ok.BeginDocument(dir_ / "new/deeper/out.pdf");
  ok.WriteHeader();
  ok.Save();
  EXPECT_TRUE(FileExists(dir_ / "new/deeper/out.pdf"));
  // "ls -A" shows hidden files too, so only the finished file is in the folder.
  EXPECT_EQ(RunCapture("ls -A " + ShellQuote(dir_ / "new/deeper")).output, "out.pdf\n");
}

TEST_F(PdfDocument, InformationValuesAreEscaped) {
  TPdf pdf;
  pdf.Title = "Guide (version 2)";
  pdf.Subject = "Sujet \\ barre";
  pdf.Author = "Zoé"_a;
  pdf.Keywords = "a) b(";
  pdf.Creator = "Varnel v1";
  pdf.Producer = "Varnel v1";
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("", false);
  pdf.Save();
  const std::string info = ObjectText(ReadBytes(File()), 1);
  // The search starts at the ")" that closes the creation date. A backslash is doubled, both
  // parentheses are escaped, and é is written as the octal escape \351, its WinAnsi code.
  EXPECT_NE(info.find(")\r/Title(Guide \\(version 2\\))\r/Subject(Sujet \\\\ barre)\r/Author(Zo\\351)\r/Keywords(a\\) b\\()\r/Creator(Varnel v1)\r/Producer(Varnel v1)\r>>"),
            std::string::npos)
      << info;
  ExpectSound(File());
  auto fields = PdfInfo(File());
  EXPECT_EQ(fields["Title"], "Guide (version 2)");
  EXPECT_EQ(fields["Author"], "Zoé");
  EXPECT_EQ(fields["Keywords"], "a) b(");
}

TEST_F(PdfDocument, NoTextBreaksThePage) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("", false);
  pdf.BeginText();
  pdf.SetFont("arial", "", 12);
  // The length of 22 is given so the embedded NUL stays in the string; the text also carries a
  // byte above 127, parentheses, a backslash and a CR.
  pdf.TextAt(std::string("avant\0apr\xE8s (1) \\ \r fin", 22), 20, 40);
  pdf.TextAt("suivant", 20, 80);
  pdf.EndText();
  pdf.EndPage();
  pdf.Save();
  ExpectSound(File());
  const std::string text = PdfText(File());
  // Text after the NUL still reads back, and the next run on the page is also intact.
  EXPECT_NE(text.find("après (1) \\"), std::string::npos) << text;
  EXPECT_NE(text.find("suivant"), std::string::npos) << text;
}

TEST_F(PdfDocument, StandardFontsAreListed) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  pdf.NewPage("", false);
  pdf.BeginText();
  // The style letters "g" and "gi" pick the bold and bold italic faces, which are checked by name
  // below: Helvetica-Bold for arial and Times-BoldItalic for times new roman.
  const std::pair<const char*, const char*> fonts[] = {{"courier", ""}, {"arial", "g"}, {"times new roman", "gi"}};
  int y = 20;
  for (const auto& [family, style] : fonts) {
    pdf.SetFont(family, style, 12);
    pdf.TextAt(std::string(family) + " text", 20, y += 20);
  }
  pdf.EndText();
  pdf.EndPage();
  pdf.Save();
  ExpectSound(File());
  const std::vector<std::string> names = PdfFontNames(File());
  for (const char* f : {"Courier", "Helvetica-Bold", "Times-BoldItalic"})
    EXPECT_NE(std::find(names.begin(), names.end(), f), names.end()) << f;
  const std::string text = PdfText(File());
  EXPECT_LT(text.find("courier text"), text.find("arial text"));
  EXPECT_LT(text.find("arial text"), text.find("times new roman text"));
}

}  // namespace
