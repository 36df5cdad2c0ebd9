// The contact form through the whole app: its fields and their initial texts, editing with the
// keyboard button, and what send and cancel do, against a support desk on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "net/loopback_http_server.h"
#include "overlay_test_parent.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

using namespace std::chrono_literals;
using testing::AppHarness;
using testing::AppSetup;
using testing::LoopbackHttpServer;
using testing::objects_with_id;
using testing::open_test_parent;
using testing::overlay_state;
using testing::OverlayTestParent;
using testing::TempDir;

// The app headless with the support desk set to a loopback server, as
// `--set supportDeskHost=http://127.0.0.1:PORT` does, and optionally a saved backend id.
class DeskApp final {
  public:
    DeskApp(const std::string& host, const std::optional<std::string>& backend_id)
        : h_(setup(host, backend_id)) {}
    // These forward under the harness's own names, so tests drive a DeskApp with the same calls as
    // an AppHarness.
    Engine& engine() { return h_.engine(); }
    Globals& utils() { return h_.utils(); }
    void start() { h_.start(); }
    void run(const std::string& line) { h_.run(line); }
    // Lets game time pass until the server has `count` requests or a few seconds went by.
    bool await_requests(const LoopbackHttpServer& server, std::size_t count) {
        // Two clocks have to move: the server receives in real time, while the app advances only
        // through run(). Each round waits up to 20 ms for the server and then gives the app its
        // turn, so 100 rounds wait about 2 s at most, plus the time the app itself takes.
        for (int i = 0; i < 100 && server.requests().size() < count; ++i) {
            server.wait_for_requests(count, 20ms);
            run("wait 20");
        }
        return server.requests().size() >= count;
    }

  private:
    // Static because it runs in the initializer of h_, before the object is complete.
    static AppSetup setup(const std::string& host, const std::optional<std::string>& backend_id) {
        AppSetup s;
        s.settings = {"supportDeskHost=" + host};
        // Without an id nothing is saved, and the subject of a request then says "none".
        if (backend_id) s.saved = nlohmann::json{{"olvarUserId", *backend_id}};
        return s;
    }
    AppHarness h_;
};

// Answers each request with status 201 and an empty JSON object.
LoopbackHttpServer::Handler created() {
    return [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{201, "{}"}; };
}

bool visible(AppHarness& h, const char* id) {
    return !objects_with_id(h, id).empty();
}

TEST(ContactForm, FieldsStartWithTheirTextsAndTypingReplacesThem) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kContactUs);
    h.run("wait 400");
    const std::string email = h.utils().returnLocalString("email");
    const std::string typehere = h.utils().returnLocalString("typehere");
    // If a text were missing, an empty field would match it below and the comparison would prove
    // nothing.
    ASSERT_FALSE(email.empty());
    ASSERT_FALSE(typehere.empty());
    nlohmann::json s = overlay_state(h);
    EXPECT_EQ(s["emailField"], email);
    EXPECT_EQ(s["messageField"], typehere);
    EXPECT_TRUE(testing::near_rect(s["box"], 32, 84.5F, 256, 400));
    EXPECT_FALSE(visible(h, "hideKeyboard"));
    EXPECT_NE(h.engine().find_by_text(h.utils().returnLocalString("contactUs")), nullptr);
    EXPECT_NE(h.engine().find_by_id("lifebuoy"), nullptr);

    h.run("tap-id emailField");
    EXPECT_TRUE(visible(h, "hideKeyboard")) << "shown as soon as editing starts";
    // The field must end up as just the typed address, so the initial text has to go rather than
    // be added to.
    h.run("type ana@mail.com");
    h.run("tap-id messageField");
    EXPECT_TRUE(visible(h, "hideKeyboard"));
    h.run("type Hello");
    // Takes the last letter off "Hello", which shows that editing keys reach the field tapped
    // last.
    h.engine().edit_key(EditKey::kBackspace, false);
    // The state is a snapshot, so it has to be fetched again after the input.
    s = overlay_state(h);
    EXPECT_EQ(s["emailField"], "ana@mail.com");
    EXPECT_EQ(s["messageField"], "Hell");

    // The keyboard button takes the keyboard away; so does a touch beside the fields.
    h.run("tap-id hideKeyboard");
    EXPECT_FALSE(h.engine().text_focus().active());
    EXPECT_FALSE(visible(h, "hideKeyboard"));
    // With no field in focus the typed text must go nowhere; the message stays "Hell".
    h.run("type lost");
    EXPECT_EQ(overlay_state(h)["messageField"], "Hell");
    h.run("tap-id emailField");
    EXPECT_TRUE(h.engine().text_focus().active());
    // The box starts at x 32 and y 84.5, so this point lies outside it. The touch ends the editing
    // but must leave the overlay open.
    h.run("tap 10 10");
    EXPECT_FALSE(h.engine().text_focus().active());
    EXPECT_EQ(h.dump()["overlay"], "contactUs");
    // Editing alone tells the parent nothing; its first call comes when hiding starts.
    EXPECT_TRUE(parent.calls.empty());
}

TEST(ContactForm, SendPostsTheRequestAndRemovesTheFieldsBeforeTheFade) {
    struct Case {
        const char* name;
        std::optional<std::string> backend_id;
        const char* email;
        nlohmann::json requester;
        const char* subject;
    };
    // With the saved id A1B2C3 the subject carries that id and the address serves as both name and
    // email. The second row has no saved id and an underscore in the address; it expects "none" in
    // the subject and a requester without an email.
    const Case cases[] = {
        {"named",
         "A1B2C3",
         "ana.maria@mail.com",
         {{"name", "ana.maria@mail.com"}, {"email", "ana.maria@mail.com"}},
         "feedback: A1B2C3_lumenta"},
        {"anonymous",
         std::nullopt,
         "ana_maria@mail.com",
         {{"name", "Anonymous customer"}},
         "feedback: none_lumenta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case makes requests().front() that case's own request. It is
        // declared before the app and so outlives it.
        LoopbackHttpServer server(created());
        DeskApp app(server.url(""), c.backend_id);
        OverlayTestParent& parent = open_test_parent(app);
        parent.open(overlay_names::kContactUs);
        app.run("wait 400");
        app.run("tap-id emailField");
        app.run("type " + std::string(c.email));
        app.run("tap-id messageField");
        // The bytes C3 B1 are one UTF-8 letter, which must reach the desk unchanged.
        app.run("type Me encanta \xC3\xB1");
        app.run("tap-id sendMessage");
        // No game time passes between the tap and these checks, so the fields must go during the
        // tap itself and not when the fade ends.
        EXPECT_TRUE(objects_with_id(app, "emailField").empty()) << "removed before the fade";
        EXPECT_TRUE(objects_with_id(app, "messageField").empty());
        EXPECT_EQ(parent.calls, (std::vector<std::string>{"removeOverlayBackground"}))
            << "as hiding starts";
        EXPECT_EQ(overlay_state(app)["sent"], true);
        // Stops the test on a time-out, since front() must not be called on an empty list.
        ASSERT_TRUE(app.await_requests(server, 1));
        const auto got = server.requests().front();
        EXPECT_EQ(got.target, "/api/v2/requests.json");
        const auto body = nlohmann::json::parse(got.body, nullptr, false);
        EXPECT_EQ(body["request"]["requester"], c.requester);
        EXPECT_EQ(body["request"]["subject"], c.subject);
        EXPECT_EQ(body["request"]["comment"]["body"], "Me encanta \xC3\xB1");
        // Gives the fade time to finish; only then is the overlay gone from the dump.
        app.run("wait 400");
        EXPECT_TRUE(app.engine().dump()["overlay"].is_null());
        EXPECT_EQ(parent.calls.size(), 1U) << "nothing but the background";
    }
}

// Sets an untouched message apart from an emptied one. Both show no text of the user's, but once
// something was typed and deleted the request goes out with an empty body, while the initial text
// is never sent.
TEST(ContactForm, SendsNothingForAnUntouchedMessageOrOnCancelButAnEmptiedOne) {
    enum class Do { kSendUntouched, kCancel, kSendEmptied };
    for (const Do what : {Do::kSendUntouched, Do::kCancel, Do::kSendEmptied}) {
        SCOPED_TRACE(static_cast<int>(what));
        LoopbackHttpServer server(created());
        DeskApp app(server.url(""), std::nullopt);
        OverlayTestParent& parent = open_test_parent(app);
        parent.open(overlay_names::kContactUs);
        app.run("wait 400");
        app.run("tap-id messageField");
        // Focusing the field without typing still counts as untouched. Cancel gets a typed
        // message, so there is something that it must hold back.
        if (what != Do::kSendUntouched) app.run("type Hi");
        if (what == Do::kSendEmptied) {
            // Selecting the whole text first lets a single backspace empty the field.
            app.engine().edit_key(EditKey::kSelectAll, false);
            app.engine().edit_key(EditKey::kBackspace, false);
        }
        app.run(what == Do::kCancel ? "tap-id cancelMessage" : "tap-id sendMessage");
        EXPECT_TRUE(objects_with_id(app, "messageField").empty());
        EXPECT_FALSE(app.engine().text_focus().active());
        if (what == Do::kSendEmptied) {
            ASSERT_TRUE(app.await_requests(server, 1));
            const auto body = nlohmann::json::parse(server.requests().front().body, nullptr, false);
            EXPECT_EQ(body["request"]["comment"]["body"], "");
        } else {
            // That nothing was sent can only be shown by waiting: game time lets the app act, the
            // real 100 ms let a request reach the server's thread, and a little more game time
            // follows before the check.
            app.run("wait 400");
            std::this_thread::sleep_for(100ms);
            app.run("wait 100");
            EXPECT_TRUE(server.requests().empty());
        }
        app.run("wait 400");
        EXPECT_TRUE(app.engine().dump()["overlay"].is_null());
        // Sending and cancelling close the form alike, with this one call to the parent.
        EXPECT_EQ(parent.calls, (std::vector<std::string>{"removeOverlayBackground"}));
    }
}

TEST(ContactForm, PastedNonsenseIsCleanedAndSendsNothingWithoutADesk) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kContactUs);
    h.run("wait 400");
    h.run("tap-id emailField");
    // The length 8 keeps the NUL and what follows it: a, FF, C3, 00, b, CR, LF, c. The literal is
    // split because "\x00b" would be read as one hex escape. FF and C3 each become U+FFFD, the NUL
    // disappears and the CR LF pair turns into one space.
    h.engine().text_input(
        std::string("a\xFF\xC3\x00"
                    "b\r\nc",
                    8));
    EXPECT_EQ(overlay_state(h)["emailField"],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b c");
    h.run("tap-id messageField");
    h.engine().text_input(std::string(20000, 'x'));
    // 20000 characters are cut to 5000. An 'x' is one byte in UTF-8, so bytes and characters give
    // the same count here.
    EXPECT_EQ(overlay_state(h)["messageField"].get<std::string>().size(), 5000U);
    h.run("tap-id sendMessage");
    // The tap on the button is not enough to set "sent"; without a desk host it stays false.
    EXPECT_EQ(overlay_state(h)["sent"], false) << "no support desk is configured";
}

}  // namespace
}  // namespace lumenta
