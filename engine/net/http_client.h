#pragma once
// HTTP GET for the game's web server, as an engine service.
//
// Never blocks the frame. get() returns a handle at once; transfers advance
// only in the service's input-phase hook (one curl_multi_perform and the
// finished ones read with curl_multi_info_read per frame), so a routine that
// checks its handle once a frame sees a reply in the frame it arrived. Host
// names resolve on libcurl's threaded resolver, off the main thread.
//
// A handle is shared: copies name the same transfer. done() is false until
// the transfer has ended, successfully or not; then ok() tells which, error()
// gives one line ("HTTP 500", "reply larger than 65536 bytes", libcurl's own
// text for a refused connection or a certificate), status() the HTTP status
// (0 when none came) and text() the reply. cancel(), dropping the last copy
// of the handle, or the service's destruction (engine shutdown) abort the
// transfer; a cancelled handle reads done, not ok, error "cancelled".
//
// Limits, per request (HttpLimits, defaults below):
//   - connecting: 5 s; the whole transfer: 15 s of wall time. The game's own
//     time-outs count scaled engine time; this one is the backstop.
//   - a reply of at most 64 KiB: a longer one is aborted at once with
//     "reply larger than 65536 bytes" (the number is the limit in force).
//   - at most 8 transfers at once: a ninth fails at once, done and not ok.
//   - http:// and https:// only (anything else fails at once); redirects are
//     not followed (a 3xx is an error like any non-2xx status); no cookies.
// A status other than 2xx is an error: "HTTP " and the status.
// TLS: the peer's certificate and host name are always verified (there is
// no switch to turn it off), against the system's CA store plus any CA files
// added with addCaFile (tests add the test server's own CA).
// Text: the reply is read as UTF-8; each malformed byte becomes U+FFFD and
// NUL bytes are dropped; repaired() tells the caller that this happened.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/service.h"

namespace eng {

class Engine;

struct HttpLimits {
  double connectSeconds = 5;
  double totalSeconds = 15;             // wall time, the whole transfer
  std::size_t maxReplyBytes = 65536;
};

namespace detail {
struct HttpTransfer;
}

class HttpHandle {
 public:
  HttpHandle() = default;
  bool valid() const { return transfer_ != nullptr; }
  bool done() const;
  bool ok() const;
  const std::string& error() const;
  int status() const;
  const std::string& text() const;
  bool repaired() const;
  void cancel();

 private:
  friend class HttpClient;
  explicit HttpHandle(std::shared_ptr<detail::HttpTransfer> t) : transfer_(std::move(t)) {}
  std::shared_ptr<detail::HttpTransfer> transfer_;
};

class HttpClient : public EngineService {
 public:
  static constexpr int kMaxTransfers = 8;

  HttpClient();
  ~HttpClient() override;  // aborts every transfer
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  const char* serviceName() const override { return "http"; }

  HttpHandle get(const std::string& url, HttpLimits limits = {});
  // A PEM file of CA certificates trusted besides the system's (tests).
  void addCaFile(const std::string& path);
  // Transfers still running (aborted ones are counted until the next frame).
  int activeTransfers() const;

  // Advances the transfers: the frame hook.
  void pollInput() override;

  // Test-only: waits on the network (the only call that does) until every
  // transfer has ended or `wallLimit` seconds of wall time have passed; true
  // when all ended. Headless frames take no wall time, so a test that expects
  // a reply settles before it runs the next frame.
  bool settle(double wallLimit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The current engine's client, or nullptr (logged once) when none is installed.
HttpClient* httpClient();

}  // namespace eng
