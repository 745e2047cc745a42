#pragma once
// A local stand-in for the game's web server, for tests: it runs on a thread
// of the test process, binds a free port on 127.0.0.1 and speaks the two
// scripts the game calls, "share.cgi" (room chat, positions, commands) and
// "kuji.cgi" (the number lottery), keeping everything in memory.
//
// Every query is recorded as it arrived (decoded, "act=...&no=...&val=...").
// Per act a test can replace the reply with a fixed text, or choose a fault:
// garbled bytes, a 10 MB reply, a hold (the reply waits until release()), a
// close in the middle of the reply, or HTTP 500.
//
// With `tls` the server speaks https with a certificate for 127.0.0.1 that it
// makes at start (its own CA: caFile() is the PEM a client adds to trust it).
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class Request;
class Response;
}  // namespace httplib

namespace nettest {

enum class Fault { None, Garbled, Huge, Hold, CloseMidReply, Http500 };

class WebTestServer {
 public:
  explicit WebTestServer(bool tls = false, int port = 0);
  ~WebTestServer();  // releases held replies, then stops
  WebTestServer(const WebTestServer&) = delete;
  WebTestServer& operator=(const WebTestServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/" (https with tls).
  std::string baseUrl() const;
  const std::filesystem::path& caFile() const { return caFile_; }

  void setFault(const std::string& act, Fault fault);
  // The reply to `act` from now on, whatever the state says.
  void setReply(const std::string& act, const std::string& text);
  void release();  // every held reply goes out
  int heldNow() const;
  // The lottery's four-digit answer, prize and level.
  void setKuji(int answer, int prize, int level);

  std::vector<std::string> queries() const;
  // The request targets as they came over the wire, still escaped.
  std::vector<std::string> rawTargets() const;
  bool received(const std::string& part) const;  // some query contains `part`
  int count(const std::string& part) const;
  std::size_t hugeBytesSent() const;  // of the last 10 MB reply, before the client left

  void stop();

 private:
  void handle(const std::string& script, const httplib::Request& req, httplib::Response& res);
  std::string shareReply(const std::string& act, const std::string& no, const std::string& val);
  std::string kujiReply(const std::string& act, const std::string& val);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::filesystem::path certDir_;
  std::filesystem::path caFile_;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  int releaseGeneration_ = 0;
  int held_ = 0;
  bool stopping_ = false;
  std::vector<std::string> queries_;
  std::vector<std::string> rawTargets_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, std::string> replies_;
  std::size_t hugeBytesSent_ = 0;

  // The state of share.cgi and kuji.cgi.
  std::map<std::string, std::vector<std::string>> chat_;                  // room -> "name: text" lines
  std::map<std::string, std::map<std::string, std::string>> positions_;  // room -> tagged name -> record
  std::vector<std::string> commands_;                                    // "sender<>target<>command"
  int kujiAnswer_ = 1234;
  int kujiPrize_ = 7;
  int kujiLevel_ = 1;
};

}  // namespace nettest
