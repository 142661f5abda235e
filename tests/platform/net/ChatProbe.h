/*
 * Turns chat callbacks into plain strings, so that a test can wait for an exact line or count
 * lines by prefix. Awake creates the client with this component as its listener, Update drives it,
 * and each callback appends to one shared list in the order of arrival.
 */
#pragma once
// A component that owns a chat client, services it every frame and writes
// what it hears as lines of text.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/ChatClient.h"

namespace nettest {

using namespace engine;
using namespace engine::net;

// Owns a chat client, services it every frame and writes what it hears as lines.
class ChatProbe : public Behaviour, public IChatClientListener {
public:
    // Null until Awake has run; Update and OnConnected use it without a check.
    std::unique_ptr<ChatClient> client;
    std::vector<std::string> lines;

    void Awake() override { client = std::make_unique<ChatClient>(this); }
    void Update() override { client->Service(); }

    // Levels other than error and warning leave no line.
    void DebugReturn(ChatDebugLevel level, const std::string& message) override {
        if (level == ChatDebugLevel::Error) lines.push_back("error " + message);
        if (level == ChatDebugLevel::Warning) lines.push_back("warning " + message);
    }
    void OnConnected() override { lines.push_back("connected " + client->UserId()); }
    void OnDisconnected() override { lines.push_back("disconnected"); }
    // The result flags are ignored: each channel named gets a line.
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) override {
        for (auto& c : channels) lines.push_back("subscribed " + c);
    }
    void OnUnsubscribed(const std::vector<std::string>& channels) override {
        for (auto& c : channels) lines.push_back("unsubscribed " + c);
    }
    // Senders and messages are parallel lists, so senders must be at least as long as messages.
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<ChatMessage>& messages) override {
        for (std::size_t i = 0; i < messages.size(); ++i)
            lines.push_back(channel + " " + senders[i] + ": " + messages[i].text);
    }
    // Binary messages show only their size, as in "private A:A A: 2048 bytes".
    void OnPrivateMessage(const std::string& sender, const ChatMessage& message, const std::string& channel) override {
        lines.push_back("private " + channel + " " + sender + ": " +
                        (message.binary ? std::to_string(message.bytes.size()) + " bytes" : message.text));
    }
    // Texts are added only when the update carries them, so going offline reads just "status A 0".
    void OnStatusUpdate(const std::string& user, int status, bool gotMessage,
                        const std::vector<std::string>& messages) override {
        std::string line = "status " + user + " " + std::to_string(status);
        if (gotMessage)
            for (auto& m : messages) line += " [" + m + "]";
        lines.push_back(line);
    }
};

}  // namespace nettest
