#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// "Suite_Test" of the running test, with the '/' of parameterised names made '_',
// so that it can name the test's own folders.
std::string currentTestName();

// A fresh, empty folder of the test's own under the build folder.
std::filesystem::path freshFolder(const std::string& name);

// A fresh database.mdb made from the schema by the same step as the build's,
// in a fresh folder of its own (the test's program folder).
std::filesystem::path freshDatabase(const std::string& name);

std::filesystem::path dataFile(const std::string& name);

// The messages of log/log.txt under a folder, in order, without their date and
// time (the time is missing from lines written at exactly midnight).
std::vector<std::string> logMessages(const std::filesystem::path& folder);

// Where tests save what they draw (PNG files) for a person to look at.
std::filesystem::path outputFile(const std::string& name);

// Runs the scope in another current folder and comes back.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace test_support
