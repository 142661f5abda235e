// vantor-accountd's test identity provider as a process: the client secrets come from the secret
// file and gate the provider's token endpoint; the game's own exchange never needs them and never
// gets a refresh token; the return page keeps a code once; a bad switch value is refused.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/AccountdProcess.h"

namespace {

using vantor_test::AccountdProcess;

std::string Param(const std::string& location, const std::string& key) {
    const std::size_t at = location.find(key + "=");
    if (at == std::string::npos) return {};
    const std::size_t end = location.find('&', at);
    return location.substr(at + key.size() + 1, end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
}

TEST(AccountdOAuth, TheSecretFileGatesTheTokenEndpointAndTheGameNeverSeesASecretOrRefreshToken) {
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-accountd-oauth-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string secrets = (dir / "oauth.txt").string();
    std::ofstream(secrets) << "google g-secret-1\ndiscord d-secret-2\n";

    EXPECT_EQ(AccountdProcess::Run(VANTOR_ACCOUNTD, {"--email-verification", "maybe"}), 2);
    AccountdProcess server;
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD, {"--bind", "127.0.0.1:0", "--oauth-test-provider", "--oauth-secret-file",
                                               secrets, "--verbose"}));
    httplib::Client client("127.0.0.1", server.port);
    auto authorize = [&client](const std::string& state) {
        auto reply = client.Get("/oauth-test/google/o/oauth2/v2/auth?client_id=vantor-google-test&redirect_uri=http://"
                                "127.0.0.1/g-oauth.php&response_type=code&state=" + state + "&login_hint=777");
        return reply && reply->status == 302 ? reply->get_header_value("Location") : std::string();
    };

    // The provider's own token endpoint takes the configured secret only.
    const std::string direct = authorize("S1");
    ASSERT_EQ(direct.rfind("http://127.0.0.1/g-oauth.php?code=", 0), 0u) << direct;
    const std::string code = Param(direct, "code");
    auto wrong = client.Post("/oauth-test/google/token?code=" + code + "&client_id=vantor-google-test&client_secret=guess", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    auto right = client.Post("/oauth-test/google/token?code=" + code + "&client_id=vantor-google-test&client_secret=g-secret-1", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 200);
    EXPECT_NE(right->body.find("refresh_token"), std::string::npos);

    // The game's way: the return page keeps the code under the state, once; the exchange is the server's.
    const std::string location = authorize("S2");
    auto page = client.Get("/g-oauth.php?code=" + Param(location, "code") + "&state=S2");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    auto replay = client.Get("/g-oauth.php?code=other&state=S2");
    EXPECT_EQ(replay->status, 409) << "a state keeps its first code";
    auto fetched = client.Post("/kx_OAuth.php", "type=2&state=S2", "application/x-www-form-urlencoded");
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->body.rfind("success|google|", 0), 0u) << fetched->body;
    const std::string kept = fetched->body.substr(std::string("success|google|").size());
    EXPECT_EQ(kept, Param(location, "code"));
    auto exchanged = client.Post("/kx_OAuth.php", "type=0&url=" + httplib::detail::encode_query_param(
                                     "https://evil.example/token?code=" + kept + "&client_id=vantor-google-test"),
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(exchanged);
    EXPECT_NE(exchanged->body.find("\"access_token\""), std::string::npos) << exchanged->body;
    EXPECT_EQ(exchanged->body.find("refresh_token"), std::string::npos);
    EXPECT_EQ(exchanged->body.find("g-secret-1"), std::string::npos);

    // Minting SDK proofs is for loopback, by POST only.
    auto mintGet = client.Get("/oauth-test/mint?type=facebook&id=1");
    EXPECT_EQ(mintGet->status, 403);

    EXPECT_EQ(server.Stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
