#pragma once
// A folder of its own for each test, outside the temporary folders so that it
// counts as a site, with the files a test writes into it; gone after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/SiteFolder.h"

namespace quorrel::test {

class SiteFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = SiteTestFolder() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(site);
    std::filesystem::create_directories(site);
  }
  void TearDown() override {
    std::filesystem::remove_all(site);
    std::error_code ec;  // the folder of the sites goes with the last of them
    std::filesystem::remove(std::filesystem::path(site).parent_path().parent_path(), ec);
  }
  // Writes a file of the site (its folders made as needed); returns its path.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(site + name).parent_path());
    std::ofstream(site + name, std::ios::binary) << text;
    return site + name;
  }

  std::string site;  // with "/"
};

}  // namespace quorrel::test
