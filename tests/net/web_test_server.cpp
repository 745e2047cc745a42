/*
 * Runs an httplib server on its own thread and answers lottery and chat requests from maps and
 * counters that one mutex guards. The constructor binds the port before it starts the thread, so
 * the port number is known before the first request. Each request goes through handle(), which
 * records it, waits if told to, builds the reply from the state under the lock, and then sends it
 * or a fault in its place. Test threads change faults, replies and lottery values through setters
 * that take the same mutex. stop() has to wake the waiting handlers before it joins the thread.
 */
#include "net/web_test_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace nettest {
namespace {

// A self-signed CA certificate for 127.0.0.1 and its key, written as PEM files.
bool makeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  if (!pkey) return false;
  X509* x = X509_new();
  // X.509 versions count from zero, so 2 means v3, which the extensions below need.
  X509_set_version(x, 2);
  // The mask keeps the low 31 bits of the clock, so the serial is never negative and certificates
  // made at different moments normally differ.
  ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
  // Valid from an hour ago, which tolerates a small clock difference, until two days ahead.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 2 * 24 * 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject, which together with signing by its own key makes the certificate
  // self-signed.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                    {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                                    {NID_ext_key_usage, "serverAuth"},
                                                    {NID_subject_alt_name, "IP:127.0.0.1"}};
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the fields and extensions set above.
  X509_sign(x, pkey, EVP_sha256());
  bool ok = false;
  if (FILE* f = std::fopen(cert.c_str(), "w")) {
    ok = PEM_write_X509(f, x) == 1;
    std::fclose(f);
  }
  if (FILE* f = std::fopen(key.c_str(), "w")) {
    // The null cipher writes the key unencrypted, so loading it asks for no password. A failed
    // certificate write keeps the result false.
    ok = ok && PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
  }
  X509_free(x);
  EVP_PKEY_free(pkey);
  return ok;
}

// Always returns at least one part: "a<>b" gives {"a", "b"}, "a<>" gives {"a", ""} and empty text
// gives {""}. Callers can therefore read parts[0] without a check.
std::vector<std::string> splitAt(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

}  // namespace

WebTestServer::WebTestServer(bool tls, int port) {
  if (tls) {
    // Process id and clock reading keep servers of parallel test runs in separate directories.
    certDir_ = std::filesystem::temp_directory_path() /
               ("web_test_server-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(certDir_);
    caFile_ = certDir_ / "cert.pem";
    const auto key = certDir_ / "key.pem";
    // On failure port_ stays 0, so running() is false, and certDir_ is already set for the
    // destructor to remove.
    if (!makeCertificate(caFile_, key)) return;
    server_ = std::make_unique<httplib::SSLServer>(caFile_.c_str(), key.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // One request per connection, so that stop() never waits for an idle
  // keep-alive connection to time out.
  server_->set_keep_alive_max_count(1);
  for (const char* script : {"share.cgi", "kuji.cgi"}) {
    const std::string name = script;
    // The handler captures the name by value because it outlives this loop.
    server_->Get("/" + name,
                 [this, name](const httplib::Request& req, httplib::Response& res) { handle(name, req, res); });
  }
  // A fixed port yields only success or failure, mapped here to the port or -1; otherwise the
  // system picks a free one and its number comes back.
  port_ = port > 0 ? (server_->bind_to_port("127.0.0.1", port) ? port : -1) : server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    return;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() before the thread listens would not reach it, and the join
  // would wait for ever: a test that sends nothing ends at once.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping first joins the server thread while the mutex and maps its handlers use still exist.
WebTestServer::~WebTestServer() {
  stop();
  std::error_code ignored;
  if (!certDir_.empty()) std::filesystem::remove_all(certDir_, ignored);
}

// Held handlers are woken first, since the server thread cannot finish while one still waits.
// stopping_ stays set, so a later hold would not block either. A second call finds nothing to
// join, which lets the destructor follow an explicit stop().
void WebTestServer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  port_ = 0;
}

std::string WebTestServer::baseUrl() const {
  return std::string(caFile_.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

void WebTestServer::setFault(const std::string& act, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[act] = fault;
}

void WebTestServer::setReply(const std::string& act, const std::string& text) {
  std::lock_guard lock(mutex_);
  replies_[act] = text;
}

void WebTestServer::release() {
  {
    std::lock_guard lock(mutex_);
    // A new generation frees the replies held at this moment; a request arriving later waits for
    // the next release().
    ++releaseGeneration_;
  }
  released_.notify_all();
}

int WebTestServer::heldNow() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void WebTestServer::setKuji(int answer, int prize, int level) {
  std::lock_guard lock(mutex_);
  kujiAnswer_ = answer;
  kujiPrize_ = prize;
  kujiLevel_ = level;
}

std::vector<std::string> WebTestServer::queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

std::vector<std::string> WebTestServer::rawTargets() const {
  std::lock_guard lock(mutex_);
  return rawTargets_;
}

bool WebTestServer::received(const std::string& part) const { return count(part) > 0; }

// Counts matching queries, not occurrences within one. It takes the mutex itself, so neither it
// nor received() may be called with the lock held.
int WebTestServer::count(const std::string& part) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(queries_.begin(), queries_.end(),
                                        [&](const std::string& q) { return q.find(part) != std::string::npos; }));
}

std::size_t WebTestServer::hugeBytesSent() const {
  std::lock_guard lock(mutex_);
  return hugeBytesSent_;
}

void WebTestServer::handle(const std::string& script, const httplib::Request& req, httplib::Response& res) {
  const std::string act = req.get_param_value("act");
  const std::string no = req.get_param_value("no");
  const std::string val = req.get_param_value("val");
  // Rebuilt in the fixed order act, no, val whatever order the client used; an absent no or val is
  // left out, an empty one is kept.
  std::string query = script + "?act=" + act;
  if (req.has_param("no")) query += "&no=" + no;
  if (req.has_param("val")) query += "&val=" + val;

  std::unique_lock lock(mutex_);
  queries_.push_back(query);
  rawTargets_.push_back(req.target);
  const auto f = faults_.find(act);
  const Fault fault = f == faults_.end() ? Fault::None : f->second;
  if (fault == Fault::Hold) {
    const int generation = releaseGeneration_;
    ++held_;
    // The wait gives up the mutex, so setters and other requests go on meanwhile. The reply is
    // built only afterwards and reflects changes made during the hold.
    released_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
    --held_;
  }
  std::string reply;
  if (const auto r = replies_.find(act); r != replies_.end())
    reply = r->second;
  else
    reply = script == "kuji.cgi" ? kujiReply(act, val) : shareReply(act, no, val);
  lock.unlock();

  switch (fault) {
    case Fault::Garbled:
      res.set_content(std::string("\xff\xfe\x00>,\xc3(\n\x01>>NaN,1e999\xe2\x82", 20), "text/plain");
      return;
    case Fault::Huge: {
      // Called repeatedly after handle() has returned, hence its own lock. offset is what has
      // already gone out: 160 chunks of 64 KiB reach the total, and a failed write records the
      // offset before that chunk.
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        constexpr std::size_t kTotal = 10 * 1024 * 1024;
        const bool finished = offset >= kTotal;
        if (finished || !sink.write(chunk.data(), chunk.size())) {
          std::lock_guard guard(mutex_);
          hugeBytesSent_ = offset;
          if (finished) sink.done();
          return finished;
        }
        return true;
      });
      return;
    }
    case Fault::CloseMidReply:
      // Promises 1000 bytes but delivers 10, so the client sees a body cut short.
      res.set_content_provider(1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset == 0) sink.write("partial re", 10);
        return offset == 0;  // the second call ends the connection early
      });
      return;
    case Fault::Http500:
      res.status = 500;
      res.set_content("server error", "text/plain");
      return;
    default:
      res.set_content(reply, "text/plain; charset=utf-8");
  }
}

// Called with mutex_ held, as it reads and changes the shared maps. An act with too few parts
// falls through to the empty reply.
std::string WebTestServer::shareReply(const std::string& act, const std::string& no, const std::string& val) {
  const std::vector<std::string> parts = splitAt(val, "<>");
  if (act == "add" && parts.size() >= 2) {
    const std::size_t colon = parts[1].find(':');
    auto& lines = chat_[no];
    // Drops everything up to the first colon of the second part: "Ann<>3:hi" is stored as "Ann:
    // hi". Later colons stay in the text.
    lines.push_back(parts[0] + ": " + (colon == std::string::npos ? parts[1] : parts[1].substr(colon + 1)));
    // Each room keeps its ten newest lines.
    if (lines.size() > 10) lines.erase(lines.begin());
    return "ok";
  }
  if (act == "pos" && parts.size() >= 2) {
    // A repeated name overwrites its record, so "user" lists each name once, in map order.
    positions_[no][parts[0]] = parts[1];
    return "ok";
  }
  if (act == "set" && parts.size() >= 3) {
    commands_.push_back(val);
    return "ok";
  }
  if (act == "chat") return joinLines(chat_[no]);
  if (act == "user") {
    std::vector<std::string> lines;
    for (const auto& [name, record] : positions_[no]) lines.push_back(name + ">" + record);
    return joinLines(lines);
  }
  if (act == "cmd") return joinLines(commands_);
  if (act == "unset") {
    // Removes every command whose second part equals val, in one list shared by all rooms.
    std::erase_if(commands_, [&](const std::string& c) {
      const auto p = splitAt(c, "<>");
      return p.size() >= 2 && p[1] == val;
    });
    return "ok";
  }
  return "";
}

std::string WebTestServer::kujiReply(const std::string& act, const std::string& val) {
  if (act == "kuji3") return std::to_string(kujiPrize_) + "/" + std::to_string(kujiLevel_);
  if (act == "kuji") {
    // An empty val leaves -1 in place and so gets "bad", as does a negative number.
    int guess = -1;
    std::istringstream(val) >> guess;
    if (guess < 0) return "bad";
    // The reply says where the answer lies from the guess: with answer 1234, a guess of 1000 gets
    // "upper" and 2000 gets "lower".
    if (kujiAnswer_ > guess) return "upper";
    if (kujiAnswer_ < guess) return "lower";
    return "good";
  }
  return "";
}

}  // namespace nettest
