/*
 * Feeds SavingWatch with notices of the kind SavedData sends and checks what take hands out to be
 * told. Each row is a short script, replayed character by character on a fresh watch, and the
 * results of its takes are compared as a list. What cancels out between two takes is not told.
 */
#include "services/saving_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenta {
namespace {

using Kind = SavedData::Notice::Kind;
using Tell = SavingWatch::Tell;

TEST(SavingWatch, TellsOnceThatSavesFailAndOnceThatTheyWorkAgain) {
    // Each step is a notice ('f' failed write, 'k' failed keep-aside, 'a' saved again, 'u'
    // unreadable file) or a take ('.'); the takes give the told list.
    struct Case {
        const char* steps;
        std::vector<std::optional<Tell>> told;
    };
    // In "fa.f." the first fault is over before the take, so nothing is told and the later failure
    // still gets its message. In "f.a.f.a." both messages are used up by the first round, so the
    // second stays silent.
    const Case cases[] = {
        {"f.", {Tell::kSavingFails}},
        {"fff.f.", {Tell::kSavingFails, std::nullopt}},
        {"k.", {Tell::kSavingFails}},
        {"f.a.", {Tell::kSavingFails, Tell::kSavingWorksAgain}},
        {"f.a.f.a.", {Tell::kSavingFails, Tell::kSavingWorksAgain, std::nullopt, std::nullopt}},
        {"fa.", {std::nullopt}},
        {"fa.f.", {std::nullopt, Tell::kSavingFails}},
        {"f.af.", {Tell::kSavingFails, std::nullopt}},
        {"a.u.", {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        SavingWatch watch;
        std::vector<std::optional<Tell>> told;
        for (const char* s = c.steps; *s != '\0'; ++s) {
            switch (*s) {
                case 'f':
                    watch.on_notice({Kind::kWriteFailed, "", {}});
                    break;
                case 'k':
                    watch.on_notice({Kind::kKeepAsideFailed, "", {}});
                    break;
                case 'a':
                    watch.on_notice({Kind::kSavedAgain, "", {}});
                    break;
                case 'u':
                    watch.on_notice({Kind::kUnreadable, "", {}});
                    break;
                default:
                    // A take that has nothing to tell adds none, so the list has one entry per
                    // dot.
                    told.push_back(watch.take());
            }
        }
        EXPECT_EQ(told, c.told);
    }
}

}  // namespace
}  // namespace lumenta
