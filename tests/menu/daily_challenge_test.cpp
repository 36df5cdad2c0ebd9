// The daily challenge of a run: read from the file, one of its first 80 entries held.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "shell/menu/daily_challenge_offer.h"

namespace lumenta {
namespace {

// Each text is made from the tag and the language code, so a value shows where it came from:
// entry(2, "farm") has the description "farm fr" and, for "ca", the words "farmcauno" and
// "farmcados".
nlohmann::json entry(int stars, const std::string& tag) {
    nlohmann::json data = {{"stars", stars}};
    for (const char* c : {"es", "en", "fr", "it", "pt", "ca"}) {
        data[std::string("description_") + c] = tag + " " + c;
        data[std::string("words_") + c] = {tag + c + "uno", tag + c + "dos"};
    }
    return {{"data", data}};
}

// Stars run 0, 1, 2, 3 and start again, while the tags c0, c1, c2 and so on stay distinct, so a
// description is enough to tell which entry was drawn.
nlohmann::json entries(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) list.push_back(entry(i % 4, "c" + std::to_string(i)));
    return list;
}

TEST(DailyChallenge, ReadsAGoodEntryAndRefusesBadShapes) {
    const auto good = DailyChallenge::from_json(entry(2, "farm"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->stars, 2);
    EXPECT_EQ(good->description("fr"), "farm fr");
    EXPECT_EQ(good->words_in("ca"), (std::vector<std::string>{"farmcauno", "farmcados"}));
    EXPECT_FALSE(good->words_in("de"));

    // Starts from a good entry and changes one thing inside its "data", so a refusal can only come
    // from that change.
    const auto broken = [](auto change) {
        nlohmann::json e = entry(1, "x");
        change(e["data"]);
        return e;
    };
    const struct {
        const char* name;
        nlohmann::json value;
    } cases[] = {
        {"not an object", nlohmann::json::array()},
        {"no data", nlohmann::json::object()},
        {"data a text", {{"data", "x"}}},
        {"no stars", broken([](nlohmann::json& d) { d.erase("stars"); })},
        {"stars a text", broken([](nlohmann::json& d) { d["stars"] = "2"; })},
        {"stars a fraction", broken([](nlohmann::json& d) { d["stars"] = 1.5; })},
        {"negative stars", broken([](nlohmann::json& d) { d["stars"] = -1; })},
        {"a language without words", broken([](nlohmann::json& d) { d.erase("words_it"); })},
        {"a description not a text", broken([](nlohmann::json& d) { d["description_pt"] = 3; })},
        {"an empty word list",
         broken([](nlohmann::json& d) { d["words_es"] = nlohmann::json::array(); })},
        {"a word not a text", broken([](nlohmann::json& d) {
             d["words_en"] = {"ok", 7};
         })},
    };
    for (const auto& c : cases) EXPECT_FALSE(DailyChallenge::from_json(c.value)) << c.name;
}

TEST(DailyChallenge, OneChallengeIsHeldForTheRun) {
    int reads = 0;
    Random random(11);
    DailyChallengeOffer offer(
        [&]() -> std::optional<nlohmann::json> {
            ++reads;
            // More than 80 entries, so the limit on the draw is in force here too.
            return entries(84);
        },
        random);
    const DailyChallenge* first = offer.offer();
    ASSERT_NE(first, nullptr);
    const std::string description = first->description("en");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(offer.offer()->description("en"), description);
    EXPECT_EQ(reads, 1) << "the file is read once";
}

TEST(DailyChallenge, EveryOneOfTheFirstEightyCanBeDrawnAndNoLaterOne) {
    const std::optional<nlohmann::json> file = entries(100);
    std::set<std::size_t> drawn;
    // An even draw over 80 places gives each about 12 hits in 1000 seeds. A new offer is built for
    // each seed because an offer keeps its first draw.
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        Random random(seed);
        DailyChallengeOffer offer([&file] { return file; }, random);
        ASSERT_NE(offer.offer(), nullptr);
        drawn.insert(*offer.held_index());
    }
    // The two checks work together: 80 distinct indexes whose largest is 79 can only be 0 to 79,
    // with no gap and nothing later.
    EXPECT_EQ(drawn.size(), DailyChallengeOffer::kPool);
    EXPECT_EQ(*drawn.rbegin(), DailyChallengeOffer::kPool - 1);
}

TEST(DailyChallenge, AnUnreadableFileHoldsNothingAndIsTriedAgain) {
    std::optional<nlohmann::json> file;
    int reads = 0;
    Random random(3);
    DailyChallengeOffer offer(
        [&] {
            ++reads;
            // Returns whatever the variable holds at the time of the call, so each assignment
            // below changes what the next read finds.
            return file;
        },
        random);
    EXPECT_EQ(offer.offer(), nullptr) << "missing";
    file = nlohmann::json::object();
    EXPECT_EQ(offer.offer(), nullptr) << "not a list";
    // Good entries past the first 80 do not count; bad ones among them drop out of the draw.
    nlohmann::json late = nlohmann::json::array();
    for (int i = 0; i < 80; ++i) late.push_back(nlohmann::json{{"data", "bad"}});
    late.push_back(entry(1, "late"));
    file = late;
    EXPECT_EQ(offer.offer(), nullptr) << "only entries past the first 80 are good";
    // Replaces one bad entry among the first 80. The variable above holds its own copy of the
    // list, so it has to be assigned again.
    late[40] = entry(3, "only");
    file = late;
    const DailyChallenge* held = offer.offer();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->description("es"), "only es");
    // The index is the place in the file, not the place among the good entries, which would be 0
    // here.
    EXPECT_EQ(offer.held_index(), 40U);
    // Three failed reads and the one that succeeded: a failure is not remembered.
    EXPECT_EQ(reads, 4);
}

}  // namespace
}  // namespace lumenta
