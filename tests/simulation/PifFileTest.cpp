/*
 * Checks the bytes of PIF files, both the template that is generated and the copy filled in for a
 * run. Expected fields are built with NUL padding and compared at fixed offsets, then read back
 * through the parser, so writer and reader are tested against the layout as well as against each
 * other. Refused input must give an empty result and a specific error.
 */
#include "simulation/PifFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tervan {
namespace {

std::string Field(const std::string& bytes, std::size_t offset, std::size_t size) {
    return bytes.substr(offset, size);
}

// The text must not be longer than the field: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text, std::size_t size) {
    return text + std::string(size - text.size(), '\0');
}

TEST(PifFileTest, TheShippedTemplateIsTheGeneratorsAndHoldsItsFields) {
    const std::string bytes = PifTemplate();
    EXPECT_EQ(test::TempDir::Read(test::SourceDir() + "/share/tervan/TERVAN.PIF"), bytes)
        << "run make-pif share/tervan/TERVAN.PIF";
    ASSERT_EQ(bytes.size(), pif::BasicSectionSize + 22);
    // Byte 1 holds the sum of the bytes after it in the basic section, modulo 256. The sum starts
    // at byte 2 so that the checksum does not include itself.
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < pif::BasicSectionSize; ++i)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(bytes[i]));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), sum);
    // The signature has 15 characters, so the 16th byte is its NUL.
    EXPECT_EQ(Field(bytes, 0x171, 16), Padded("MICROSOFT PIFEX", 16));

    const auto fields = ReadPif(bytes);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Title, "Tervan simulator");
    EXPECT_EQ(fields->Program, "divuz-ngspice");
    EXPECT_EQ(fields->StartDirectory, "");
}

// The slash itself is dropped except for a program directly below the root, where cutting it would
// leave nothing. A bare name also gives the root.
TEST(PifFileTest, StartDirectoryIsThePathUpToItsLastSlash) {
    EXPECT_EQ(PifStartDirectory("/opt/sim/bin/sim"), "/opt/sim/bin");
    EXPECT_EQ(PifStartDirectory("/sim"), "/");
    EXPECT_EQ(PifStartDirectory("sim"), "/");
}

// Simulator paths against the program field (63 bytes, one kept for the NUL)
// and the directory field (64 bytes).
TEST(PifFileTest, FillWritesTheThreeFieldsAndNothingElse) {
    const std::string base = PifTemplate();
    // One slash, 55 letters and the six characters of "/simul" make 62, the longest path that
    // leaves a byte for the NUL. Its directory is the first 56 characters, and one more "x" tips
    // it into ProgramTooLong.
    const std::string fits62 = "/" + std::string(55, 'd') + "/simul"; // 62 bytes
    ASSERT_EQ(fits62.size(), 62u);
    struct Case {
        std::string program;
        TPifError error;
        std::string directory;
    } cases[] = {
        {"/usr/bin/divuz-ngspice", TPifError::None, "/usr/bin"},
        {fits62, TPifError::None, fits62.substr(0, 56)},
        {fits62 + "x", TPifError::ProgramTooLong, ""},
        {"/" + std::string(200, 'x'), TPifError::ProgramTooLong, ""},
        {"/sim", TPifError::None, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Starts as an error that none of the cases expects, so FillPif has to set it on success
        // too.
        TPifError error = TPifError::TemplateTooShort;
        const std::string bytes = FillPif(base, "Simulating...", c.program, error);
        EXPECT_EQ(error, c.error);
        if (c.error != TPifError::None) {
            EXPECT_EQ(bytes, "");
            continue;
        }
        ASSERT_EQ(bytes.size(), base.size());
        // The template's title has 16 characters and the new one 13, so this also catches
        // leftovers of the old text behind the new.
        EXPECT_EQ(Field(bytes, 0x02, 30), Padded("Simulating...", 30));
        EXPECT_EQ(Field(bytes, 0x24, 63), Padded(c.program, 63));
        EXPECT_EQ(Field(bytes, 0x64, 64), Padded(c.directory, 64));
        for (std::size_t i = 0; i < base.size(); ++i) {
            // Skips the bytes of the three fields, 0x02 to 0x1F, 0x24 to 0x62 and 0x64 to 0xA3.
            // The gaps between them and everything behind must equal the template.
            if (i < 0x02 || (i >= 0x20 && i < 0x24) || (i == 0x63) || i >= 0xA4) {
                ASSERT_EQ(bytes[i], base[i]) << "byte " << i;
            }
        }
        const auto back = ReadPif(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Title, "Simulating...");
        EXPECT_EQ(back->Program, c.program);
        EXPECT_EQ(back->StartDirectory, c.directory);
    }
}

TEST(PifFileTest, ATemplateTooShortForTheFieldsIsRefused) {
    TPifError error = TPifError::None;
    // One byte below the minimum must be refused by both the writer and the reader.
    const std::string shortTemplate = PifTemplate().substr(0, pif::MinimumSize - 1);
    EXPECT_EQ(FillPif(shortTemplate, "Simulating...", "/bin/sim", error), "");
    EXPECT_EQ(error, TPifError::TemplateTooShort);
    EXPECT_FALSE(ReadPif(shortTemplate));
    // Exactly long enough reads; fields without a NUL end at the field's end.
    const std::string exact(pif::MinimumSize, 'a');
    const auto fields = ReadPif(exact);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Title, std::string(30, 'a'));
    EXPECT_EQ(fields->Program, std::string(63, 'a'));
    EXPECT_EQ(fields->StartDirectory, std::string(64, 'a'));
}

} // namespace
} // namespace tervan
