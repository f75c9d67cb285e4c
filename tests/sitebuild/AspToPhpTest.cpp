// Classic ASP pages made into PHP: statements one by one, the words that must not
// change, the two ways a conversion stops, the warnings about missing helpers, and
// small pages shaped like real ones whose PHP the real php -l accepts.
#include <gtest/gtest.h>

#include <fstream>

#include "sitebuild/AspToPhp.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

// Splits on "\r\n" only, so a lone "\n" stays inside a line, and a final "\r\n" adds no empty
// line: "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// What php -l says of a PHP text: "" when it has no syntax error.
std::string PhpLint(const std::string& php) {
  // The text is written to a file in the test home. php -l runs through the shell with stderr
  // merged in, and the path is single-quoted for the shell.
  const std::string path = TestHome() + "converted.php";
  std::ofstream(path, std::ios::binary) << php;
  const std::string said = ProgramOutput("php -l '" + path + "' 2>&1");
  // The whole output is returned on failure, so the assertion message shows php's complaint.
  return said.find("No syntax errors detected") != std::string::npos ? "" : said;
}

// Only ".asp" as a whole extension and the whole word ASP are renamed, with their case kept:
// "OLD.ASP" becomes "OLD.PHP", while ".aspx", ".aspnet", "wasp" and "WASP" stay as they are.
TEST(AspToPhpTest, OnlyAspExtensionsAndTheWordAspAreRenamed) {
  const struct {
    const char* text;
    const char* renamed;
  } cases[] = {
      {"grasp the wasp, raspberry", "grasp the wasp, raspberry"},
      {"<a href=\"news.asp\">", "<a href=\"news.php\">"},
      {"news.asp?id=3 and news.asp", "news.php?id=3 and news.php"},
      {"keep.aspx and .aspnet", "keep.aspx and .aspnet"},
      {"ASP pages, OLD.ASP, ASPX, WASP", "PHP pages, OLD.PHP, ASPX, WASP"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenameAspReferences(c.text), c.renamed) << c.text;
}

// One statement after "a = 1", in a code block: its PHP line.
std::string Converted(const std::string& statement) {
  const TAspToPhp result = ConvertAspToPhp("<%\r\na = 1\r\n" + statement + "\r\n%>\r\n");
  const std::vector<std::string> lines = Lines(result.php);
  // The statement's PHP is the third output line. A stop, or output of fewer than three lines,
  // returns "stopped: " and the reason, so the comparison shows why.
  return result.stopped.empty() && lines.size() > 2 ? lines[2] : "stopped: " + result.stopped;
}

TEST(AspToPhpTest, EachStatementBecomesItsPhp) {
  const struct {
    const char* asp;
    const char* php;
  } cases[] = {
      // In conditions only a lone "=" becomes "==".
      {"If a = 1 Then", "If ($a == 1) {"},
      {"If a >= 1 Then", "If ($a >= 1) {"},
      {"If a <= 1 THEN", "If ($a <= 1) {"},
      {"If a <> 1 Then", "If ($a <> 1) {"},
      {"If Not IsNull(a) And a = 2 Then", "If (! Is_Null($a) And $a == 2) {"},
      {"ElseIf a = 2 Then", "} ElseIf ($a == 2) {"},
      {"Else", "} Else {"},
      {"While a < 3", "While ($a < 3) {"},
      {"Wend", "}"},
      {"End If", "}"},
      {"End With", "// End With"},
      {"With rs", "// With rs"},
      {"Dim a, b", "// Dim a, b"},
      {"b = a Mod 2", "$b = $a % 2;"},
      // Doubled quotes stay quotes; "¿", "$" and "\" are text.
      {"b = \"say \"\"hi\"\" ¿sí?\"", "$b = \"say \\\"hi\\\" ¿sí?\";"},
      {"b = \"cost $5 C:\\temp\"", "$b = \"cost \\$5 C:\\\\temp\";"},
      {"Response.Write \"x\" & a & vbCrLf", "Echo \"x\" . $a . \"\\r\\n\";"},
      {"Response.Redirect \"next.asp\"", "Header(\"Location: next.php\"); Die;"},
      {"Response.Redirect a", "Header(\"Location: \" . $a); Die;"},
      {"Response.Buffer = True", "OB_Start();"},
      {"Response.End", "Die;"},
      {"Set b = Server.MapPath(\"x\")", "$b = RealPath(\"x\");"},
      {"b = UCase(Left(a, 2)) & LCase(Mid(a, 3))",
       "$b = StrToUpper(Left($a, 2)) . StrToLower(Substr($a, 3));"},
      {"b = InStr(a, \"x\") + Len(a) + UBound(Split(a, \",\"))",
       "$b = StrPos($a, \"x\") + StrLen($a) + Count(Explode($a, \",\"));"},
      {"Session(\"user\") = a", "$_SESSION[\"user\"] = $a;"},
      {"a = a + 1 ' count it", "$a = $a + 1;  //count it"},
      {"' just a note", "//just a note"},
      {"b = \"it's\" // not 'here'", "$b = \"it's\";  //not 'here'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Converted(c.asp), c.php) << c.asp;
}

// Expects ByVal and ByRef dropped, a Function's result variable returned at End Function, a
// parameterless Function given "()", and a Sub call's arguments put in parentheses.
TEST(AspToPhpTest, ScriptBracketsAndFunctions) {
  // A first line starting "<%" starts the PHP with "<?php ".
  EXPECT_EQ(Lines(ConvertAspToPhp("<%a = 1\r\n%>\r\n").php)[0], "<?php $a = 1;");
  const TAspToPhp page = ConvertAspToPhp(
      "<% n = 2 %>\n"
      "<p><%= n %></p>\n"
      "<% If n = 2 Then%>\n"
      "<b>two</b>\n"
      "<% End If %>\n"
      "<%\n"
      "Sub Show(ByVal what, ByRef where)\n"
      "End Sub\n"
      "Function Half(x)\n"
      "  Half = x / 2\n"
      "End Function\n"
      "Function Now2\n"
      "End Function\n"
      "Show n, Half(n)\n"
      "%>\n");
  EXPECT_EQ(Lines(page.php),
            (std::vector<std::string>{"<?php $n = 2; ?>", "<p><?= $n ?></p>",
                                      "<?php If ($n == 2) { ?>", "<b>two</b>", "<?php } ?>",
                                      "<?php ", "function Show($what, $where) {", "}",
                                      "function Half($x) {", "  $Half = $x / 2;", "return $Half; }",
                                      "function Now2() {", "}", "Show($n, Half($n));", "?>"}));
  EXPECT_EQ(PhpLint(page.php), "");
}

TEST(AspToPhpTest, AMissingThenStopsAndAnAssignmentInHtmlOpensTheLog) {
  const TAspToPhp noThen = ConvertAspToPhp("<%\r\na = 1\r\nIf a = 1\r\n%>\r\n");
  // The reason names the line and then the statement, with "\r" between them.
  EXPECT_EQ(noThen.stopped, "\"then\" missing in line 3\rIf a = 1");
  EXPECT_FALSE(noThen.logOnly);
  EXPECT_EQ(noThen.php, "");

  const TAspToPhp inHtml = ConvertAspToPhp("<%\r\na = 1\r\n%>\r\n<p>\r\nb = 2\r\n<%\r\n%>\r\n");
  EXPECT_TRUE(inHtml.logOnly);
  EXPECT_EQ(inHtml.php, "");
  EXPECT_EQ(inHtml.stopped, "Assignment in HTML in line 5\rb = 2");
  EXPECT_NE(inHtml.log.find("4: <p>\r\n5: b = 2\r\n"), std::string::npos) << inHtml.log;

  // In a script block it is the script's own.
  const TAspToPhp script =
      ConvertAspToPhp("<% a = 1 %>\r\n<script>\r\nvar b = 2;\r\n</script>\r\n<p>a</p>\r\n");
  EXPECT_EQ(script.stopped, "");
  EXPECT_NE(script.php.find("\r\nvar b = 2;\r\n"), std::string::npos);
}

// For each construct, the warning must appear when it is used, must not appear on a page that uses
// nothing, and, when the row names a helper, must go away once the page defines a Function of that
// name.
TEST(AspToPhpTest, EachWarningOnlyWhenUsedAndNotDefined) {
  const struct {
    const char* use;
    const char* helper;  // the page's own definition, "" when it cannot have one
    const char* warning;
  } cases[] = {
      {"Response.Redirect \"a.asp\"", "", "Warning: Redirect may say \"Headers already written\"."},
      {"b = Request.Form(\"x\") & Request.QueryString(\"y\")", "FQ",
       "Warning: You need a function called FQ which picks up Form and Query variables and handles "
       "null."},
      {"b = UBound(c)", "", "Warning: Count needs 1 less than UBound."},
      {"b = Session(\"x\")", "Session",
       "Warning: You need a function called Session which returns the Session variable or a null "
       "string."},
      {"b = Left(\"abc\", 1)", "Left",
       "Warning: You need a one-line function to convert Left to the appropriate Substr."},
      {"b = Right(\"abc\", 1)", "Right",
       "Warning: You need a one-line function to convert Right to the appropriate Substr."},
      {"b = Trim(\"a \")", "MyTrim",
       "Warning: You need a one-line function MyTrim to Trim without objecting to a null "
       "argument."},
      {"With b", "", "Warning: \"With\" is not supported in PHP."},
  };
  for (const auto& c : cases) {
    const std::string used = ConvertAspToPhp(std::string("<%\r\n") + c.use + "\r\n%>\r\n").log;
    EXPECT_NE(used.find(std::string(c.warning) + "\r\n"), std::string::npos) << c.use;
    const std::string unused = ConvertAspToPhp("<%\r\nb = 1\r\n%>\r\n").log;
    EXPECT_EQ(unused.find(c.warning), std::string::npos) << c.use;
    if (*c.helper) {
      // The helper is defined before the use, inside the same code block.
      const std::string defined = ConvertAspToPhp(std::string("<%\r\nFunction ") + c.helper +
                                                  "(v)\r\nEnd Function\r\n" + c.use + "\r\n%>\r\n")
                                      .log;
      EXPECT_EQ(defined.find(c.warning), std::string::npos) << c.use;
    }
  }
}

// Pages shaped like real ones.
constexpr const char* kPages[] = {
    R"(<%@ Language=VBScript %>
<!--#include file="inc/db.asp"-->
<%
Option Explicit
Dim name, count, msg
' Who is asking
name = Trim(Request.Form("name"))
count = 0
msg = "He said ""hello"" ¿qué tal?"
If name = "" Then
  Response.Redirect "login.asp"
ElseIf Len(name) >= 3 Then
  count = count + 1
Else
  Response.Write "Short: " & name & vbCrLf
End If
While count < 3
  count = count + 1 ' one more
Wend
Sub Greet(who)
  Response.Write "<p>Hi " & who & "</p>"
End Sub
Function Twice(n)
  Twice = n * 2
End Function
Greet name
%>
<html>
<body>
<p>Count: <%= count %>, twice <%= Twice(count) %></p>
<% If count <> 2 Then %>
<p>grasp the wasp, raspberry: ASP pages</p>
<% End If %>
</body>
</html>
)",
    R"(<%
Response.Buffer = True
Dim page, total, i
page = Request.QueryString("page")
If IsNumeric(page) Then
  total = CInt(page) * 10
Else
  total = 0
End If
i = 0
%>
<html><head><title>List</title>
<script type="text/javascript">
  var shown = 0;
</script>
</head><body>
<ul>
<%
While i < total
  i = i + 1
  If i Mod 2 = 0 Then
    Response.Write "<li class=""even"">" & i & "</li>"
  End If
Wend
Session("visits") = Session("visits") + 1
%>
</ul>
<p><a href="list.asp?page=<%= page %>">again</a></p>
</body></html>
)",
};

TEST(AspToPhpTest, RealShapedPagesGivePhpThatPhpAccepts) {
  // Skipped when php is not installed, since the check needs the real interpreter.
  if (!Installed("/usr/bin/php", "php-cli")) GTEST_SKIP();
  for (const char* page : kPages) {
    const TAspToPhp result = ConvertAspToPhp(page);
    ASSERT_EQ(result.stopped, "") << page;
    EXPECT_EQ(PhpLint(result.php), "") << result.php;
    // No "<%" may be left anywhere in the converted text.
    EXPECT_EQ(result.php.find("<%"), std::string::npos);
    EXPECT_NE(result.log.find("Second scan"), std::string::npos);
  }
  const TAspToPhp first = ConvertAspToPhp(kPages[0]);
  EXPECT_EQ(first.php.find("<?php "), 0u);
  EXPECT_NE(first.php.find("$msg = \"He said \\\"hello\\\" ¿qué tal?\";"), std::string::npos);
  EXPECT_NE(first.php.find("If ($name == \"\") {"), std::string::npos);
  EXPECT_NE(first.php.find("grasp the wasp, raspberry: PHP pages"), std::string::npos);
  // The include directive becomes a require, with its ".asp" renamed as well.
  EXPECT_NE(first.php.find("<?php require \"inc/db.php\";"), std::string::npos);
  EXPECT_NE(first.log.find("28: <html>\r\n"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("30: END HTML\r\n"), std::string::npos) << first.log;
}

}  // namespace
}  // namespace quorrel::test
