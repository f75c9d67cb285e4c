// The file manager reached through the session bus: the bus tool's arguments for
// a file and for a folder, and the default program taking over when no file
// manager answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/Desktop.h"
#include "platform/Launcher.h"

namespace quorrel {
namespace {

TEST(FileManagerBusTest, EachMethodGetsThePathAsOneEncodedAddress) {
  struct Case {
    const char *method, *path, *item;
  } cases[] = {
      {"ShowItems", "/site/page.htm", "array:string:file:///site/page.htm"},
      {"ShowFolders", "/site/public_html/", "array:string:file:///site/public_html/"},
      // Spaces are encoded, and commas too: the tool would split the array there.
      {"ShowFolders", "/my site/a,b/", "array:string:file:///my%20site/a%2Cb/"},
      {"ShowItems", "smb://host/share/a.htm", "array:string:smb://host/share/a.htm"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> arguments = FileManagerBusArguments(c.method, c.path);
    ASSERT_EQ(arguments.size(), 8u);
    EXPECT_EQ(arguments[3], "--dest=org.freedesktop.FileManager1");
    EXPECT_EQ(arguments[5], std::string("org.freedesktop.FileManager1.") + c.method);
    EXPECT_EQ(arguments[6], c.item) << c.path;
  }
}

TEST(FileManagerBusTest, WithoutAFileManagerTheFolderGoesToTheDefaultProgram) {
  std::vector<std::string> opened;
  SetShellOpener([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  std::optional<std::string> saved;
  if (const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS")) saved = bus;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_TRUE(ShowFolderInFileManagerDefault("/site/public_html/"));
  EXPECT_TRUE(ShowInFileManagerDefault("/site/public_html/page.htm"));
  if (saved) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  SetShellOpener(nullptr);
  // The folder itself, and a file's folder.
  EXPECT_EQ(opened, (std::vector<std::string>{"/site/public_html/", "/site/public_html/"}));
}

}  // namespace
}  // namespace quorrel
