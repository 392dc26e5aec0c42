// SPDX-License-Identifier: GPL-3.0-or-later
// scratch.h: a fresh scratch directory per test, so tests that write datfil/zarn.beg or zarn.out
// can run in parallel. The test changes into it and comes back (and removes it) at the end.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class Scratch : public ::testing::Test {
protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

public:
  // Writes the parameter file datfil/zarn.beg with exactly these bytes.
  static void write_params(const std::string& bytes) {
    std::filesystem::create_directories("datfil");
    std::ofstream("datfil/zarn.beg", std::ios::binary) << bytes;
  }
  // Copies the shipped parameter file datfil/NAME.beg of the sources into the scratch folder.
  static void copy_shipped(const std::string& name) {
    std::filesystem::create_directories("datfil");
    std::filesystem::copy_file(std::string(ZARN_SOURCE_DIR) + "/datfil/" + name + ".beg",
                               "datfil/" + name + ".beg");
  }
  // The lines of a text file, without their line feeds; empty when the file is missing.
  static std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::filesystem::path dir_, old_;
};
