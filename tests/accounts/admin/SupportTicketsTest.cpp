// Support tickets: the player's window (text checks, the slide, the check reply) and the staff's
// list (parsing, reloading), then two game clients on the stand-in over loopback HTTP: a player
// writes a ticket, a moderator answers it, the player reads the answer and closes the ticket;
// another player sees none and may not read the list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AdminSceneSupport.h"
#include "accounts/admin/kx_SupportTicketManager.h"
#include "accounts/auth/kx_UserSupport.h"
#include "platform/core/Templates.h"
#include "platform/crypto/Hash.h"
#include "platform/testing/ClientHarness.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "server/accounts/AccountServer.h"
#include "server/accounts/PasswordHash.h"

using namespace vantor_test;
using Vantor::Signwell::kx_UserSupport;

namespace {

constexpr const char* kRow = "Test Ticket Row";

// Every ticket manager made here asks for the row, so a template that is already registered is
// left alone.
void RegisterRow() {
    if (engine::Templates::Has(kRow)) return;
    // The row and its title text sit on the same object, which is enough for the list to fill and
    // select it.
    engine::Templates::Register(kRow, [](engine::GameObject& root) {
        auto* row = root.AddComponent<Vantor::kx_SupportTicket>();
        row->TitleText = root.AddComponent<engine::ui::Text>();
    });
}

// The field gets a text child of its own, because an InputField shows its content through a
// separate Text component.
engine::ui::InputField* Input(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* field = engine::ui::CreateUIObject(name, parent);
    auto* input = field->AddComponent<engine::ui::InputField>();
    input->SetTextComponent(engine::ui::CreateUIObject("Text", field)->AddComponent<engine::ui::Text>());
    return input;
}
engine::ui::Text* Text(engine::GameObject* parent, const std::string& name) {
    return engine::ui::CreateUIObject(name, parent)->AddComponent<engine::ui::Text>();
}

// The player's window, made of plain controls.
kx_UserSupport* MakeUserSupport() {
    engine::GameObject* window = engine::ui::CreateUIObject("Support Window", nullptr);
    auto* support = window->AddComponent<kx_UserSupport>();
    support->WindowTransform = engine::ui::RectTransform::Of(window);
    support->TitleInput = Input(window, "Title");
    support->ContentInput = Input(window, "Content");
    support->SummitButton = engine::ui::CreateUIObject("Send", window)->AddComponent<engine::ui::Button>();
    support->CloseButton = engine::ui::CreateUIObject("Close", window)->AddComponent<engine::ui::Button>();
    support->ReplyWindow = engine::ui::CreateUIObject("Reply", window);
    // Both texts are children of the reply window, so they appear and vanish with it.
    support->MessageText = Text(support->ReplyWindow.get(), "Message");
    support->ReplyText = Text(support->ReplyWindow.get(), "Reply Text");
    support->Loading = engine::ui::CreateUIObject("Loading", window);
    support->LoginBlock = engine::ui::CreateUIObject("Block", window);
    return support;
}

// The staff's review window, made of plain controls.
Vantor::kx_SupportTicketManager* MakeTicketManager() {
    RegisterRow();
    engine::GameObject* window = engine::ui::CreateUIObject("Tickets Window", nullptr);
    // The window stays inactive while its fields are filled, so the manager does not go live half
    // wired. A test that wants it to load tickets activates it afterwards.
    window->SetActive(false);
    auto* manager = window->AddComponent<Vantor::kx_SupportTicketManager>();
    engine::GameObject* list = engine::ui::CreateUIObject("List", window);
    manager->TicketsPanel = list->transform();
    manager->ticketTemplateName = kRow;
    // The template row sits in the same panel as the real rows, so the manager has to hide it and
    // spare it when it reloads.
    manager->TicketTemplate = engine::Templates::Instantiate(kRow, list->transform());
    manager->TicketViewUI = engine::ui::CreateUIObject("View", window);
    manager->MessageText = Text(window, "Message");
    manager->TitleText = Text(window, "Title");
    manager->NameText = Text(window, "Name");
    manager->ReplyInput = Input(window, "Reply");
    return manager;
}

// An entry in rows can outlive its object and then tests as false, so the size of rows alone would
// count removed tickets too.
int LiveRows(const Vantor::kx_SupportTicketManager& manager) {
    int n = 0;
    for (const auto& row : manager.rows)
        if (row) ++n;
    return n;
}

TEST_F(AdminScene, ThePlayerWindowChecksTextsSlidesAndReadsItsTicket) {
    kx_UserSupport* support = MakeUserSupport();
    // One frame lets the window start before its handlers are called by hand.
    client.Tick(1.0f / 60.0f);
    struct Texts {
        const char* title;
        const char* content;
        bool pressable;
    };
    // A title needs 3 characters and a content 8. The second and third cases are each one short in
    // one field, which is enough to block the button; accented letters are accepted.
    for (const Texts& t : {Texts{"abc", "12345678", true}, Texts{"ab", "12345678", false}, Texts{"abc", "1234567", false},
                           Texts{"äöü", "éééééééé", true}}) {
        support->TitleInput->SetText(t.title);
        support->ContentInput->SetText(t.content);
        support->CheckTexts();
        EXPECT_EQ(support->SummitButton->interactable(), t.pressable) << t.title << " / " << t.content;
    }
    // Both characters separate parts of a ticket list, so one left in a player's text would split
    // the ticket in the wrong place.
    EXPECT_EQ(Vantor::kx_SupportTicketManager::CleanTicketText("a|b&&c&d"), "abcd");

    // The fields after "reply" are the message, the staff's answer and the ticket ID. An empty
    // answer means the ticket is still waiting, so it cannot be closed yet, but its ID 17 is
    // already kept.
    support->OnCheckReply(Result("reply|My text||17"));
    EXPECT_EQ(support->ReplyText->text(), kx_UserSupport::kAwaiting);
    EXPECT_FALSE(support->CloseButton->interactable());
    EXPECT_EQ(support->PendingReplyID, 17);
    EXPECT_TRUE(support->ReplyWindow->activeSelf());
    support->OnCheckReply(Result("reply|t|Fixed|17"));
    EXPECT_EQ(support->ReplyText->text(), "Fixed");
    EXPECT_TRUE(support->CloseButton->interactable());
    engine::LogCapture log;
    // An ID that is no number and a reply with too few fields each give one warning and leave the
    // pending ID at 17.
    support->OnCheckReply(Result("reply|t|Fixed|x17"));
    support->OnCheckReply(Result("reply|t"));
    EXPECT_EQ(log.Count("not readable", static_cast<int>(engine::LogType::Warning)), 2);
    EXPECT_EQ(support->PendingReplyID, 17);

    // The slide: frame time x ShowSpeed x 10 a frame, ending exactly on the end value.
    engine::ui::RectTransform* rect = support->WindowTransform.get();
    // The window starts at its hidden position, WindowSize, which the expected values put at 141.
    rect->SetAnchoredPosition(engine::Vector2(support->WindowSize, 0));
    support->Show();
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        // A frame of 0.05 seconds moves the window by 50: 141, 91, 41, and then 0 instead of -9,
        // because the step is cut at the end value.
        client.Tick(0.05f);
        xs.push_back(rect->anchoredPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{91, 41, 0, 0}));
    // The same call slides it back, as Show switches direction each time: 50, 100, then 141
    // instead of 150.
    support->Show();
    xs.clear();
    for (int i = 0; i < 4; ++i) {
        client.Tick(0.05f);
        xs.push_back(rect->anchoredPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{50, 100, 141, 141}));
}

TEST_F(AdminScene, TheStaffListSkipsEmptyEntriesAndReloadsInPlace) {
    Vantor::kx_SupportTicketManager* manager = MakeTicketManager();
    // The empty entries before the ticket are dropped. A ticket has five fields, with the ID
    // fourth and the user fifth; the empty third one is an answer not yet given.
    const auto tickets = Vantor::kx_SupportTicketManager::ParseTickets("&&T|M||5|bob");
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].ID, 5);
    EXPECT_EQ(tickets[0].User, "bob");
    // "a|b|c" has three fields and "x" one, so bob's ticket between them is the only one left.
    EXPECT_EQ(Vantor::kx_SupportTicketManager::ParseTickets("a|b|c&T|M||5|bob&&x").size(), 1u) << "short entries skipped";
    // The same reply is loaded twice: the second load has to replace the first row, not add
    // another.
    for (int load = 0; load < 2; ++load) {
        manager->OnTicketsReply(Result("&&T|M||5|bob"));
        client.Tick(1.0f / 60.0f);
        EXPECT_EQ(LiveRows(*manager), 1) << "load " << load;
    }
    EXPECT_TRUE(manager->TicketTemplate) << "the template is kept";
    EXPECT_FALSE(manager->TicketTemplate->activeSelf());
    // Selecting a row fills the view from that row's ticket and puts the prompt text into the
    // reply field.
    manager->SelectTicket(manager->rows[0].get());
    EXPECT_EQ(manager->ReplyInput->text(), "Reply...");
    EXPECT_EQ(manager->NameText->text(), "bob");
}

// Two game clients on the stand-in: client 0 is the player, client 1 the moderator.
TEST(SupportTicketsOnTheStandIn, APlayerAndAModeratorTalkThroughOneTicket) {
    // The process ID keeps runs at the same time apart, and a directory left under the same name
    // is emptied first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantor-tickets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");

    std::string error;
    auto store = vantor::accounts::AccountStore::Open(vantor::accounts::OpenSqlite("", &error), &error);
    ASSERT_TRUE(store) << error;
    vantor::accounts::AccountServerSettings serverSettings;
    // The same count is used for the password hashes below. The clients themselves sign in by
    // session token, so no password is checked in this test.
    serverSettings.passwordIterations = 1000;
    vantor::accounts::AccountServer server(*store, serverSettings);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    struct Person {
        const char* name;
        const char* nick;
        int role;
        std::int64_t id = 0;
    };
    // Role 1 is the moderator, role 3 an ordinary player. Login names and nicks differ in case, so
    // a check can tell which of the two was used.
    Person people[] = {{"alice", "Alice", 3}, {"mod", "Mod", 1}, {"bob", "Bob", 3}};
    for (Person& p : people) {
        vantor::accounts::AccountRow row;
        row.name = p.name;
        row.nick = p.nick;
        row.verify = "done";
        row.status = p.role;
        row.passwordHash = vantor::accounts::HashPassword("pw", 1000);
        p.id = *store->Insert(row);
        // The store gets the hash of the token; signIn later gives the client the matching plain
        // text, such as "alice-token".
        store->AddSession(engine::Sha256Hex(std::string(p.name) + "-token"), p.id, 4102444800);
    }
    {
        std::ifstream shipped(std::string(VANTOR_SOURCE_DIR) + "/data/SignwellDataBase.json");
        engine::Json settings = engine::Json::parse(shipped);
        // The shipped settings are kept except for the address, which is known only now that the
        // server has started on a free port.
        settings["PhpHostPath"] = server.baseUrl();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before any client reads it.
        std::ofstream(dir / "data" / "SignwellDataBase.json") << settings.dump();
    }

    engine::HarnessOptions options;
    // Runs for each client, so both read the same settings. The directory is captured by reference
    // and has to outlive the harness.
    options.setup = [&dir](int, engine::Engine&) { engine::Assets::SetDataDirectory((dir / "data").string()); };
    engine::ClientHarness harness(2, options);
    auto signIn = [&harness](int client, const Person& p) {
        harness.Run(client, [&p](engine::Engine&) {
            // The lookup happens inside Run, so it finds the database of the chosen client. A
            // client that already has one keeps it, which lets Bob take Alice's place later.
            Vantor::kx_DataBase* db = Vantor::kx_DataBase::Instance();
            if (!db) db = engine::GameObject::Create("Database")->AddComponent<Vantor::kx_DataBase>();
            auto me = std::make_shared<Vantor::LoginUserInfo>();
            me->ID = static_cast<int>(p.id);
            me->LoginName = p.name;
            me->NickName = p.nick;
            me->Role = Vantor::SignwellAccountRoleRef(p.role);
            db->SetLocalUser(me);
            db->SessionToken = std::string(p.name) + "-token";
        });
    };
    // The server answers in real time while frames can pass almost instantly, so each step sleeps
    // a millisecond; without it the steps could run out before a reply arrives.
    auto until = [&harness](const std::function<bool()>& done) {
        return harness.StepUntil([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        });
    };
    signIn(0, people[0]);
    signIn(1, people[1]);
    kx_UserSupport* alice = harness.Get<kx_UserSupport*>(0, [](engine::Engine&) { return MakeUserSupport(); });
    // One step lets the window start and send its check. Without it, sending could still be false
    // and the wait below would end at once.
    harness.Step();
    // Signed in, the window checks for the player's ticket first.
    ASSERT_TRUE(until([alice] { return !alice->sending; }));
    EXPECT_FALSE(alice->ReplyWindow->activeSelf());
    EXPECT_FALSE(alice->LoginBlock->activeSelf());
    harness.Run(0, [alice](engine::Engine&) {
        alice->TitleInput->SetText("Lost coins");
        // The text holds both separators on purpose, to follow their removal all the way to the
        // staff's list.
        alice->ContentInput->SetText("My coins | are && gone");
        alice->Send();
    });
    // Waits for the reply window too, since the end of sending alone would not show that the
    // ticket was accepted.
    ASSERT_TRUE(until([alice] { return !alice->sending && alice->ReplyWindow->activeSelf(); }));
    EXPECT_EQ(alice->ReplyText->text(), kx_UserSupport::kAwaiting);

    Vantor::kx_SupportTicketManager* staff =
        harness.Get<Vantor::kx_SupportTicketManager*>(1, [](engine::Engine&) {
            Vantor::kx_SupportTicketManager* m = MakeTicketManager();
            // Activated only once it is fully built; the ticket list then loads without a further
            // call.
            m->gameObject()->SetActive(true);
            return m;
        });
    ASSERT_TRUE(until([staff] { return !staff->rows.empty(); }));
    harness.Run(1, [staff](engine::Engine&) {
        ASSERT_EQ(staff->rows.size(), 1u);
        // Removing "|" and "&&" leaves the spaces on either side, hence the double spaces.
        EXPECT_EQ(staff->rows[0]->cacheInfo.Message, "My coins  are  gone");
        // The list names the player by nick, "Alice", not by the login name "alice".
        EXPECT_EQ(staff->rows[0]->cacheInfo.User, "Alice");
        staff->SelectTicket(staff->rows[0].get());
        staff->ReplyInput->SetText("Fixed");
        staff->Reply();
    });
    // After the reply the manager drops its selection and destroys the row's object. The entry
    // stays in rows as an empty reference, so index 0 can still be read.
    ASSERT_TRUE(until([staff] { return !staff->CurrentTicket && staff->rows[0].get() == nullptr; }));

    // The player's window is told to ask again, and this check brings the moderator's answer.
    harness.Run(0, [alice](engine::Engine&) { alice->CheckTickets(); });
    ASSERT_TRUE(until([alice] { return !alice->sending; }));
    EXPECT_EQ(alice->ReplyText->text(), "Fixed");
    EXPECT_TRUE(alice->CloseButton->interactable());
    harness.Run(0, [alice](engine::Engine&) { alice->CloseTicket(); });
    ASSERT_TRUE(until([alice] { return !alice->sending; }));
    EXPECT_FALSE(alice->ReplyWindow->activeSelf());
    // Asks the store as well, because a hidden window alone would not prove that the ticket was
    // closed on the server.
    EXPECT_FALSE(store->OpenTicketOf(people[0].id));

    // Bob on the first client: no ticket of his, and the list is staff only.
    signIn(0, people[2]);
    // Bob gets a window of his own, so nothing left over from Alice's ticket can affect the
    // checks.
    kx_UserSupport* bob = harness.Get<kx_UserSupport*>(0, [](engine::Engine&) { return MakeUserSupport(); });
    harness.Step();
    harness.Run(0, [bob](engine::Engine&) { bob->CheckTickets(); });
    ASSERT_TRUE(until([bob] { return !bob->sending; }));
    EXPECT_FALSE(bob->ReplyWindow->activeSelf());
    bool refused = false;
    harness.Run(0, [&refused](engine::Engine&) {
        Vantor::kx_SupportTicketManager* list = MakeTicketManager();
        list->gameObject()->SetActive(true);
        Vantor::SignwellForm form;
        form.AddField("name", "dev");
        form.AddField("type", 3);
        // Posted directly so that the callback can see the HTTP status. Only a 403 sets the flag;
        // with any other answer it stays false and the wait below fails. The flag belongs to the
        // test body, so it is still alive when the reply comes.
        list->WebRequest().POST(list->GetURL(Vantor::kx_SignwellDataBase::URLType::Support), std::move(form),
                                [&refused](const Vantor::SignwellResult& r) { refused = r.HTTPCode() == 403; });
    });
    ASSERT_TRUE(until([&refused] { return refused; }));
    std::filesystem::remove_all(dir);
}

}  // namespace
