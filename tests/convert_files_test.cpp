#include "files/convert_files.h"
#include "files/file_stream.h"
#include "files/host_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

using playlist2html::Failure;
using playlist2html::FailureCode;
using playlist2html::PathArgument;

// The echo, kept, or refused as a closed pipe refuses it.
class Echo final : public playlist2html::WriteThroughBuffer {
public:
    explicit Echo(bool refuses) : refuses_(refuses) {}

protected:
    std::error_code writeBytes(std::string_view bytes) override
    {
        if (refuses_) {
            return std::make_error_code(std::errc::broken_pipe);
        }
        written_ += bytes;
        return {};
    }

private:
    bool refuses_;
    std::string written_;
};

// A folder of its own for each test, gone after it.
class ConvertPlaylist : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("playlist2html-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "folder.m3u");
        write("list.m3u", "#EXTINF:1,One\none.mp3\n");
        write("broken.xspf", "<playlist><trackList>\n<track><title>x</titl></track>");
        write("binary.fpl", std::string("fpl\0", 4));
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    // A path as the user gave it: its text is what a failure names.
    PathArgument argument(const std::string& name) const
    {
        const fs::path path = name.starts_with('/') ? fs::path(name) : folder_ / name;
        return {path, name};
    }

    fs::path folder_;
};

// Each failure names the file that failed as the user named it (none for
// standard output), and the system's error or what is wrong, and where.
TEST_F(ConvertPlaylist, FailuresNameTheFileAndTheCause)
{
    struct Case {
        const char* what;
        std::string playlist;
        std::string page;
        bool echoRefused;
        Failure failure;
    };
#ifdef _WIN32
    const std::error_code folderError = std::make_error_code(std::errc::permission_denied);
#else
    const std::error_code folderError = std::make_error_code(std::errc::is_a_directory);
#endif
    const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
    const Case cases[] = {
        {"no such playlist", "missing.m3u", "page.html", false, {FailureCode::cannotOpen, "missing.m3u", missing}},
        {"a folder as playlist", "folder.m3u", "page.html", false, {FailureCode::cannotOpen, "folder.m3u", folderError}},
        {"a page in a folder that is not there", "list.m3u", "none/page.html", false,
         {FailureCode::cannotOpen, "none/page.html", missing}},
        {"the page is the playlist", "list.m3u", "list.m3u", false,
         {FailureCode::cannotOpen, "list.m3u", {}, "the page is the playlist"}},
        {"a broken XSPF", "broken.xspf", "page.html", false,
         {FailureCode::cannotRead, "broken.xspf", {}, "</titl> does not close <title>", 2, 16, 38}},
        {"no text", "binary.fpl", "page.html", false,
         {FailureCode::cannotRead, "binary.fpl", {}, "no text playlist: a NUL byte", 0, 0, 4}},
        {"the echo refused", "list.m3u", "page.html", true,
         {FailureCode::cannotWrite, "", std::make_error_code(std::errc::broken_pipe)}},
#ifndef _WIN32
        {"a full disk", "list.m3u", "/dev/full", false,
         {FailureCode::cannotWrite, "/dev/full", std::make_error_code(std::errc::no_space_on_device)}},
#endif
    };
    for (const Case& c : cases) {
        Echo echo(c.echoRefused);
        try {
            playlist2html::convertPlaylist(argument(c.playlist), argument(c.page), echo, {});
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code, c.failure.code) << c.what;
            EXPECT_EQ(failure.path, c.failure.path) << c.what;
            EXPECT_EQ(failure.error, c.failure.error.default_error_condition()) << c.what << ": " << failure.error.message();
            EXPECT_EQ(failure.cause, c.failure.cause) << c.what;
            EXPECT_EQ(failure.line, c.failure.line) << c.what;
            EXPECT_EQ(failure.column, c.failure.column) << c.what;
            EXPECT_EQ(failure.byte, c.failure.byte) << c.what;
        }
    }
}

// A read that fails keeps the system's error, and no read follows it.
TEST_F(ConvertPlaylist, AFileSourceKeepsTheErrorOfItsFailedRead)
{
    std::error_code opening;
    std::optional<playlist2html::HostFile> file = playlist2html::HostFile::openToWrite(folder_ / "list.m3u", opening);
    ASSERT_TRUE(file.has_value()) << opening.message();
    playlist2html::FileSource source(*file);
    char bytes[16];
    EXPECT_EQ(source.read(bytes, sizeof bytes), 0U);
    EXPECT_TRUE(source.failed());
    const std::error_code error = source.error();
    EXPECT_EQ(source.read(bytes, sizeof bytes), 0U);
    EXPECT_EQ(source.error(), error);
}

}  // namespace
