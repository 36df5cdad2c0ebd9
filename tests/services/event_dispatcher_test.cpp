/*
 * Exercises publish and subscribe within one process: a handler is registered under an event name,
 * and dispatch calls the handlers of that name in the order they subscribed. The returned
 * EventSubscription owns the registration, so resetting or destroying it ends the delivery. The
 * tests record calls in a vector to check order, changes made from inside a running handler, and a
 * subscription that outlives its dispatcher. The last test covers the JSON form of the events.
 */
#include "services/event_dispatcher.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumenta {
namespace {

TEST(EventDispatcherTest, DeliversByNameInSubscriptionOrderUntilUnsubscribed) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    auto first = dispatcher.subscribe(AppEventName::kUtil,
                                      [&](const AppEvent&) { calls.push_back("first"); });
    auto words = dispatcher.subscribe(AppEventName::kDictionary,
                                      [&](const AppEvent&) { calls.push_back("dictionary"); });
    auto second = dispatcher.subscribe(AppEventName::kUtil, [&](const AppEvent& e) {
        const auto* init = std::get_if<InitReadyEvent>(&e);
        calls.push_back(init && init->error ? "second:error" : "second");
    });

    dispatcher.dispatch(InitReadyEvent{true});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second:error"}));

    calls.clear();
    first.reset();
    // Several event types share the name kUtil, so "second" hears this one. The leaderboard event
    // below has a name nobody subscribed to and adds no call.
    dispatcher.dispatch(CurrencyEvent{});
    dispatcher.dispatch(LeaderboardReadyEvent{"weekly"});
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    {
        // Moving hands the registration over and leaves the source inactive. The new owner ends
        // with this block, so the next dispatch reaches nobody.
        const EventSubscription moved = std::move(second);
        EXPECT_FALSE(second.active());
    }
    calls.clear();
    dispatcher.dispatch(CurrencyEvent{});
    EXPECT_TRUE(calls.empty());
}

TEST(EventDispatcherTest, HandlersMayChangeSubscriptionsAndDispatchWhileRunning) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    std::optional<EventSubscription> self;
    std::optional<EventSubscription> later;
    std::optional<EventSubscription> added;

    auto nesting = dispatcher.subscribe(AppEventName::kUtil, [&](const AppEvent& e) {
        calls.push_back("nesting");
        // Only the init event dispatches again; the nested event is of another type, which keeps
        // the recursion to one level.
        if (std::holds_alternative<InitReadyEvent>(e)) dispatcher.dispatch(ConsumableSinkEvent{});
    });
    self = dispatcher.subscribe(AppEventName::kUtil, [&](const AppEvent&) {
        calls.push_back("self");
        // The handler goes on using its captures after this line, so the dispatcher has to keep a
        // running handler alive even when its subscription ends.
        self.reset();  // ends the subscription whose handler is running
        later.reset();
        added = dispatcher.subscribe(AppEventName::kUtil,
                                     [&](const AppEvent&) { calls.push_back("added"); });
    });
    later = dispatcher.subscribe(AppEventName::kUtil,
                                 [&](const AppEvent&) { calls.push_back("later"); });

    // The nested dispatch runs first, inside "nesting"; there "self" removes "later" and adds
    // "added", which hears neither event of this round.
    dispatcher.dispatch(InitReadyEvent{});
    // The second "nesting" is the nested round. When the outer round resumes, "self" and "later"
    // have ended and are skipped.
    EXPECT_EQ(calls, (std::vector<std::string>{"nesting", "nesting", "self"}));

    calls.clear();
    dispatcher.dispatch(CurrencyEvent{});
    EXPECT_EQ(calls, (std::vector<std::string>{"nesting", "added"}));
}

TEST(EventDispatcherTest, ASubscriptionMayOutliveItsDispatcher) {
    EventSubscription survivor;
    {
        EventDispatcher dispatcher;
        survivor = dispatcher.subscribe(AppEventName::kUtil, [](const AppEvent&) {});
    }
    // The dispatcher is already destroyed, so the reset must not reach into it.
    survivor.reset();
    EXPECT_FALSE(survivor.active());
}

TEST(AppEventsTest, RecordsCarryTheirNameAndFieldTexts) {
    struct Case {
        AppEvent event;
        const char* record;
    };
    const Case cases[] = {
        {InitReadyEvent{false},
         R"({"name":"util","type":"init","status":"ready","error":"false"})"},
        {InitReadyEvent{true}, R"({"name":"util","type":"init","status":"ready","error":"true"})"},
        {RewardEarnedEvent{"showRewarded_reveal"},
         R"({"name":"util","type":"ads","subtype":"rewardedVideo","phase":"reward","status":true,"rewardType":"showRewarded_reveal"})"},
        {AccountDetailEvent{},
         R"({"name":"util","type":"accountDetail","status":"retrieved","error":"false"})"},
        {CurrencyEvent{}, R"({"name":"util","type":"currency","status":"update","error":"false"})"},
        {ConsumableSinkEvent{}, R"({"name":"util","type":"consumableSink","error":"false"})"},
        {LeaderboardReadyEvent{"defaultLeaderboard"},
         R"({"name":"leaderboard","leaderboardName":"defaultLeaderboard","type":"init","status":"ready","isError":"false"})"},
        {DictionaryEvent{DictionaryEvent::Status::kFound, "a cat", "cat"},
         R"({"name":"dictionary","status":"found","isError":false,"definition":"a cat"})"},
        {DictionaryEvent{DictionaryEvent::Status::kNotFound, "", "cat"},
         R"({"name":"dictionary","status":"notFound","isError":true,"definition":""})"},
        {DictionaryEvent{DictionaryEvent::Status::kNotSupported, "", "gat"},
         R"({"name":"dictionary","status":"notSupported","definition":""})"},
    };
    for (const Case& c : cases) {
        const nlohmann::json record = c.event;
        // Comparing parsed JSON ignores key order and spacing but not types: the text "false" and
        // the boolean false differ, and both occur in the records.
        EXPECT_EQ(record, nlohmann::json::parse(c.record)) << c.record;
        // The name in the record has to match the one dispatch goes by.
        EXPECT_EQ(record["name"], event_name_text(event_name(c.event))) << c.record;
    }
}

}  // namespace
}  // namespace lumenta
