/*
 * Tests how CJsOutputWnd changes, keeps and passes on text. Appended text gets CR LF line ends, is
 * stored under a size limit, and goes to the output sink and, while recording is on, to the record
 * file. When a write to that file fails, recording ends, m_fnOutputLost is asked whether to show
 * the loss, and m_fnMessageBox shows it.
 */
#include "scripthost/output_pane.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/file_size_limit.h"

namespace {

TEST(OutputPane, EveryLineEndBecomesCarriageReturnLineFeed) {
    CJsOutputWnd pane;
    // A line feed gets a carriage return only if none stands directly before it, and a carriage
    // return alone is left as it is. So "a\r\r\nb\r" passes unchanged, while "x\n\r\n" gains one
    // character.
    const std::pair<const char*, const char*> cases[] = {{"a\nb\n", "a\r\nb\r\n"},
                                                         {"a\r\nb\r\n", "a\r\nb\r\n"},
                                                         {"x\n\r\n", "x\r\n\r\n"},
                                                         {"none", "none"},
                                                         {"\n\n", "\r\n\r\n"},
                                                         {"a\r\r\nb\r", "a\r\r\nb\r"},
                                                         {"\r", "\r"}};
    for (const auto& [in, out] : cases) {
        CJsOutputWnd p;
        p.AppendTextA(in);
        EXPECT_EQ(p.GetOutputText(), out) << in;
    }
    // The wide form ends up as UTF-8: the unit 4E2D becomes the three bytes E4 B8 AD.
    pane.AppendTextW(u"\u4E2D\n");
    EXPECT_EQ(pane.GetOutputText(), "\xE4\xB8\xAD\r\n");
}

TEST(OutputPane, BeyondTheLimitTheFirst4096CharactersGoBeforeAppending) {
    CJsOutputWnd pane;
    // The length before the append decides. At 0x7000 (28672) nothing goes, so "b" makes 28673;
    // that is over the limit, so "c" first drops 4096 and leaves 24578.
    const std::string big(0x7000, 'a');
    pane.AppendTextA(big.c_str());
    pane.AppendTextA("b");  // exactly at the limit: nothing is trimmed
    EXPECT_EQ(pane.GetOutputText().size(), 0x7001u);
    pane.AppendTextA("c");
    EXPECT_EQ(pane.GetOutputText().size(), 0x7002u - 4096u);
    EXPECT_EQ(pane.GetOutputText().substr(pane.GetOutputText().size() - 2), "bc");

    // A three-byte character across the cut goes whole: the text left starts at a character.
    CJsOutputWnd wide;
    // The loop stops at 4095 + 8193 * 3 = 28674 bytes. A cut at 4096 would fall after the first
    // byte of the first wide character, so it moves on to 4098, leaving 28674 - 4098 + 1 = 24577.
    std::string text(4095, 'a');
    while (text.size() <= 0x7000) text += "\xE4\xB8\xAD";
    wide.AppendTextA(text.c_str());
    wide.AppendTextA("d");
    EXPECT_EQ(wide.GetOutputText().size(), text.size() + 1 - 4095 - 3);
    EXPECT_EQ(wide.GetOutputText().substr(0, 3), "\xE4\xB8\xAD");
}

TEST(OutputPane, RecordFileReceivesTheShownBytesAndIsAppendedTo) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tovrix_rec_" + std::to_string(::getpid()) + ".log"))
            .string();
    // Earlier content shows that recording appends and does not truncate; the temporary stream
    // closes the file at the end of the statement.
    std::ofstream(path) << "old\r\n";
    std::string sunk;
    {
        CJsOutputWnd pane;
        // The sink gets text whether recording or not; the file gets only what comes between start
        // and stop.
        pane.m_fnOutputSink = [&](const std::string& t) { sunk += t; };
        pane.AppendTextA("before\n");
        ASSERT_TRUE(pane.StartRecording(path));
        pane.AppendTextA("one\ntwo\r\n");
        pane.StopRecording();
        pane.AppendTextA("after\n");
        EXPECT_FALSE(pane.StartRecording("/nonexistent-dir/x.log"));
        EXPECT_FALSE(pane.IsRecording());
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "old\r\none\r\ntwo\r\n");
    EXPECT_EQ(sunk, "before\r\none\r\ntwo\r\nafter\r\n");
    std::filesystem::remove(path);
}

TEST(OutputPane, RecordFileThatCannotBeWrittenIsReportedOnceAndTheOutputGoesOn) {
    std::vector<std::string> messages, lost;
    CJsOutputWnd pane;
    pane.m_fnMessageBox = [&](const std::string& text) { messages.push_back(text); };
    pane.m_fnOutputLost = [&](const std::string& path) {
        lost.push_back(path);
        return lost.size() == 1;  // the shell's count: the first loss of a file is shown
    };
    // A full disk: the record file opens, but every write is refused.
    const std::string full =
        (std::filesystem::temp_directory_path() / ("tovrix-full-" + std::to_string(::getpid()) + ".txt"))
            .string();
    // In force before the file is opened: a limit of 0 still lets an empty file be created, and
    // the first write then fails with EFBIG, the error the message quotes.
    FileSizeLimit limit(0);
    ASSERT_TRUE(pane.StartRecording(full));
    pane.AppendTextA("one\n");
    EXPECT_FALSE(pane.IsRecording());
    // Recording has already ended, so this append makes no second write and no second message.
    pane.AppendTextA("two\n");
    EXPECT_EQ(pane.GetOutputText(), "one\r\ntwo\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error! The record file \"" + full +
                               "\" cannot be written; recording stops: " + std::string(std::strerror(EFBIG)));
    EXPECT_EQ(lost, std::vector<std::string>{full});

    // Recording to it again loses output again; the shell's count keeps it from being shown twice.
    ASSERT_TRUE(pane.StartRecording(full));
    pane.AppendTextA("three\n");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(lost.size(), 2u);

    // Without a count, every recording that fails is shown.
    CJsOutputWnd bare;
    bare.m_fnMessageBox = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_TRUE(bare.StartRecording(full));
    bare.AppendTextA("x");
    EXPECT_EQ(messages.size(), 2u);
    std::filesystem::remove(full);
}

// A device, a pipe or a folder is never recorded into.
TEST(OutputPane, RecordFileThatIsNoRegularFileIsRefused) {
    CJsOutputWnd pane;
    pane.m_fnMessageBox = [](const std::string&) {};
    // Opening /dev/full works on Linux and only writes fail, so the refusal must come from a check
    // of the file type.
    EXPECT_FALSE(pane.StartRecording("/dev/full"));
    EXPECT_FALSE(pane.StartRecording(std::filesystem::temp_directory_path().string()));
}

}  // namespace
