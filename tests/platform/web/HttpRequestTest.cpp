/*
 * Sends requests to a local HTTP server and checks what arrives there and what the request object
 * reports back. Replies are set per method and path, a request is sent through the client, and
 * polling the client brings it to its end and runs its callbacks. Results fall into success,
 * protocol errors for status codes from 400 up, connection errors when no usable answer came, and
 * processing errors when the body was refused.
 */
#include "platform/render/PngFile.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/FixtureHttpServer.h"
#include "platform/web/testing/LoopbackPort.h"
#include "platform/web/testing/PollUntil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

using testing::CannedReply;
using testing::FixtureHttpServer;
using testing::PollUntil;

class HttpRequestTest : public ::testing::Test {
protected:
    // Sends a request and polls until it is done. A wait that runs out is recorded as a failure
    // naming the address, and the request is still returned.
    WebRequest::Ptr Run(WebRequest::Ptr request) {
        client.Send(request);
        EXPECT_TRUE(PollUntil(client, [&] { return request->IsDone(); })) << request->url();
        return request;
    }

    FixtureHttpServer server;
    WebClient client;
};

TEST_F(HttpRequestTest, GetReturnsBodyCodeAndHeaders) {
    server.Reply("GET", "/kx_Init.php", {200, "1.2.3.4|1.0|true|false", "text/plain", {{"X-Server", "fixture"}}, {}});
    // The reply is set for the path alone; the query does not take part in the match and is read
    // back through Param.
    auto request = Run(WebRequest::Get(server.Url("/kx_Init.php?probe=1")));

    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "1.2.3.4|1.0|true|false");
    EXPECT_EQ(request->bytes().size(), request->text().size());
    // HTTP header names ignore case, so the lower-case name finds "X-Server".
    EXPECT_EQ(request->GetResponseHeader("x-server"), "fixture");
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_TRUE(request->error().empty());
    EXPECT_EQ(server.LastRequest("/kx_Init.php")->Param("probe"), "1");
}

TEST_F(HttpRequestTest, FormPostEncodesFieldsInOrderWithRepeatsAndHeaders) {
    server.Reply("POST", "/kx_Account.php", {200, "success", "text/plain", {}, {}});
    WebForm form;
    // The address holds a space and the characters & = + and é, each of which would change the
    // form's meaning if sent unescaped. "hash" is added twice to show that a repeat does not
    // replace the first.
    form.AddField("hash", "abc").AddField("sid", 42).AddField("email", "a b&c=d+é@x.io").AddField("hash", "second");
    auto request = WebRequest::Post(server.Url("/kx_Account.php"), form);
    request->SetRequestHeader("Authorization", "Bearer token");
    Run(request);

    ASSERT_EQ(request->result(), WebResult::Success);
    auto seen = server.LastRequest("/kx_Account.php");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen->Header("Authorization"), "Bearer token");
    EXPECT_EQ(seen->Param("email"), "a b&c=d+é@x.io");
    EXPECT_EQ(seen->Param("sid"), "42");
    EXPECT_EQ(seen->Params("hash"), (std::vector<std::string>{"abc", "second"}));
    // Looks at the raw body because the parsed fields would not show the order in which they were
    // sent.
    EXPECT_EQ(seen->body.find("hash=abc&sid=42&email="), 0u);
}

TEST_F(HttpRequestTest, StatusCodesMapToResultsAndKeepTheBody) {
    struct Case {
        int status;
        WebResult result;
    };
    // The limit lies between 399 and 400: 399 still succeeds, 400 is the first protocol error.
    const Case cases[] = {{200, WebResult::Success},       {202, WebResult::Success},
                          {204, WebResult::Success},       {399, WebResult::Success},
                          {400, WebResult::ProtocolError}, {404, WebResult::ProtocolError},
                          {409, WebResult::ProtocolError}, {500, WebResult::ProtocolError}};
    for (const auto& c : cases) {
        const std::string path = "/status" + std::to_string(c.status);
        // A 204 response has no body in HTTP, so an empty text is expected there.
        const std::string body = c.status == 204 ? "" : "{\"code\":" + std::to_string(c.status) + "}";
        server.Reply("POST", path, {c.status, body, "application/json", {}, {}});
        auto request = Run(WebRequest::Post(server.Url(path), WebForm().AddField("a", "1")));
        EXPECT_EQ(request->result(), c.result) << c.status;
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), body) << c.status;
        EXPECT_EQ(request->error().empty(), c.result == WebResult::Success) << c.status;
    }
    // The loop set this path for POST, yet a GET ends in 404 too, with the status line as its
    // error text.
    auto notFound = Run(WebRequest::Get(server.Url("/status404")));
    EXPECT_EQ(notFound->error(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpRequestTest, TimeoutAndRefusedConnectionAreConnectionErrors) {
    server.Reply("GET", "/slow", {200, "late", "text/plain", {}, std::chrono::milliseconds(3000)});
    auto slow = WebRequest::Get(server.Url("/slow"));
    // 0.2 seconds against a reply held back for 3 leaves a wide margin, so a slow machine does not
    // change the outcome.
    slow->SetTimeout(0.2);
    Run(slow);
    EXPECT_EQ(slow->result(), WebResult::ConnectionError);
    EXPECT_EQ(slow->error().rfind("Request timeout", 0), 0u) << slow->error();
    EXPECT_TRUE(slow->text().empty());

    // Nothing listens on this port, so the connection is refused and no status exists: the
    // response code stays 0.
    const int port = testing::UnusedLoopbackPort();
    auto refused = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x"));
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_EQ(refused->error().rfind("Cannot connect to destination host", 0), 0u) << refused->error();
}

TEST_F(HttpRequestTest, OnlyHttpSchemesAreFetched) {
    // A local path must fail like an unreachable host and give no text, whether or not the file
    // exists.
    auto local = Run(WebRequest::Get("file:///etc/hostname"));
    EXPECT_EQ(local->result(), WebResult::ConnectionError);
    EXPECT_TRUE(local->text().empty());
}

TEST_F(HttpRequestTest, MultipartUploadCarriesFileAndFields) {
    server.Reply("POST", "/upload", {200, "stored", "text/plain", {}, {}});
    std::string image(70000, '\0');
    // 7 and 256 have no common factor, so the bytes run through all 256 values, zeros and line
    // breaks included. Any handling of the image as text would show up in the comparison.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
    WebForm form;
    form.AddField("name", "sharedImage").AddBinaryData("file", image, "sharedImage.png", "image/png");
    // Adding binary data is what turns the form into a multipart one; with plain fields it is sent
    // URL-encoded.
    ASSERT_TRUE(form.IsMultipart());
    auto request = Run(WebRequest::Post(server.Url("/upload"), form));

    ASSERT_EQ(request->result(), WebResult::Success);
    EXPECT_FLOAT_EQ(request->uploadProgress(), 1.0f);
    auto seen = server.LastRequest("/upload");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Header("Content-Type").rfind("multipart/form-data", 0), 0u);
    const auto* file = seen->File("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "sharedImage.png");
    EXPECT_EQ(file->contentType, "image/png");
    EXPECT_EQ(file->content, image);
    // In a multipart body an ordinary field is a part as well, so it is found through File and not
    // just the upload itself.
    ASSERT_NE(seen->File("name"), nullptr);
    EXPECT_EQ(seen->File("name")->content, "sharedImage");
}

TEST_F(HttpRequestTest, CallbacksRunOnlyFromPollAndAbortCompletesAtOnce) {
    server.Reply("GET", "/hold", {200, "late", "text/plain", {}, std::chrono::milliseconds(3000)});
    int calls = 0;
    auto request = WebRequest::Get(server.Url("/hold"));
    request->OnComplete([&](WebRequest& done) {
        ++calls;
        EXPECT_EQ(done.result(), WebResult::ConnectionError);
    });
    client.Send(request);
    // The reply is held for 3 seconds, so a single poll returns with the request still open.
    client.Poll();
    EXPECT_FALSE(request->IsDone());

    // Abort sets the final state right away but leaves the callback for the next poll, so it does
    // not run inside the caller's own code.
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(calls, 0);
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.activeCount(), 0u);
    // A finished request has left the client, so another poll must not call back again.
    client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpRequestTest, ThrowingCallbackIsContainedAndOthersStillRun) {
    server.Reply("GET", "/a", {200, "a", "text/plain", {}, {}});
    int laterCalls = 0;
    auto first = WebRequest::Get(server.Url("/a"));
    // The second callback of the same request has to run although this one throws.
    first->OnComplete([](WebRequest&) { throw std::runtime_error("game code failed"); });
    first->OnComplete([&](WebRequest&) { ++laterCalls; });
    auto aborted = WebRequest::Get(server.Url("/a"));
    // An int is not a std::exception, so a handler for that type alone would let it through.
    aborted->OnComplete([](WebRequest&) { throw 7; });
    client.Send(first);
    client.Send(aborted);
    aborted->Abort();
    // Game code runs inside the frame's inbound phase: nothing may escape the poll.
    EXPECT_TRUE(PollUntil(client, [&] { return first->IsDone() && client.activeCount() == 0; }));
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(first->result(), WebResult::Success);
}

TEST_F(HttpRequestTest, OversizedBodyIsDataProcessingError) {
    server.Reply("GET", "/big", {200, std::string(5000, 'x'), "text/plain", {}, {}});
    auto request = WebRequest::Get(server.Url("/big"));
    // The body has 5000 bytes against a limit of 1000. The server answered with 200, so the
    // failure is one of processing and not of protocol.
    request->SetMaxResponseBytes(1000);
    Run(request);
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
}

TEST_F(HttpRequestTest, HeaderWithLineBreakIsNotSent) {
    server.Reply("GET", "/h", {200, "ok", "text/plain", {}, {}});
    auto request = WebRequest::Get(server.Url("/h"));
    // Sent as it is, the line break would end this header and start a second one. The whole header
    // is dropped, while the request and its other header still go out.
    request->SetRequestHeader("X-Name", "a\r\nX-Injected: yes");
    request->SetRequestHeader("X-Good", "fine");
    Run(request);
    auto seen = server.LastRequest("/h");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->Header("X-Injected").empty());
    EXPECT_TRUE(seen->Header("X-Name").empty());
    EXPECT_EQ(seen->Header("X-Good"), "fine");
}

TEST_F(HttpRequestTest, TextureRequestDecodesPngAndRejectsOtherBytes) {
    PngPixels image{3, 2, {}};
    // Red grows by 40 per pixel, giving 0, 40, 80 in the upper row and 120, 160, 200 in the lower,
    // so each pixel can be told by its red.
    for (int i = 0; i < 3 * 2; ++i) image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(i * 40), 10, 200, 255});
    const auto png = PngFile::Encode(image);
    server.Reply("GET", "/icon.png", {200, std::string(png.begin(), png.end()), "image/png", {}, {}});
    // Status and content type are those of a good image, so the failure can come from decoding
    // alone.
    server.Reply("GET", "/broken.png", {200, "\x89PNG but not really", "image/png", {}, {}});

    auto good = Run(WebRequest::GetTexture(server.Url("/icon.png")));
    ASSERT_EQ(good->result(), WebResult::Success);
    ASSERT_NE(good->texture(), nullptr);
    EXPECT_EQ(good->texture()->width(), 3);
    EXPECT_EQ(good->texture()->height(), 2);
    // Texture rows run from the bottom: the PNG's first pixel is the top-left one.
    const Color32 topLeft = good->texture()->GetPixels32()[3 * 1 + 0];
    // With rows of 3, index 3 starts the upper row of the texture, which holds the PNG's first
    // pixel.
    EXPECT_EQ(topLeft.r, 0);
    EXPECT_EQ(topLeft.b, 200);
    // Index 0 is the bottom-left pixel, the PNG's fourth: 3 * 40 = 120.
    EXPECT_EQ(good->texture()->GetPixels32()[0].r, 120);

    auto bad = Run(WebRequest::GetTexture(server.Url("/broken.png")));
    EXPECT_EQ(bad->result(), WebResult::DataProcessingError);
    EXPECT_EQ(bad->texture(), nullptr);
}

}  // namespace
}  // namespace engine
