// The fixed markup of the two session-variable pages.
#include <string>

#include "publish/SessionPage.h"
#include "shell/HtmlEscape.h"

namespace quorrel {

namespace {

// Both pages share this head; the Nd class gives the not-declared heading and table their own
// background.
constexpr char kHead[] =
    "<!DOCTYPE HTML>\n"
    "<HTML Lang=en><Head><Title>Session Variables</Title>\n"
    "<Style>Body {Background: #B7B7FF; Font-family: Arial, Helvetica, sans-serif}\n"
    "Table {Border-collapse: Collapse; Margin-bottom: 12px}\n"
    "Table TD, Table TH {Border: 1px Solid #000000; Padding: 2px 6px; Vertical-align: Top}\n"
    "Table TH {Background: #D2D2FF}\n"
    ".Nd {Background: #FF9595}</Style></Head>\n";

// The root is a folder path that may hold "&" or "<", so it is escaped. The Back button returns to
// the page the browser showed before.
std::string Heading(const std::string& root) {
  return "<Body><H2>Session Variables for " + EscapeHtml(root) +
         "</H2>\n"
         "<Form><Input Type=Button Value=\"Back\" OnClick=\"history.back()\"></Form>\n";
}

// A value inside a VBScript string literal: its quotation marks doubled.
std::string VbString(const std::string& text) {
  // Doubles each quotation mark so that an entry can sit inside V(i) = "..." without ending the
  // literal. For example, a"b becomes a""b.
  std::string quoted;
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted;
}

// The server script of the ASP page after the collected names: ShowS writes the
// value of one session variable; the table lists the collected names with their
// values and pages, then every variable of the session that no name matches.
constexpr char kAspScript[] =
    "Dim Anchored\n"
    "Function Esc(X, N)\n"
    "  Dim T\n"
    "  T = Replace(Replace(Replace(X & \"\", \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", "
    "\"&gt;\")\n"
    "  If UCase(N) = \"FORM\" Then T = Replace(T, \"&amp;\", \"<BR>&amp;\")\n"
    "  Esc = T\n"
    "End Function\n"
    "Sub ShowS(N)\n"
    "  Dim X, E, Blanks\n"
    "  If IsObject(Session(N)) Then\n"
    "    Response.Write \"[Object]\"\n"
    "    Exit Sub\n"
    "  End If\n"
    "  X = Session(N)\n"
    "  If IsArray(X) Then\n"
    "    Response.Write \"Array of \" & UBound(X) & \" elements:\"\n"
    "    Blanks = 0\n"
    "    For E = LBound(X) To UBound(X)\n"
    "      If Trim(X(E) & \"\") = \"\" Then\n"
    "        Blanks = Blanks + 1\n"
    "      Else\n"
    "        If Blanks > 0 Then\n"
    "          Response.Write \"<BR>[blank]\"\n"
    "          If Blanks > 1 Then Response.Write \" &nbsp; (\" & Blanks & \" elements)\"\n"
    "          Blanks = 0\n"
    "        End If\n"
    "        Response.Write \"<BR>\" & Esc(X(E), N)\n"
    "      End If\n"
    "    Next\n"
    "    If Blanks > 0 Then Response.Write \"<BR>[blank] &nbsp; (remaining elements)\"\n"
    "  ElseIf IsNull(X) Then\n"
    "    Response.Write \"[Null]\"\n"
    "  Else\n"
    "    Response.Write Esc(X, N)\n"
    "  End If\n"
    "End Sub\n"
    "%>";

// Splits each V(I) at its first "|" into the name W and the file list Z, cutting Z's trailing ",
// ". The first time a leading letter K appears, an anchor is written for it and recorded in
// Anchored. The loop stops at UBound(V) - 1 because V is declared one slot larger than the entries
// filled. The second table lists session variables that match no collected name, ignoring case,
// with names recased: "qs_user" becomes "QS_User" and "userName" becomes "Username". The closing
// loop adds empty anchors for letters that got none, so every letter link has a target.
constexpr char kAspTable[] =
    "<P><% For C = 65 To 90 %><A Href=\"#<%=Chr(C)%>\"><%=Chr(C)%></A> <% Next %></P>\n"
    "<Table><TR><TH>Name</TH><TH>Value</TH><TH>Referenced in...</TH></TR>\n"
    "<%\n"
    "L = \"\"\n"
    "Anchored = \"\"\n"
    "For I = 0 To UBound(V) - 1\n"
    "  J = InStr(V(I), \"|\")\n"
    "  W = Left(V(I), J - 1)\n"
    "  Z = Mid(V(I), J + 1)\n"
    "  If Len(Z) >= 2 Then Z = Left(Z, Len(Z) - 2)\n"
    "  K = UCase(Left(W, 1))\n"
    "  Response.Write \"<TR><TD>\"\n"
    "  If K <> L Then\n"
    "    Response.Write \"<A Name=\"\"\" & K & \"\"\"></A>\"\n"
    "    Anchored = Anchored & K\n"
    "    L = K\n"
    "  End If\n"
    "  Response.Write Server.HTMLEncode(W) & \"</TD><TD>\"\n"
    "  ShowS W\n"
    "  Response.Write \"</TD><TD>\" & Server.HTMLEncode(Z) & \"</TD></TR>\" & vbLf\n"
    "Next\n"
    "%></Table>\n"
    "<H3 Class=Nd>Not declared...</H3>\n"
    "<Table Class=Nd><TR><TH>Name</TH><TH>Value</TH></TR>\n"
    "<%\n"
    "For Each S In Session.Contents\n"
    "  K = False\n"
    "  For I = 0 To UBound(V) - 1\n"
    "    If UCase(Left(V(I), InStr(V(I), \"|\") - 1)) = UCase(S) Then K = True\n"
    "  Next\n"
    "  If Not K Then\n"
    "    If LCase(Left(S, 3)) = \"qs_\" Then\n"
    "      W = UCase(Left(S, 4)) & LCase(Mid(S, 5))\n"
    "    Else\n"
    "      W = UCase(Left(S, 1)) & LCase(Mid(S, 2))\n"
    "    End If\n"
    "    Response.Write \"<TR><TD>\" & Server.HTMLEncode(W) & \"</TD><TD>\"\n"
    "    ShowS S\n"
    "    Response.Write \"</TD></TR>\" & vbLf\n"
    "  End If\n"
    "Next\n"
    "%></Table>\n"
    "<%\n"
    "For C = 65 To 90\n"
    "  If InStr(Anchored, Chr(C)) = 0 Then Response.Write \"<A Name=\"\"\" & Chr(C) & "
    "\"\"\"></A>\"\n"
    "Next\n"
    "%>\n"
    "</Body></HTML>\n";

// Reads $_SESSION when the page is requested. Array elements are each shown in quotes, other
// values through print_r, and all of them through htmlspecialchars.
constexpr char kPhpScript[] =
    "<?php\n"
    "if (empty($_SESSION)) {\n"
    "  echo '<B>No session variables.&nbsp; Remember that PHP needs session_start(); before "
    "using session variables.</B>';\n"
    "} else {\n"
    "  echo \"<Center><Table><TR><TH>Name</TH><TH>Value</TH></TR>\\n\";\n"
    "  foreach ($_SESSION as $name => $value) {\n"
    "    echo '<TR><TD>', htmlspecialchars((string)$name), '</TD><TD>';\n"
    "    if (is_array($value)) {\n"
    "      echo 'Array containing ';\n"
    "      foreach ($value as $element) {\n"
    "        echo '\"', htmlspecialchars(print_r($element, true)), '\"&nbsp; ';\n"
    "      }\n"
    "    } else {\n"
    "      echo htmlspecialchars(print_r($value, true));\n"
    "    }\n"
    "    echo \"</TD></TR>\\n\";\n"
    "  }\n"
    "  echo '</Table></Center>';\n"
    "}\n"
    "?>\n"
    "</Body></HTML>\n";

}  // namespace

std::string AspSessionPage(const TSessionList& list, const std::string& root) {
  // The page starts with Option Explicit, so every variable the table script uses is declared in
  // this Dim. The expiry and no-cache headers make the browser fetch current session values on
  // each view.
  std::string page =
      "<%Option Explicit\n"
      "Response.Expires = -1\n"
      "Response.AddHeader \"cache-control\", \"no-store, must-revalidate, private\"\n"
      "Response.AddHeader \"Pragma\", \"no-cache\"\n"
      "Dim V(" +
      std::to_string(list.size()) + "), W, I, J, K, S, Z, L, C, WArray\n";
  // One line per entry fills V. For example, a single entry "cart|shop/ a.asp, " gives Dim V(1)
  // and V(0) = "cart|shop/ a.asp, ".
  for (size_t i = 0; i < list.size(); ++i) {
    page += "V(" + std::to_string(i) + ") = \"" + VbString(list[i]) + "\"\n";
  }
  // Order matters: kAspScript closes the script block with "%>" before the head's markup, and the
  // table then uses V, Esc and ShowS from above.
  page += kAspScript;
  page += kHead;
  page += Heading(root);
  page += kAspTable;
  return page;
}

std::string PhpSessionPage(const std::string& root) {
  // The session starts before any output, or PHP cannot send its cookie.
  return std::string("<?php session_start(); ?>") + kHead + Heading(root) + kPhpScript;
}

}  // namespace quorrel
