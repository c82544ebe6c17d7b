#include "services/text/clipboard_routines.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TEST(Clipboard, UnicodeTextInTheCodePage) {
  SetClipboardUnicodeText(u"a\u00E9\u20AC\u273F");
  EXPECT_EQ(GetClipboardUnicodeText(), u"a\u00E9\u20AC\u273F");
  // Above 254 the editor's entity span; the code page's own euro sign too.
  EXPECT_EQ(GetClipboardText(),
            "a\xE9<SPAN id=vr-entity vr=\"8364\">&#8364;</SPAN><SPAN id=vr-entity vr=\"10047\">&#10047;</SPAN>");
  EXPECT_EQ(GetClipboardAnsiText(), "a\xE9\x80?");

  // An empty text leaves the clipboard as it was.
  SetClipboardUnicodeText(u"");
  EXPECT_EQ(GetClipboardUnicodeText(), u"a\u00E9\u20AC\u273F");
}

TEST(Clipboard, ReadersStopAtTheFirstZero) {
  QGuiApplication::clipboard()->setText(QString::fromUtf16(u"ab\0cd", 5));
  EXPECT_EQ(GetClipboardText(), "ab");
  EXPECT_EQ(GetClipboardAnsiText(), "ab");
}

TEST(Clipboard, RichTextFormat) {
  auto* data = new QMimeData;
  data->setData("text/rtf", QByteArray("{\\rtf1 caf\\'e9}\0junk", 20));
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(GetClipboardFormatText(), "{\\rtf1 caf\\'e9}");
  EXPECT_EQ(GetClipboardText(), "");  // no text on the clipboard
  EXPECT_EQ(GetClipboardUnicodeText(), u"");

  QGuiApplication::clipboard()->setText("plain");
  EXPECT_EQ(GetClipboardFormatText(), "");
}
