#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test, in the working directory, named after the process and the running
// test, so that tests run at the same time never share one. Removed with all it holds when the
// object goes, folders the test made read-only included.
class TestFolder {
public:
    using Bytes = std::vector<unsigned char>;

    // Call while a test runs (from a fixture, for instance): the test's name is part of the path.
    explicit TestFolder(const std::string& prefix);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

    static void writeFile(const std::filesystem::path& path, const Bytes& bytes);
    // Empty for a file that cannot be read.
    static Bytes readFile(const std::filesystem::path& path);
    // The names in a folder, sorted.
    static std::vector<std::string> entries(const std::filesystem::path& folder);

private:
    std::filesystem::path folder;
};
