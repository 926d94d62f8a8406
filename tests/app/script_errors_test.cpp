// quorvel-batch's error lines: the message as the same JSON string `print error` gives, so a
// line break in it cannot split the line and every byte can be compared.
#include <gtest/gtest.h>

#include <sstream>

#include "fixture.h"
#include "script.h"

using ScriptErrors = FormTest;

TEST_F(ScriptErrors, ErrorLinesAreJsonStringsAsPrintErrorGives) {
  std::ostringstream out;
  {
    ScriptSession session(places, out);
    session.Start();
    // A count that is no number, holding CR LF, a GBK character (B0 A1) and a byte that is
    // no GBK (FF).
    ASSERT_TRUE(session.RunLine(R"(answer "a\r\nb\xB0\xA1\xFF")"));
    ASSERT_TRUE(session.RunLine("run jpegbmp1Click"));
    ASSERT_TRUE(session.RunLine("print error"));
    session.Finish();
  }
  const std::string message = "\"'a\\r\\nb\xE5\x95\x8A\\udcff' is not a valid integer value\"";
  EXPECT_EQ(out.str(), "error: " + message + "\n" + "error: " + message + "\n");
}
