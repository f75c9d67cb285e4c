// Delete in the server window against a real pyftpdlib server: a big folder asks
// once at its 200th file, a linked folder goes as a link, "[Root]" stays, and rows
// go from the server and to the trash of the test's home.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "ServerListingTestSupport.h"
#include "platform/Abort.h"
#include "publish/ServerDates.h"
#include "publish/ServerDelete.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::WriteFile;

// The fixture adds nothing to the shared server-listing base; site_ and Connect used below come
// from it.
class ServerDeleteTest : public test::ServerListingTestBase {};

// 250 files pass the 200 mark once, so exactly one question is expected. Because the question asks
// "Stop?", No lets the run go on, and it removes the nested sub/deeper as well.
TEST_F(ServerDeleteTest, AFolderOf250FilesAsksOnceAtThe200thAndGoesWithItsSubFolders) {
  test::FtpServer server;
  for (int i = 0; i < 250; ++i) WriteFile(server.Root() + "big/f" + std::to_string(i), "x");
  WriteFile(server.Root() + "big/sub/deeper/g.htm", "x");
  Connect(server);
  // No means carry on here, not cancel.
  Dialogs().Answer(mrNo);
  DeleteServerFolder("big/");
  EXPECT_FALSE(fs::exists(server.Root() + "big"));
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text,
            "200 files deleted.  Server may hang with \"Too many connections\".  Stop?");
}

// Yes at the 200th file throws EAbort. The run stops with the folder still on the server, since 10
// files are still in it.
TEST_F(ServerDeleteTest, YesAtThe200thStopsTheRun) {
  test::FtpServer server;
  for (int i = 0; i < 210; ++i) WriteFile(server.Root() + "big/f" + std::to_string(i), "x");
  Connect(server);
  Dialogs().Answer(mrYes);
  EXPECT_THROW(DeleteServerFolder("big/"), EAbort);
  EXPECT_TRUE(fs::exists(server.Root() + "big"));
}

// The server walk must delete doomed/link as a link. If it descended into the link,
// target/keep.htm would go too.
TEST_F(ServerDeleteTest, ALinkedFolderIsRemovedAsALinkAndItsTargetKeepsItsFiles) {
  test::FtpServer server;
  WriteFile(server.Root() + "target/keep.htm", "x");
  WriteFile(server.Root() + "doomed/page.htm", "x");
  fs::create_directory_symlink(server.Root() + "target", server.Root() + "doomed/link");
  Connect(server);
  DeleteServerFolder("doomed/");
  EXPECT_FALSE(fs::exists(server.Root() + "doomed"));
  EXPECT_TRUE(fs::exists(server.Root() + "target/keep.htm"));
}

// An empty name list is the root of the tree. Deleting it throws EAbort after the message, and the
// root's files stay.
TEST_F(ServerDeleteTest, TheRootIsNeverDeleted) {
  test::FtpServer server;
  WriteFile(server.Root() + "index.htm", "x");
  Connect(server);
  EXPECT_THROW(DeleteClick(std::vector<std::string>{}), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{"The root folder cannot be deleted."});
  EXPECT_TRUE(fs::exists(server.Root() + "index.htm"));
}

// A FolderOnBoth node brings two questions, server first and then local, and both are answered
// Yes. The local symlink docs/link must be removed as a link, so kept/c.htm survives.
TEST_F(ServerDeleteTest, ATreeFolderGoesFromTheServerAndLocallyAfterItsTwoQuestions) {
  test::FtpServer server;
  WriteFile(server.Root() + "docs/inner/a.htm", "x");
  WriteFile(site_ + "docs/inner/a.htm", "x");
  WriteFile(site_ + "docs/b.htm.Bak", "x");
  WriteFile(site_ + "kept/c.htm", "x");
  fs::create_directory_symlink(site_ + "kept", site_ + "docs/link");
  Connect(server);
  ServerList.tree = TServerNode{RootNodeName, RootNodeState, {{"docs", FolderOnBoth, {}}}};
  Dialogs().Answer({mrYes, mrYes});
  EXPECT_TRUE(DeleteClick(std::vector<std::string>{"docs"}));
  EXPECT_EQ(Dialogs().Calls()[0].text,
            "docs/\rDelete folder from server (including any folders and files within this)?");
  EXPECT_EQ(Dialogs().Calls()[1].text, site_ + "docs/\rDelete local folder?");
  EXPECT_FALSE(fs::exists(server.Root() + "docs"));
  EXPECT_FALSE(fs::exists(site_ + "docs"));
  EXPECT_TRUE(fs::exists(site_ + "kept/c.htm")) << "a link in the folder was followed";

  // A folder only on the server is not looked for locally.
  WriteFile(server.Root() + "remote/a.htm", "x");
  // For a FolderServerOnly node only the server question comes, so one answer is enough.
  ServerList.tree = TServerNode{RootNodeName, RootNodeState, {{"remote", FolderServerOnly, {}}}};
  Dialogs().Clear();
  Dialogs().Answer(mrYes);
  EXPECT_TRUE(DeleteClick(std::vector<std::string>{"remote"}));
  EXPECT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_FALSE(fs::exists(server.Root() + "remote"));
}

// a.htm and c.htm are selected and b.htm is not, so both questions count 2 and b.htm stays on the
// server. Local files go to the trash folder below GenericDataLocation rather than being unlinked.
// With two rows removed on both sides, the caption is expected to read "Deleted:  4 of 4".
TEST_F(ServerDeleteTest, SelectedRowsGoFromTheServerAndToTheTrash) {
  test::FtpServer server;
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
    WriteFile(server.Root() + "public_html/" + name, "x");
    WriteFile(site_ + "public_html/" + name, "x");
  }
  Connect(server);
  FlatListing = false;
  ServerList.folder = "public_html/";
  ServerList.rows.clear();
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
    TServerRow row{name, SameDateIcon};
    row.selected = name != std::string("b.htm");
    ServerList.rows.push_back(row);
  }
  // The desktop's trash in the test's home.
  const std::string data =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
  // The data folder is created so that the trash below it has a parent to live in.
  fs::create_directories(data);
  Dialogs().Answer({mrYes, mrYes});
  EXPECT_TRUE(DeleteClick(std::nullopt));
  // The last dialog text is streamed only if the count is wrong.
  EXPECT_EQ(Dialogs().Calls().size(), 2u) << Dialogs().Texts().back();
  EXPECT_EQ(Dialogs().Calls()[0].text, "Delete 2 selected files from server?");
  EXPECT_EQ(Dialogs().Calls()[1].text, "Delete 2 selected local files?");
  for (const char* name : {"a.htm", "c.htm"}) {
    EXPECT_FALSE(fs::exists(server.Root() + "public_html/" + name)) << name;
    EXPECT_FALSE(fs::exists(site_ + "public_html/" + name)) << name;
    EXPECT_TRUE(fs::exists(data + "/Trash/files/" + name)) << name;
  }
  EXPECT_TRUE(fs::exists(server.Root() + "public_html/b.htm"));
  EXPECT_EQ(ServerList.caption, "Deleted:  4 of 4");
  // ServerList is global, so its rows are cleared here for the tests that follow.
  ServerList.rows.clear();
}

}  // namespace
}  // namespace quorrel
