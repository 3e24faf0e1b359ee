/*
 * Checks the two-language message table and Kernel_Text, which picks from it. Column 0 holds
 * English and column 1 Chinese. Two helpers test every entry for sound UTF-8 and for equal printf
 * conversions in both columns, selected entries are compared byte for byte, and a bound kernel
 * then shows how m_iLanguage chooses the column.
 */
#include "kernel/core/message_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_fixture.h"

namespace {

// Walks from lead byte to lead byte and checks that the right number of continuation bytes
// follows; it does not look at which code point they form. An empty string is valid.
bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The top bits of the lead byte give the count: 0xE6 >> 4 is 0xE, so two more bytes
        // follow. A continuation byte in this place, such as 0x80, fits no pattern and gives -1.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // The sign is tested first, because adding -1 to an unsigned index would wrap. The second
        // test catches a sequence cut off by the end of the text.
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The printf conversions of a text, in order ("%d", "%15.6e", ...).
std::vector<std::string> Conversions(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < s.size() && std::string("0123456789.-+ #").find(s[j]) != std::string::npos) ++j;
        // j stands on the conversion letter, so the length includes it: for "%15.6e" at i = 0, j
        // is 5 and six characters are taken. With a lone % at the end, substr simply stops at the
        // end of the text.
        out.push_back(s.substr(i, j - i + 1));
        // Continuing after j keeps the second % of "%%" from starting another conversion.
        i = j;
    }
    return out;
}

}  // namespace

TEST(MessageTable, BothLanguagesAreValidUtf8WithTheSameConversions) {
    for (int e = 0; e < Message_Table_Size; ++e) {
        SCOPED_TRACE(e);
        const std::string en = MessageTable[e][0], zh = MessageTable[e][1];
        EXPECT_FALSE(en.empty());
        EXPECT_NE(en, zh);
        EXPECT_TRUE(IsValidUtf8(en));
        EXPECT_TRUE(IsValidUtf8(zh));
        // Order counts as well as kind: one argument list has to suit both texts, and printf reads
        // its arguments by the conversions it meets.
        EXPECT_EQ(Conversions(en), Conversions(zh));
    }
}

TEST(MessageTable, TextsByteForByte) {
    struct Case {
        int entry;
        const char* en;
        const char* zh;
    };
    const Case cases[] = {
        {0,
         "System memory: %d MB\xEF\xBC\x8C"
         "available memory: %d MB\r\n",
         "\xE6\x9C\xAC\xE8\xAE\xA1\xE7\xAE\x97\xE6\x9C\xBA\xE7\x9A\x84\xE7\xB3\xBB\xE7\xBB\x9F\xE5\x86\x85"
         "\xE5\xAD\x98"
         "\xE4\xB8\xBA\xEF\xBC\x9A%d "
         "MB\xEF\xBC\x8C\xE5\x8F\xAF\xE7\x94\xA8\xE5\x86\x85\xE5\xAD\x98\xE4\xB8\xBA\xEF\xBC\x9A"
         "%d MB\r\n"},
        {1,
         "CPU core number: %d \r\nThe number of parallel computing threads has been set to the CPU core "
         "number."
         "\r\n\r\n\r\n",
         "本计算机的CPU核心数为：%d 个\r\n已将计算核心的并行计算线程数设置为CPU核心数\r\n\r\n\r\n"},
        {29, "Iter = %d\tTime = %e\t", "\xE6\x97\xB6\xE6\xAD\xA5 = %d\t\xE6\x97\xB6\xE9\x97\xB4 = %e\t"},
        {30, "Solution done, time cost %15.6e sec\r\n", "本次求解结束，求解耗时为 %15.6e 秒\r\n"},
        {31, "Out of convergence. Please check time step, material property, et al.\r\n",
         "计算发散，请检查时步、材料参数等设置!\r\n"},
        {36,
         "Particles generated from elements successfully.Particle file with name \"ParticleFromBlock.dat\" "
         "is "
         "created in current folder. Please close the program and re-import it or just do the calculation "
         "directly!\r\n",
         "从块体中创建颗粒完毕!\r\n在当前文件夹下产生\"ParticleFromBlock.dat\"颗粒文件!"
         "\r\n请关闭程序后重新导入计算!"
         "\r\n或者直接进行计算!"},
        {38, "ShockWave", "冲击波"},
        {39, "UnbalRatio of shock wave = %e\t", "空气冲击波不平衡率 = %e\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on these would compare pointers.
        EXPECT_STREQ(MessageTable[c.entry][0], c.en);
        EXPECT_STREQ(MessageTable[c.entry][1], c.zh);
    }
}

using MessageLanguage = FreshKernel;

TEST_F(MessageLanguage, IndexPicksTheTextAndUnknownIndicesAreEnglish) {
    EXPECT_STREQ(Kernel_Text(29), "Iter = %d\tTime = %e\t");  // unbound
    const struct {
        int language;
        const char* text;
    } cases[] = {{0, "Iter = %d\tTime = %e\t"},
                 {1, "时步 = %d\t时间 = %e\t"},
                 {2, "Iter = %d\tTime = %e\t"},
                 {-1, "Iter = %d\tTime = %e\t"}};
    Bind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Changed after Bind and effective at once, so the kernel reads the language through the
        // bound common on each call. Only 1 selects Chinese.
        common.m_iLanguage = c.language;
        EXPECT_STREQ(Kernel_Text(29), c.text);
    }
    // Every table entry has a non-empty English text, so 40 lies past the end. Such an index gives
    // an empty string, not a null pointer.
    EXPECT_STREQ(Kernel_Text(40), "");
    EXPECT_STREQ(Kernel_Text(-1), "");
}
