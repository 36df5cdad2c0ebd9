/*
 * Tests the tab-separated definition files, one word and its definition a line. One test hands
 * text straight to add_language and checks which lines are kept and which are reported; the other
 * writes a temporary folder and checks which of its files load() takes up. In both, bad input ends
 * up in the report's problems while good entries stay available.
 */
#include "server/definitions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lumenta::server {
namespace {

TEST(Definitions, SkipsAndReportsMalformedLinesAndKeepsTheRest) {
    Definitions d;
    Definitions::LoadReport report;
    d.add_language("es",
                   "casa\tEdificio.\r\n"
                   "sin tabulador\n"
                   "\tsin clave\n"
                   "vac\xC3\xADo\t\n"
                   "roto\t\xFF\xFE\n"
                   "ni\xC3\xB1o\tPersona.\tcon tab\n"
                   "\n"
                   "final\tSin salto de l\xC3\xADnea",
                   "es.tsv", report);
    EXPECT_EQ(report.entries, 3u);
    EXPECT_EQ(report.problems.size(), 5u);
    EXPECT_EQ(report.problems[0], "es.tsv:2: no tab");
    EXPECT_EQ(d.find("es", "casa"), "Edificio.");
    // Only the first tab separates word and definition; later ones belong to the definition.
    EXPECT_EQ(d.find("es", "ni\xC3\xB1o"), "Persona.\tcon tab");
    EXPECT_EQ(d.find("es", "final"), "Sin salto de l\xC3\xADnea");
    EXPECT_EQ(d.find("es", "roto"), std::nullopt);
    EXPECT_EQ(d.find("fr", "casa"), std::nullopt);
}

TEST(Definitions, LoadsTheLanguageFilesOfAFolderAndSurvivesAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lumenta-definitions-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the contents are
    // written before load() reads them.
    std::ofstream(dir / "en.tsv") << "house\tA building.\n";
    // The "e" is written as \x65 because a plain "e" is a hex digit and would extend the \xA3
    // escape.
    std::ofstream(dir / "pt.tsv") << "av\xC3\xB3\tA m\xC3\xA3\x65.\n";
    std::ofstream(dir / "notes.txt") << "ignored\tfile\n";
    std::ofstream(dir / "english.tsv") << "ignored\tname\n";
    std::filesystem::create_directories(dir / "fr.tsv");  // a folder with a file's name
    Definitions d;
    const auto report = d.load(dir.string());
    EXPECT_EQ(report.languages, (std::vector<std::string>{"en", "pt"}));
    EXPECT_EQ(report.entries, 2u);
    EXPECT_EQ(d.find("en", "house"), "A building.");
    EXPECT_EQ(d.find("pt", "av\xC3\xB3"), "A m\xC3\xA3\x65.");
    EXPECT_EQ(d.find("fr", "forêt"), std::nullopt);
    std::filesystem::remove_all(dir);

    Definitions none;
    // The folder was removed just above, so its name now serves as the missing one.
    const auto missing = none.load(dir.string());
    EXPECT_TRUE(missing.languages.empty());
    EXPECT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(none.find("en", "house"), std::nullopt);
}

}  // namespace
}  // namespace lumenta::server
