#pragma once
// Scratch folders and settings for the package tests: each test process
// points the XDG folders at its own scratch space before anything reads
// them, so no test touches the user's settings or Drafts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "exchange/tests/ExchangeTestSupport.h"
#include "model/persistence/DocumentFile.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo::packagetest {

namespace fs = std::filesystem;

inline fs::path processScratch() {
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") /
                        ("morvo-package-tests-" + std::to_string(::getuid()) + "-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "config");
        fs::create_directories(base / "data");
        ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        return base;
    }();
    return folder;
}

class ScratchEnvironment : public ::testing::Environment {
public:
    void SetUp() override { processScratch(); }
    void TearDown() override { fs::remove_all(processScratch()); }
};

inline fs::path scratch(const std::string& name) {
    fs::path folder = processScratch() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// unzip and the other independent readers, as the exchange tests run them.
using morvo::testing::quoted;
using morvo::testing::runCommand;

inline ino_t inodeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

// A plain document: one sketch record and one extrusion.
inline DocumentFile plainDocument() {
    DocumentFile file =
        test::fileWith({test::featureRecord(1, "sketch", 0, 1), test::featureRecord(2, "extrude", 10, 1)});
    file.nextFeatureId = 3;
    return file;
}

inline DocumentFile::FeatureFile importedBody(int id, std::string brep) {
    DocumentFile::FeatureFile feature = test::featureRecord(id, "imported");
    feature.brep = std::move(brep);
    return feature;
}

}  // namespace morvo::packagetest
