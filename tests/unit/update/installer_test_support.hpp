#pragma once

// A fixture whose system temporary folder is a scratch folder of its own.

#include "support/sample_release_record.hpp"
#include "unit/platform/archive/archive_test_support.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zelvo::test {

// Points TMPDIR at a fresh folder for the test and restores it afterwards.
class TemporaryFolderTest : public ::testing::Test {
protected:
    TemporaryFolderTest() {
        if (const char* value = std::getenv("TMPDIR")) {
            saved_tmpdir_ = value;
        }
        std::filesystem::create_directories(temporary_folder());
        ::setenv("TMPDIR", temporary_folder().c_str(), 1);
    }
    ~TemporaryFolderTest() override {
        if (saved_tmpdir_) {
            ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    const std::filesystem::path& scratch() const { return scratch_.path(); }
    std::filesystem::path temporary_folder() const { return scratch_.path() / "tmp"; }
    std::filesystem::path input() const { return scratch_.path() / "input"; }

    // The one update folder the hand-off created.
    std::filesystem::path only_update_folder() const {
        const auto names = folder_names(temporary_folder());
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::filesystem::path() : temporary_folder() / names.front();
    }

private:
    ScratchFolder scratch_;
    std::optional<std::string> saved_tmpdir_;
};

} // namespace zelvo::test
