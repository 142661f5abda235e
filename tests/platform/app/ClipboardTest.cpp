// The clipboard of each client: copies stay with the client that made them, and a desktop
// clipboard, once installed, takes the copies and gives its own text back.

#include <gtest/gtest.h>

#include "platform/app/Clipboard.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

TEST(Clipboard, EachClientKeepsItsOwnCopyUntilADesktopClipboardIsInstalled) {
    Engine first{EngineOptions{1, "", false}};
    Clipboard::SetText("first's");
    Engine second{EngineOptions{1, "", false}};
    EXPECT_EQ(Clipboard::GetText(), "");
    Clipboard::SetText("second's");
    first.MakeCurrent();
    EXPECT_EQ(Clipboard::GetText(), "first's");

    std::string desktop;
    bool desktopHasText = false;
    Clipboard::SetBackend({[&desktop, &desktopHasText](const std::string& text) {
                               desktop = text;
                               desktopHasText = true;
                           },
                           [&desktop, &desktopHasText](std::string& text) {
                               if (!desktopHasText) return false;
                               text = desktop;
                               return true;
                           }});
    EXPECT_EQ(Clipboard::GetText(), "first's") << "an empty desktop clipboard gives the client's own text";
    Clipboard::SetText("copied");
    EXPECT_EQ(desktop, "copied");
    desktop = "pasted elsewhere";
    EXPECT_EQ(Clipboard::GetText(), "pasted elsewhere");
    Clipboard::SetBackend({});
    EXPECT_EQ(Clipboard::GetText(), "copied");
    second.MakeCurrent();
    EXPECT_EQ(Clipboard::GetText(), "second's");
}

}  // namespace
