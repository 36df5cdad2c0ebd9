// The behaviour every store must have; runs once per store of all_store_factories().
#include "server/store_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace lumenta::server::testing {
namespace {

constexpr Micros kSecond = 1'000'000;
// A fixed moment instead of the clock lets the tests compare stored times exactly. The product,
// 1.7e15 microseconds, needs a 64-bit type.
constexpr Micros kNow = 1'700'000'000LL * kSecond;

// Creates the account by logging in with create set. A login name used twice in one database would
// find the first account and skip the grants, so the players of a test need different names.
PlayerId new_player(Store& store, const std::string& login, const std::vector<Grant>& grants = {}) {
    LoginResult r;
    const Status s = store.login(LoginKind::kCustomId, login, true, grants, kNow, r);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(s.ok()) << s.message();
    return r.account.id;
}

TEST_P(StoreTest, FreshDatabaseIsAtTheNewestSchemaAndKeepsDataAcrossOpens) {
    int version = 0;
    ASSERT_TRUE(store_->schema_version(version).ok());
    EXPECT_GE(version, 1);
    const PlayerId id = new_player(*store_, "device-1", {{"reveal", 3}});
    // The first store has to be gone before the second opens, so that what is read back comes from
    // the database and not from state the first one holds.
    store_.reset();

    std::unique_ptr<Store> again;
    ASSERT_TRUE(open_store(url_, again).ok());
    int version_again = 0;
    ASSERT_TRUE(again->schema_version(version_again).ok());
    EXPECT_EQ(version_again, version);
    LoginResult found;
    // With create false, a lost account shows up as a failed login instead of being hidden by a
    // new one.
    ASSERT_TRUE(again->login(LoginKind::kCustomId, "device-1", false, {}, kNow, found).ok());
    EXPECT_EQ(found.account.id, id);
    std::vector<InventoryItem> items;
    ASSERT_TRUE(again->list_items(id, items).ok());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].remaining_uses, 3);
}

TEST_P(StoreTest, LoginCreatesOnceWithItsGrantsThenFinds) {
    const std::vector<Grant> grants = {{"reveal", 5}, {"wc_background", 1}, {"none_background", 1}};
    LoginResult first;
    ASSERT_TRUE(store_->login(LoginKind::kAndroidDeviceId, "abc", true, grants, kNow, first).ok());
    EXPECT_TRUE(first.newly_created);
    EXPECT_GT(first.account.id, 0);
    EXPECT_EQ(first.account.login_id, "abc");
    EXPECT_EQ(first.account.kind, LoginKind::kAndroidDeviceId);
    EXPECT_EQ(first.account.created_at, kNow);

    LoginResult second;
    // The same grants come again one second later; the account has to stay equal to the first and
    // the uses have to stay at 5, not become 10.
    ASSERT_TRUE(
        store_->login(LoginKind::kAndroidDeviceId, "abc", true, grants, kNow + kSecond, second)
            .ok());
    EXPECT_FALSE(second.newly_created);
    EXPECT_EQ(second.account, first.account);

    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(first.account.id, items).ok());
    ASSERT_EQ(items.size(), 3u) << "a second login grants nothing";
    EXPECT_EQ(items[0].name, "reveal");
    EXPECT_EQ(items[0].remaining_uses, 5);
    EXPECT_EQ(items[1].name, "wc_background");
    EXPECT_EQ(items[2].name, "none_background");
    EXPECT_NE(items[0].instance_id, items[1].instance_id);

    // The same id under another kind is another account; an unknown id without create is none.
    LoginResult other;
    ASSERT_TRUE(store_->login(LoginKind::kIosDeviceId, "abc", true, {}, kNow, other).ok());
    EXPECT_TRUE(other.newly_created);
    EXPECT_NE(other.account.id, first.account.id);
    LoginResult none;
    EXPECT_EQ(store_->login(LoginKind::kCustomId, "abc", false, {}, kNow, none).code(),
              Status::Code::kNotFound);
    Account missing;
    EXPECT_EQ(store_->find_account(999999, missing).code(), Status::Code::kNotFound);
}

// Twelve threads log in at once with the same new id. One has to create the account and the other
// eleven have to find it, without the lost race reaching them as an error.
TEST_P(StoreTest, ConcurrentFirstLoginsMakeOneAccount) {
    constexpr std::size_t kThreads = 12;
    // Both vectors have their full size before the threads start and each thread writes only its
    // own element, so no lock is needed.
    std::vector<LoginResult> results(kThreads);
    std::vector<Status> statuses(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            statuses[i] = store_->login(LoginKind::kCustomId, "same", true, {{"reveal", 2}}, kNow,
                                        results[i]);
        });
    }
    for (auto& t : threads) t.join();
    int created = 0;
    for (std::size_t i = 0; i < kThreads; ++i) {
        ASSERT_TRUE(statuses[i].ok()) << statuses[i].message();
        EXPECT_EQ(results[i].account.id, results[0].account.id);
        created += results[i].newly_created ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(results[0].account.id, items).ok());
    EXPECT_EQ(items.size(), 1u);
}

// Paging goes by id, not by offset: the first argument is the last id already seen, itself
// excluded, and the second is the largest page size. Five accounts read this way give ids[0] to
// ids[2], then ids[3] and ids[4].
TEST_P(StoreTest, AccountsListInIdOrderByPages) {
    std::vector<PlayerId> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(new_player(*store_, "p" + std::to_string(i)));
    std::vector<Account> page;
    ASSERT_TRUE(store_->list_accounts(0, 3, page).ok());
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].id, ids[0]);
    EXPECT_EQ(page[2].id, ids[2]);
    ASSERT_TRUE(store_->list_accounts(page.back().id, 10, page).ok());
    // The vector still held three accounts when it was passed in, so a size of 2 shows that the
    // store replaces the output; appending would give 5.
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1].id, ids[4]);
}

TEST_P(StoreTest, DisplayNamesAreKeptByteForByte) {
    const PlayerId id = new_player(*store_, "named");
    // \xC3\xA9 is one accented letter in UTF-8. The quotes, semicolon and dashes mean something in
    // SQL, so the name comes back whole only if the store treats it as data.
    ASSERT_TRUE(store_->set_display_name(id, "Jos\xC3\xA9 'x'; --").ok());
    Account a;
    ASSERT_TRUE(store_->find_account(id, a).ok());
    EXPECT_EQ(a.display_name, "Jos\xC3\xA9 'x'; --");
    EXPECT_EQ(store_->set_display_name(id + 1000, "nobody").code(), Status::Code::kNotFound);
}

TEST_P(StoreTest, TokensAreFoundUntilTheyExpire) {
    const PlayerId a = new_player(*store_, "a");
    const PlayerId b = new_player(*store_, "b");
    // Player a gets two tokens, so a second one must not replace the first. hash-a1 expires after
    // 10 seconds, the other two after 20.
    ASSERT_TRUE(store_->put_token("hash-a1", a, kNow + 10 * kSecond).ok());
    ASSERT_TRUE(store_->put_token("hash-a2", a, kNow + 20 * kSecond).ok());
    ASSERT_TRUE(store_->put_token("hash-b", b, kNow + 20 * kSecond).ok());
    PlayerId found = 0;
    Micros expires = 0;
    ASSERT_TRUE(store_->find_token("hash-a1", kNow, found, expires).ok());
    EXPECT_EQ(found, a);
    EXPECT_EQ(expires, kNow + 10 * kSecond);
    ASSERT_TRUE(store_->find_token("hash-b", kNow, found, expires).ok());
    EXPECT_EQ(found, b);
    EXPECT_EQ(expires, kNow + 20 * kSecond);
    EXPECT_EQ(store_->find_token("hash-a1", kNow + 10 * kSecond, found, expires).code(),
              Status::Code::kNotFound)
        << "a token is no longer valid at its expiry";
    EXPECT_EQ(store_->find_token("hash-unknown", kNow, found, expires).code(),
              Status::Code::kNotFound);

    std::int64_t removed = 0;
    // At 15 seconds hash-a1 is past its expiry and the other two are not, so one token goes. The
    // count also shows that the failed lookup above left the expired record stored; had it deleted
    // the record, removed would be 0.
    ASSERT_TRUE(store_->delete_expired_tokens(kNow + 15 * kSecond, removed).ok());
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(store_->find_token("hash-a2", kNow + 15 * kSecond, found, expires).ok());
    EXPECT_EQ(found, a);
}

TEST_P(StoreTest, GrantsAddToTheFirstItemOfTheName) {
    const PlayerId id = new_player(*store_, "g", {{"reveal", 1}});
    InventoryItem item;
    // Granting a name already held raises its uses, 1 + 4 = 5, and the output carries the new
    // total rather than the amount added.
    ASSERT_TRUE(store_->grant_item(id, "reveal", 4, item).ok());
    EXPECT_EQ(item.remaining_uses, 5);
    ASSERT_TRUE(store_->grant_item(id, "cats01_background", 1, item).ok());
    EXPECT_EQ(item.name, "cats01_background");
    EXPECT_EQ(item.remaining_uses, 1);
    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(id, items).ok());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].remaining_uses, 5);
    EXPECT_EQ(items[1], item);
    EXPECT_EQ(store_->grant_item(id + 1000, "reveal", 1, item).code(), Status::Code::kNotFound);
}

// A refusal is a result and not an error: the Status stays ok and the outcome says what happened,
// so a caller has to look at both.
TEST_P(StoreTest, ConsumeTakesOnlyOwnUsesAndNeverGoesBelowZero) {
    const PlayerId owner = new_player(*store_, "owner", {{"reveal", 3}});
    const PlayerId other = new_player(*store_, "other", {{"reveal", 3}});
    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(owner, items).ok());
    const ItemInstanceId item = items.at(0).instance_id;

    ConsumeResult r;
    // Another player's item is answered like one that does not exist.
    ASSERT_TRUE(store_->consume_item(other, item, 1, r).ok());
    EXPECT_EQ(r.outcome, ConsumeOutcome::kNotFound);
    ASSERT_TRUE(store_->consume_item(owner, item + 1000, 1, r).ok());
    EXPECT_EQ(r.outcome, ConsumeOutcome::kNotFound);
    ASSERT_TRUE(store_->consume_item(owner, item, 2, r).ok());
    EXPECT_EQ(r.outcome, ConsumeOutcome::kConsumed);
    EXPECT_EQ(r.remaining_uses, 1);
    // One use is left and two are asked for. The store takes nothing rather than the one it has,
    // so the count stays at 1.
    ASSERT_TRUE(store_->consume_item(owner, item, 2, r).ok());
    EXPECT_EQ(r.outcome, ConsumeOutcome::kInsufficient);
    EXPECT_EQ(r.remaining_uses, 1);
    ASSERT_TRUE(store_->consume_item(owner, item, 1, r).ok());
    EXPECT_EQ(r.outcome, ConsumeOutcome::kConsumed);
    EXPECT_EQ(r.remaining_uses, 0);
    ASSERT_TRUE(store_->list_items(other, items).ok());
    EXPECT_EQ(items.at(0).remaining_uses, 3) << "the other player's item is untouched";
}

// Fifty threads each ask for one use of an item that has 20, so 20 must succeed and 30 be refused.
// Reading the count and writing it back as separate steps could let two threads take the same use.
TEST_P(StoreTest, ConcurrentConsumesSucceedExactlyAsOftenAsThereAreUses) {
    const PlayerId id = new_player(*store_, "racer", {{"reveal", 20}});
    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(id, items).ok());
    const ItemInstanceId item = items.at(0).instance_id;
    std::atomic<int> consumed{0}, insufficient{0}, failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i) {
        threads.emplace_back([&] {
            ConsumeResult r;
            // Contention between the threads must not surface as a failed status. A kNotFound
            // outcome is counted nowhere and would show as a sum below 50.
            if (!store_->consume_item(id, item, 1, r).ok()) {
                ++failed;
            } else if (r.outcome == ConsumeOutcome::kConsumed) {
                ++consumed;
            } else if (r.outcome == ConsumeOutcome::kInsufficient) {
                ++insufficient;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(consumed.load(), 20);
    EXPECT_EQ(insufficient.load(), 30);
    ASSERT_TRUE(store_->list_items(id, items).ok());
    EXPECT_EQ(items.at(0).remaining_uses, 0);
}

// Eight threads claim day 20000 and one gets it. Days only move forward, so 19999 is then refused
// and 20001 accepted, and the uses end at 2 + 2 = 4.
TEST_P(StoreTest, DailyGrantComesOncePerDayEvenUnderConcurrentClaims) {
    const PlayerId id = new_player(*store_, "daily");
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            bool g = false;
            EXPECT_TRUE(store_->claim_daily_grant(id, 20000, "reveal", 2, g).ok());
            if (g) ++granted;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(granted.load(), 1);
    // Starts as true, so the false expected next must have been written by the store.
    bool g = true;
    ASSERT_TRUE(store_->claim_daily_grant(id, 19999, "reveal", 2, g).ok());
    EXPECT_FALSE(g) << "an earlier day grants nothing";
    ASSERT_TRUE(store_->claim_daily_grant(id, 20001, "reveal", 2, g).ok());
    EXPECT_TRUE(g);
    std::vector<InventoryItem> items;
    ASSERT_TRUE(store_->list_items(id, items).ok());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].remaining_uses, 4);
}

// The first 100 counts as an improvement. The second 100 and the 50 leave value and moment alone,
// and 130 replaces both, so the stored moment is 3 seconds after kNow and not that of the last
// submission in general.
TEST_P(StoreTest, ScoresKeepTheBestAndTheMomentItWasFirstReached) {
    const PlayerId id = new_player(*store_, "scorer");
    ScoreUpdate u;
    ASSERT_TRUE(store_->submit_score(id, "defaultLeaderboard", 100, kNow, u).ok());
    EXPECT_TRUE(u.improved);
    EXPECT_EQ(u.best, (Score{id, 100, kNow}));
    ASSERT_TRUE(store_->submit_score(id, "defaultLeaderboard", 100, kNow + kSecond, u).ok());
    EXPECT_FALSE(u.improved);
    EXPECT_EQ(u.best, (Score{id, 100, kNow})) << "an equal score keeps the earlier moment";
    ASSERT_TRUE(store_->submit_score(id, "defaultLeaderboard", 50, kNow + 2 * kSecond, u).ok());
    EXPECT_FALSE(u.improved);
    ASSERT_TRUE(store_->submit_score(id, "defaultLeaderboard", 130, kNow + 3 * kSecond, u).ok());
    EXPECT_TRUE(u.improved);
    Score s;
    ASSERT_TRUE(store_->find_score(id, "defaultLeaderboard", s).ok());
    EXPECT_EQ(s, (Score{id, 130, kNow + 3 * kSecond}));
    EXPECT_EQ(store_->find_score(id, "noWordList", s).code(), Status::Code::kNotFound);
    EXPECT_EQ(store_->submit_score(id + 1000, "noWordList", 1, kNow, u).code(),
              Status::Code::kNotFound);
}

// Sixteen threads submit 10, 20 and so on up to 160 in no fixed order. A score that arrives after
// a higher one still returns ok, and 160 has to stand whoever writes last.
TEST_P(StoreTest, ConcurrentSubmissionsLeaveTheHighest) {
    const PlayerId id = new_player(*store_, "busy");
    std::vector<std::thread> threads;
    for (int i = 1; i <= 16; ++i) {
        threads.emplace_back([&, i] {
            ScoreUpdate u;
            EXPECT_TRUE(store_->submit_score(id, "noWordList", i * 10, kNow + i, u).ok());
        });
    }
    for (auto& t : threads) t.join();
    Score s;
    ASSERT_TRUE(store_->find_score(id, "noWordList", s).ok());
    EXPECT_EQ(s.value, 160);
}

// p[3] leads because its 30 came at +2, before the two at +9. p[1] and p[2] tie on value and
// moment, so the lower id decides, and p[0] with 10 comes last. p[4] scored in another leaderboard
// and must not appear. Ranks count from 0.
TEST_P(StoreTest, TopScoresRankHigherFirstThenEarlierThenLowerId) {
    std::vector<PlayerId> p;
    for (int i = 0; i < 5; ++i) p.push_back(new_player(*store_, "r" + std::to_string(i)));
    ASSERT_TRUE(store_->set_display_name(p[3], "Third").ok());
    ScoreUpdate u;
    ASSERT_TRUE(store_->submit_score(p[0], "defaultLeaderboard", 10, kNow + 5, u).ok());
    ASSERT_TRUE(store_->submit_score(p[1], "defaultLeaderboard", 30, kNow + 9, u).ok());
    ASSERT_TRUE(store_->submit_score(p[2], "defaultLeaderboard", 30, kNow + 9, u).ok());
    ASSERT_TRUE(store_->submit_score(p[3], "defaultLeaderboard", 30, kNow + 2, u).ok());
    ASSERT_TRUE(store_->submit_score(p[4], "noWordList", 99, kNow, u).ok());
    std::vector<RankedScore> top;
    ASSERT_TRUE(store_->top_scores("defaultLeaderboard", 10, top).ok());
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0], (RankedScore{0, {p[3], 30, kNow + 2}, "Third"}));
    EXPECT_EQ(top[1].score.player, p[1]);
    EXPECT_EQ(top[2].score.player, p[2]);
    EXPECT_EQ(top[3], (RankedScore{3, {p[0], 10, kNow + 5}, ""}));
    ASSERT_TRUE(store_->top_scores("defaultLeaderboard", 2, top).ok());
    EXPECT_EQ(top.size(), 2u);
    // An unknown leaderboard gives an ok status and an empty list, which also means that the two
    // rows of the previous call are cleared.
    ASSERT_TRUE(store_->top_scores("unknown", 2, top).ok());
    EXPECT_TRUE(top.empty());
}

TEST_P(StoreTest, ChangesReportScoresAndNamesInCommitOrder) {
    ChangeBatch start;
    // A limit of 0 means no limit. The starting cursor is taken from the answer, so the test does
    // not depend on where a new database begins to count.
    ASSERT_TRUE(store_->changes_since(0, 0, start).ok());
    EXPECT_TRUE(start.scores.empty());
    EXPECT_TRUE(start.names.empty());
    const std::int64_t origin = start.last_change;

    const PlayerId a = new_player(*store_, "ca");
    const PlayerId b = new_player(*store_, "cb");
    ScoreUpdate u;
    ASSERT_TRUE(store_->submit_score(a, "defaultLeaderboard", 5, kNow, u).ok());
    ASSERT_TRUE(store_->set_display_name(b, "Bee").ok());
    ASSERT_TRUE(store_->submit_score(b, "defaultLeaderboard", 7, kNow + 1, u).ok());
    ASSERT_TRUE(store_->submit_score(a, "defaultLeaderboard", 3, kNow + 2, u).ok());  // no change

    ChangeBatch all;
    ASSERT_TRUE(store_->changes_since(origin, 0, all).ok());
    // Scores and names arrive in two lists, so only the change numbers tell their common order:
    // score 5, the name, score 7. Creating the accounts and submitting the lower 3 leave no entry.
    ASSERT_EQ(all.scores.size(), 2u);
    EXPECT_EQ(all.scores[0].score, (Score{a, 5, kNow}));
    EXPECT_EQ(all.scores[0].statistic, "defaultLeaderboard");
    EXPECT_EQ(all.scores[1].score, (Score{b, 7, kNow + 1}));
    ASSERT_EQ(all.names.size(), 1u);
    EXPECT_EQ(all.names[0].player, b);
    EXPECT_EQ(all.names[0].display_name, "Bee");
    EXPECT_LT(all.scores[0].change, all.names[0].change);
    EXPECT_LT(all.names[0].change, all.scores[1].change);
    EXPECT_EQ(all.last_change, all.scores[1].change);

    // Paging by a limit reaches the same changes, and a caught-up reader gets nothing new.
    std::vector<std::int64_t> seen;
    std::int64_t cursor = origin;
    // Three pages of one change and a fourth that leaves the cursor in place end the loop. The
    // bound of 10 stops a store whose cursor never settles.
    for (int guard = 0; guard < 10; ++guard) {
        ChangeBatch page;
        ASSERT_TRUE(store_->changes_since(cursor, 1, page).ok());
        EXPECT_LE(page.scores.size() + page.names.size(), 1u);
        if (page.last_change == cursor) break;
        for (const auto& c : page.scores) seen.push_back(c.change);
        for (const auto& c : page.names) seen.push_back(c.change);
        cursor = page.last_change;
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{all.scores[0].change, all.names[0].change,
                                               all.scores[1].change}));
    ChangeBatch none;
    ASSERT_TRUE(store_->changes_since(all.last_change, 0, none).ok());
    EXPECT_TRUE(none.scores.empty());
    // With nothing new the given cursor comes back, so a reader can keep last_change after every
    // call without losing its place.
    EXPECT_EQ(none.last_change, all.last_change);
}

TEST_P(StoreTest, SupportRequestsAreListedFromADate) {
    // The store assigns the id, so 0 is passed here and the returned id is filled in before whole
    // records are compared. One record has an empty optional and the other a filled one, a line
    // break and UTF-8 text.
    SupportRequest first{0,       "Anonymous customer", std::nullopt, "feedback: none_lumenta",
                         "Hello", "127.0.0.1",          kNow};
    SupportRequest second{0,
                          "me@example.org",
                          "me@example.org",
                          "feedback: 1A_lumenta",
                          "Line 1\nline 2 \xC3\xB1",
                          "::1",
                          kNow + 60 * kSecond};
    std::int64_t id1 = 0, id2 = 0;
    ASSERT_TRUE(store_->add_support_request(first, id1).ok());
    ASSERT_TRUE(store_->add_support_request(second, id2).ok());
    EXPECT_GT(id1, 0);
    EXPECT_NE(id1, id2);
    std::vector<SupportRequest> listed;
    ASSERT_TRUE(store_->list_support_requests(0, listed).ok());
    ASSERT_EQ(listed.size(), 2u);
    first.id = id1;
    second.id = id2;
    EXPECT_EQ(listed[0], first);
    EXPECT_EQ(listed[1], second);
    ASSERT_TRUE(store_->list_support_requests(kNow + 1, listed).ok());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], second);
}

TEST_P(StoreTest, CrashReportsKeepTheirBreadcrumbsInOrderAndAreListedFromADate) {
    const PlayerId player = new_player(*store_, "crashing");
    CrashReport first{0,
                      player,
                      "",
                      "24.1",
                      "other",
                      "signal SIGSEGV",
                      {},
                      "lumenta(main+0x1)\n",
                      kNow - kSecond,
                      kNow};
    // The breadcrumbs are deliberately not in alphabetical order, so a store that sorts them by
    // text fails the comparison. The first report covers the empty list.
    CrashReport second{0,
                       player,
                       "00000000000000AB",
                       "24.2",
                       "simulator",
                       "uncaught exception: \xC3\xB1 bad",
                       {"initGlobal", "sceneMenuIn", "sceneGameIn_es"},
                       "a\n\tb\n",
                       kNow,
                       kNow + 60 * kSecond};
    std::int64_t id1 = 0, id2 = 0;
    ASSERT_TRUE(store_->add_crash_report(first, id1).ok());
    ASSERT_TRUE(store_->add_crash_report(second, id2).ok());
    EXPECT_GT(id1, 0);
    EXPECT_NE(id1, id2);
    first.id = id1;
    second.id = id2;
    std::vector<CrashReport> listed;
    ASSERT_TRUE(store_->list_crash_reports(0, listed).ok());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first);
    EXPECT_EQ(listed[1], second);
    // The second report carries kNow and kNow + 60 seconds and is still listed from kNow + 1, so
    // the filter goes by its last field, not by the earlier time.
    ASSERT_TRUE(store_->list_crash_reports(kNow + 1, listed).ok());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], second);
}

}  // namespace

// Runs each TEST_P above once per factory, so a new kind of store is covered as soon as
// all_store_factories() returns it. gtest needs the names from factory_name to be unique.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(all_store_factories()),
                         factory_name);

}  // namespace lumenta::server::testing
