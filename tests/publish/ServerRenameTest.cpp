// Rename in the server window against a real pyftpdlib server and a real local
// site: which sides change, a server refusal that lets the local rename go on, a
// local name already taken, and names that cannot be a file's name.
#include <gtest/gtest.h>

#include "ServerListingTestSupport.h"
#include "platform/Abort.h"
#include "publish/ServerRename.h"
#include "support/ScriptedDialogs.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::ReadFile;
using test::WriteFile;

class ServerRenameTest : public test::ServerListingTestBase {};

TEST_F(ServerRenameTest, EachSideIsRenamedOnlyWhereTheItemIs) {
  struct Case {
    const char* label;
    bool onServerFile, onServerFlag, local;
    // Expected afterwards.
    bool serverNew, localNew;
    const char* message;  // part of the message shown, "" for none
  } cases[] = {
      // A local-only row: a server file of the same name is left alone.
      {"local only", true, false, true, false, true, ""},
      {"both sides", true, true, true, true, true, ""},
      {"server only", true, true, false, true, false, ""},
      // The server refuses (no such file): said, and the local rename still runs.
      {"server refuses", false, true, true, false, true,
       "Could not rename server file/folder public_html/old.htm to public_html/new.htm"},
  };
  test::FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  Connect(server);
  const std::string web = "public_html/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(server.Root() + web);
    fs::remove_all(site_ + web);
    fs::create_directories(server.Root() + web);
    fs::create_directories(site_ + web);
    if (c.onServerFile) WriteFile(server.Root() + web + "old.htm", "server");
    if (c.local) WriteFile(site_ + web + "old.htm", "local");
    const size_t before = Dialogs().Calls().size();

    RenameServerItem({web, "old.htm", c.onServerFlag}, "new.htm");

    EXPECT_EQ(fs::exists(server.Root() + web + "new.htm"), c.serverNew);
    EXPECT_EQ(fs::exists(server.Root() + web + "old.htm"), c.onServerFile && !c.serverNew);
    EXPECT_EQ(fs::exists(site_ + web + "new.htm"), c.localNew);
    if (c.localNew) {
      EXPECT_EQ(ReadFile(site_ + web + "new.htm"), "local");
    }
    if (*c.message) {
      ASSERT_GT(Dialogs().Calls().size(), before);
      EXPECT_NE(Dialogs().Last().text.find(c.message), std::string::npos);
    } else {
      EXPECT_EQ(Dialogs().Calls().size(), before);
    }
  }
}

TEST_F(ServerRenameTest, AFolderIsRenamedOnBothSidesWithItsFiles) {
  test::FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  WriteFile(server.Root() + "docs/a/page.htm", "s");
  WriteFile(site_ + "docs/a/page.htm", "l");
  Connect(server);
  EXPECT_TRUE(RenameServerItem({"docs/", "a", true}, "b"));
  EXPECT_EQ(ReadFile(server.Root() + "docs/b/page.htm"), "s");
  EXPECT_EQ(ReadFile(site_ + "docs/b/page.htm"), "l");
  EXPECT_FALSE(fs::exists(site_ + "docs/a"));
}

TEST_F(ServerRenameTest, ALocalNameAlreadyTakenIsNeverOverwritten) {
  WriteFile(site_ + "old.htm", "old");
  WriteFile(site_ + "new.htm", "kept");
  EXPECT_FALSE(RenameServerItem({"", "old.htm", false}, "new.htm"));
  EXPECT_EQ(ReadFile(site_ + "new.htm"), "kept");
  EXPECT_EQ(ReadFile(site_ + "old.htm"), "old");
  EXPECT_NE(Dialogs().Last().text.find("Could not rename local file/folder"), std::string::npos);
}

TEST_F(ServerRenameTest, NamesThatCannotBeAFilesNameAreRefusedBeforeAnythingChanges) {
  WriteFile(site_ + "old.htm", "old");
  for (const std::string& name : {std::string(""), std::string("."), std::string(".."),
                                  std::string("a/b"), std::string("a\\b"),
                                  std::string("a\x01"
                                              "b"),
                                  std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(RenameServerItem({"", "old.htm", false}, name), EAbort);
  }
  EXPECT_EQ(ReadFile(site_ + "old.htm"), "old");
  // The same name, and the outside-the-web-root mark, change nothing.
  const size_t before = Dialogs().Calls().size();
  EXPECT_FALSE(RenameServerItem({"", "old.htm", false}, "old.htm"));
  EXPECT_FALSE(RenameServerItem({"", "\xA7old.htm", false}, "\xA7old.htm"));
  EXPECT_EQ(Dialogs().Calls().size(), before);
}

}  // namespace
}  // namespace quorrel
