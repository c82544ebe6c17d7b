// The document and file layout of the PDF writer: exact bytes of a small
// document, object numbering, streams, the cross-reference table, and the
// file read back by qpdf and poppler.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

#include "common/test_support.h"
#include "pdf_test_support.h"
#include "publish/pdf/pdf_hooks.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/paths.h"

namespace {

const char CR = '\r';

// The expected cross-reference table and trailer of a body whose objects
// 1..n-1 all appear as "k 0 obj" at the start of a line.
std::string XrefFor(const std::string& body, int n) {
  std::string s = "xref\r0 " + std::to_string(n) + "\r0000000000 65535 f \r";
  for (int k = 1; k < n; ++k) {
    const std::string head = std::to_string(k) + " 0 obj";
    std::size_t at = body.find("\r" + head);
    at = at == std::string::npos ? std::string::npos : at + 1;
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \r", at);
    s += entry;
  }
  s += "trailer\r<<\r/Size " + std::to_string(n) + "\r/Root 2 0 R\r/Info 1 0 R\r>>\rstartxref\r" +
       std::to_string(body.size()) + "\r%%EOF\r";
  return s;
}

std::string FontObjects(int first) {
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
  void SetUp() override { ResetPdfHooks(); }
  void TearDown() override { ResetPdfHooks(); }
  std::string File(const std::string& name = "out.pdf") { return dir_ / name; }
  TempDir dir_;
};

TEST_F(PdfDocument, SmallDocumentHasTheExactBytes) {
  TPdfOutlineTree tree;
  tree.AddRoot("Projet")->AddChild("Intro");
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
  ASSERT_TRUE(std::regex_search(written, date, std::regex(R"(/CreationDate\((D:\d{14})\)\r)")));

  const std::string content = "20 692 m\r200 692 l S\rBT\r/F5 12 Tf 14 TL 0 g 1 0 0 1 20 752 Tm (Bonjour) Tj \rET\r";
  std::string body = "%PDF-1.3\r";
  body += "1 0 obj\r<<\r/CreationDate(" + date[1].str() + ")\r/Title(Essai \\(1\\))\r>>\rendobj\r";
  body += "2 0 obj\r<<\r/Type/Catalog\r/Pages 3 0 R\r/Outlines 4 0 R\r/PageMode/UseOutlines\r>>\rendobj\r";
  body += FontObjects(5);
  body += "20 0 obj\r<<\r/Type/Page\r/Parent 3 0 R\r/Contents 21 0 R\r>>\rendobj\r";
  body += "21 0 obj\r<<\r/Length 22 0 R\r>>\rstream\r\n" + content + "endstream\rendobj\r";
  body += "22 0 obj\r" + std::to_string(content.size()) + "\rendobj\r";
  body += "19 0 obj <<\r" + FontResources(5) + "/ProcSet [/PDF/Text/ImageC]\r>>\rendobj\r";
  body += "23 0 obj\r<<\r/Title (Intro) /Dest [20 0 R /XYZ null 792 null] /Parent 4 0 R \r>>\rendobj\r";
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

}  // namespace
