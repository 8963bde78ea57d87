// fixture.h - files written by a test run, in a folder of its own under the
// temporary folder (so that two runs at once never share a file), which is
// removed with everything in it when the run ends.
#ifndef MPSINP_TESTS_TOOLS_FIXTURE_H
#define MPSINP_TESTS_TOOLS_FIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

// A path for a fixture of this run.
inline std::string fixture(const std::string &name) {
    static const struct folder {
        std::string path;
        folder() {
            std::string tmpl = testing::TempDir() + "mpsinp_hppXXXXXX";
            if (!mkdtemp(tmpl.data()))
                std::abort();
            path = tmpl;
        }
        ~folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } dir;
    return dir.path + "/" + name;
}

// Writes text to the fixture name.mps; gives its path.
inline std::string writefile(const std::string &name, const std::string &text) {
    std::string path = fixture(name + ".mps");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

#endif
