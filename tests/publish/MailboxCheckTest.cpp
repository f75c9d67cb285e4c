// The mailbox check without its socket: where the details are read and kept, the
// memo's line ends, the status reply found line by line in what the server sends,
// and what List does with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "publish/MailboxCheck.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel {
namespace {

using ::testing::ElementsAre;

TEST(MailboxSessionTest, TheStatusReplyIsFoundOnAnyLineOfABlockAndAcrossBlocks) {
  struct Case {
    const char* what;
    std::vector<std::string> blocks;
    std::string status;
  } cases[] = {
      // The three login lines are answered in one block (Dovecot's own replies).
      {"pipelined replies",
       {"+OK\r\n+OK Logged in.\r\n-ERR Unknown command.\r\n+OK 3 150\r\n"},
       "+OK 3 150"},
      {"a reply split between blocks", {"+OK Logged in.\r\n+OK 1", "2 4096\r\n"}, "+OK 12 4096"},
      {"a greeting is no status", {"+OK Dovecot ready.\r\n"}, ""},
      {"a digit then a letter", {"+OK 3x\r\n"}, ""},
      {"an incomplete line waits", {"+OK 3 150"}, ""},
      {"the last reply counts", {"+OK 3 150\r\n+OK 0 0\r\n"}, "+OK 0 0"},
      {"bare line feeds", {"+OK 2 10\n"}, "+OK 2 10"},
  };
  for (const Case& c : cases) {
    TMailboxSession session;
    for (const std::string& block : c.blocks) session.Received(block);
    EXPECT_EQ(session.StatusReply(), c.status) << c.what;
  }
}

TEST(MailboxSessionTest, ACarriageReturnStartsALineAndALineFeedAfterItIsDropped) {
  struct Case {
    std::vector<std::string> blocks;
    std::string memo;
  } cases[] = {
      {{"+OK\r\nnext\r\n"}, "+OK\nnext\n"},
      {{"+OK\r", "\nnext"}, "+OK\nnext"},  // the pair split between blocks
      {{"a\rb"}, "a\nb"},
      {{"a\n\nb"}, "a\n\nb"},  // line feeds of their own stay
  };
  for (const Case& c : cases) {
    TMailboxSession session;
    for (const std::string& block : c.blocks) session.Received(block);
    EXPECT_EQ(session.Memo(), c.memo) << c.blocks.front();
  }
}

TEST(MailboxSessionTest, ListWaitsForTheStatusThenListsEachMessageOrSaysNoneWait) {
  TMailboxSession none;
  EXPECT_TRUE(none.List().empty());
  EXPECT_EQ(none.Memo(), "") << "nothing happens before a status reply";

  TMailboxSession empty;
  empty.Received("+OK 0 0\r\n");
  EXPECT_TRUE(empty.List().empty());
  EXPECT_EQ(empty.Memo(), "+OK 0 0\nListing...\nNo emails waiting.\n");

  TMailboxSession three;
  three.Received("+OK 3 1500\r\n");
  EXPECT_THAT(three.List(), ElementsAre("Top 1 1", "Top 2 1", "Top 3 1"));
}

TEST(MailboxSessionTest, QuitSaysSoAndEndsWithAnEmptyLine) {
  TMailboxSession session;
  session.Received("+OK 3 150\r\nhalf a line");
  session.QuitStarted();
  session.QuitEnded();
  EXPECT_EQ(session.Memo(),
            "+OK 3 150\nhalf a line\nQuitting...\nQuit accepted - now click [Exit].\n\n");
}

TEST(MailboxDetailsTest, ReadFromTheMainFileSavedToTheFileInUseAndAllFourRequired) {
  MainIni = std::make_unique<TIniFile>(test::TestHome() + "Main.Ini");
  SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "Set.Ini");
  TMailboxFields fields = ReadMailboxFields();
  EXPECT_EQ(fields.port, "110");
  EXPECT_FALSE(fields.AllFilled());

  fields = {"pop.example.org", "1110", "reader", "pw"};
  EXPECT_THAT(LoginCommands(fields), ElementsAre("User reader", "Pass pw", "\r\nstat"));
  SaveMailboxFields(fields);
  // With a set open the details go to the set's file; the dialog reads the main one.
  EXPECT_EQ(SettingsIni->ReadString("TelNet", "Server", ""), "pop.example.org");
  EXPECT_EQ(SettingsIni->ReadString("TelNet", "Password", ""), "pw");
  EXPECT_EQ(ReadMailboxFields().server, "");

  for (std::string TMailboxFields::*field : {&TMailboxFields::server, &TMailboxFields::port,
                                             &TMailboxFields::user, &TMailboxFields::password}) {
    test::Dialogs().Clear();
    TMailboxFields missing = {"a", "1", "b", "c"};
    missing.*field = "";
    EXPECT_THROW(SaveMailboxFields(missing), EAbort);
    EXPECT_EQ(test::Dialogs().UncentredTexts(),
              std::vector<std::string>{"Server, Port, User and Password must all be specified."});
  }
  EXPECT_EQ(SettingsIni->ReadString("TelNet", "Server", ""), "pop.example.org");
  MainIni.reset();
  SettingsIni.reset();
}

}  // namespace
}  // namespace quorrel
