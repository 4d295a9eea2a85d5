/*
 * Gives a test a scratch folder and moves whole files in and out of it. Leftovers are cleared
 * before the folder is made, and access is restored before it is removed.
 */
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

TestFolder::TestFolder(const std::string& prefix)
    : folder(fs::current_path() / (prefix + "_" + std::to_string(::getpid()) + "_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Process ids get reused, so an earlier run may have left a folder of this name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Open to other users whatever the umask, for tests that write as one.
    fs::permissions(folder, fs::perms(0755));
}

TestFolder::~TestFolder() {
    // Without root, a read-only folder has to be opened up before it can be emptied.
    std::error_code ignored;
    for (auto e = fs::recursive_directory_iterator(folder, ignored);
         e != fs::recursive_directory_iterator(); e.increment(ignored)) {
        // is_directory follows links, so without the second check a link would change the mode of
        // a folder outside. The mode is set before increment descends into the folder.
        if (e->is_directory(ignored) && !e->is_symlink(ignored)) {
            fs::permissions(e->path(), fs::perms(0755), ignored);
        }
    }
    fs::remove_all(folder, ignored);
}

void TestFolder::writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TestFolder::Bytes TestFolder::readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open is at its end already, which gives the empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TestFolder::entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}
