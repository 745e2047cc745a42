// The engine's HTTP client against the local test server: replies, refusals,
// faults, limits, certificates and schemes. Frames are run by hand: a frame
// advances the transfers once and never waits; settle() waits for the network.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/engine.h"
#include "engine/net/http_client.h"
#include "net/web_test_server.h"

namespace {

using eng::HttpClient;
using eng::HttpHandle;
using nettest::Fault;
using nettest::WebTestServer;

// The client is a service of the engine, so engine_.frame() is what advances its transfers and
// brings handles to done.
class HttpClientTest : public ::testing::Test {
 protected:
  // The engine takes ownership and client_ is just a pointer to the service, valid while engine_
  // lives. It is set in the constructor body, after the member's own nullptr initializer has run.
  HttpClientTest() : engine_(eng::EngineConfig{}) { client_ = engine_.addService(std::make_unique<HttpClient>()); }

  // Runs until the handle is done (settling the network between frames).
  void finish(const HttpHandle& h) {
    // The bound ends the loop for a handle that never completes; the tests then fail on their own
    // checks instead of hanging.
    for (int i = 0; i < 100 && !h.done(); ++i) {
      client_->settle(0.1);
      engine_.frame();
    }
  }

  eng::Engine engine_;
  HttpClient* client_ = nullptr;
};

TEST_F(HttpClientTest, ReadsTextAndStatus) {
  WebTestServer server;
  ASSERT_TRUE(server.running());
  // Replies and faults are chosen by the act value in the query, here "chat".
  server.setReply("chat", "hello\nworld");
  HttpHandle h = client_->get(server.baseUrl() + "share.cgi?act=chat&no=0");
  EXPECT_FALSE(h.done());  // get() only starts it
  finish(h);
  ASSERT_TRUE(h.done());
  EXPECT_TRUE(h.ok()) << h.error();
  EXPECT_EQ(h.status(), 200);
  EXPECT_EQ(h.text(), "hello\nworld");
  EXPECT_FALSE(h.repaired());
  EXPECT_TRUE(server.received("act=chat&no=0"));
}

TEST_F(HttpClientTest, FailuresGiveOneLineErrors) {
  WebTestServer server;
  server.setFault("chat", Fault::Http500);
  server.setFault("cmd", Fault::CloseMidReply);
  HttpHandle h500 = client_->get(server.baseUrl() + "share.cgi?act=chat");
  HttpHandle cut = client_->get(server.baseUrl() + "share.cgi?act=cmd");
  // Both transfers are already under way, so the frames run for this handle move the other one
  // along as well.
  finish(h500);
  finish(cut);
  EXPECT_FALSE(h500.ok());
  EXPECT_EQ(h500.error(), "HTTP 500");
  EXPECT_EQ(h500.status(), 500);
  EXPECT_FALSE(cut.ok());
  // The wording for a broken connection is left open; it just has to be there and fit on one line.
  EXPECT_FALSE(cut.error().empty());
  EXPECT_EQ(cut.error().find('\n'), std::string::npos);

  // The port is read while the server still runs; after stop() nothing listens there, so the
  // connection is refused.
  const int port = server.port();
  server.stop();
  HttpHandle refused = client_->get("http://127.0.0.1:" + std::to_string(port) + "/share.cgi?act=chat");
  finish(refused);
  EXPECT_TRUE(refused.done());
  EXPECT_FALSE(refused.ok());
  // Leaves out the first letter so that both "Connect" and "connect" match.
  EXPECT_NE(refused.error().find("onnect"), std::string::npos) << refused.error();
}

TEST_F(HttpClientTest, HeldReplyLeavesTheFrameFreeAndCanBeCancelled) {
  WebTestServer server;
  server.setFault("user", Fault::Hold);
  HttpHandle h = client_->get(server.baseUrl() + "share.cgi?act=user");
  for (int i = 0; i < 30; ++i) {
    client_->settle(0.01);
    engine_.frame();
  }
  // Shows that the request did reach the server, so the handle is unfinished because the reply is
  // held and not because nothing was sent.
  EXPECT_EQ(server.heldNow(), 1);
  EXPECT_FALSE(h.done());
  // The handle is done at once, while the transfer count is checked after one more frame has given
  // the client its turn to clean up.
  h.cancel();
  EXPECT_TRUE(h.done());
  EXPECT_FALSE(h.ok());
  engine_.frame();
  EXPECT_EQ(client_->activeTransfers(), 0);

  // Dropping the last copy of a handle aborts its transfer too.
  { HttpHandle dropped = client_->get(server.baseUrl() + "share.cgi?act=user"); }
  engine_.frame();
  EXPECT_EQ(client_->activeTransfers(), 0);
}

TEST_F(HttpClientTest, HugeReplyIsStoppedAtTheLimit) {
  WebTestServer server;
  server.setFault("user", Fault::Huge);
  HttpHandle h = client_->get(server.baseUrl() + "share.cgi?act=user");
  finish(h);
  EXPECT_FALSE(h.ok());
  // The part received before the limit is thrown away, so text() is empty and not a cut reply.
  EXPECT_EQ(h.error(), "reply larger than 65536 bytes");
  EXPECT_TRUE(h.text().empty());
  server.stop();  // the server's writer has seen the client leave by now
  // The server can send far more than 65536 bytes before it notices the closed connection, since
  // socket buffers take them in, so the bound is generous.
  EXPECT_LT(server.hugeBytesSent(), 10u * 1024 * 1024);
}

TEST_F(HttpClientTest, InvalidUtf8AndNulAreRepaired) {
  WebTestServer server;
  // The length of 8 is given because the text contains a NUL, where a plain literal would end. The
  // literal is split after \xff because the b would otherwise be read as a further hex digit.
  server.setReply("chat", std::string("a\xff" "b\0c\xe6\x97\xa5", 8));
  HttpHandle h = client_->get(server.baseUrl() + "share.cgi?act=chat");
  finish(h);
  ASSERT_TRUE(h.ok()) << h.error();
  // The lone \xff becomes the three-byte replacement character, the NUL is dropped, and the valid
  // three-byte character at the end stays as it was.
  EXPECT_EQ(h.text(), "a\xef\xbf\xbd" "bc\xe6\x97\xa5");
  EXPECT_TRUE(h.repaired());
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefusedUntilItsCaIsAdded) {
  WebTestServer server(true);
  ASSERT_TRUE(server.running());
  server.setReply("chat", "secure");
  HttpHandle refused = client_->get(server.baseUrl() + "share.cgi?act=chat");
  finish(refused);
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(refused.error().empty());

  // Server and address stay the same for the second request, so the added certificate authority is
  // the sole difference. It takes effect on a client that has already made transfers.
  client_->addCaFile(server.caFile().string());
  HttpHandle accepted = client_->get(server.baseUrl() + "share.cgi?act=chat");
  finish(accepted);
  EXPECT_TRUE(accepted.ok()) << accepted.error();
  EXPECT_EQ(accepted.text(), "secure");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAndAtMostEightAtOnce) {
  // These are refused inside get(), before a frame runs. The last one has no scheme at all and is
  // not taken as http.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "127.0.0.1/share.cgi"}) {
    HttpHandle h = client_->get(url);
    EXPECT_TRUE(h.done()) << url;
    EXPECT_FALSE(h.ok()) << url;
  }
  WebTestServer server;
  server.setFault("user", Fault::Hold);
  // Keeps a copy of each handle, since dropping the last one would abort its transfer and free a
  // place.
  std::vector<HttpHandle> eight;
  for (int i = 0; i < HttpClient::kMaxTransfers; ++i) eight.push_back(client_->get(server.baseUrl() + "share.cgi?act=user"));
  // With all places taken, a further request fails at once and does not wait in a queue.
  HttpHandle ninth = client_->get(server.baseUrl() + "share.cgi?act=user");
  EXPECT_TRUE(ninth.done());
  EXPECT_FALSE(ninth.ok());
  // Waits until the server holds all the requests; the 200 rounds keep a lost one from looping for
  // ever.
  for (int i = 0; i < 200 && server.heldNow() < HttpClient::kMaxTransfers; ++i) {
    client_->settle(0.01);
    engine_.frame();
  }
  for (const HttpHandle& h : eight) EXPECT_FALSE(h.done());
  // The fault is lifted before the release, so a request that arrives late is not held after it.
  server.setFault("user", Fault::None);
  server.release();
  for (const HttpHandle& h : eight) finish(h);
  for (const HttpHandle& h : eight) EXPECT_TRUE(h.ok()) << h.error();
}

}  // namespace
