/*
 * Runs HTTP GETs on one curl multi handle, driven from the frame loop. get() builds an Active,
 * which holds curl's easy handle, the growing body and the error buffer, and returns a handle to a
 * shared HttpTransfer. Each step() first drops cancelled or forgotten transfers, then lets curl
 * deliver bytes through write(), and finish() turns an ended one into text or an error before
 * remove() frees it. The shared fields are plain and unlocked, so the client and its handles
 * belong on one thread.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/ui/utf8.h"

namespace eng {

namespace detail {
struct HttpTransfer {
  bool done = false;
  bool ok = false;
  bool repaired = false;
  bool cancelRequested = false;
  int status = 0;
  std::string error;
  std::string text;

  // Leaves `status` as it is, so an HTTP error still reads its code beside the message.
  void fail(std::string why) {
    done = true;
    ok = false;
    error = std::move(why);
  }
};
}  // namespace detail

namespace {

// Static, so the reference error() and text() return for an empty handle stays valid.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}

// The reply as valid UTF-8 without NUL bytes; `repaired` when that changed it.
std::string cleanText(const std::string& raw, bool& repaired) {
  std::string withoutNul;
  withoutNul.reserve(raw.size());
  for (char c : raw)
    if (c != '\0') withoutNul += c;
  std::string out;
  out.reserve(withoutNul.size());
  for (char32_t cp : decodeUtf8(withoutNul)) appendUtf8(out, cp);
  // Compared with the raw bytes, so a dropped NUL counts too: "a", NUL, "b" comes out as "ab" and
  // sets the flag.
  repaired = out != raw;
  return out;
}

bool schemeAllowed(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

bool HttpHandle::done() const { return transfer_ && transfer_->done; }
bool HttpHandle::ok() const { return transfer_ && transfer_->ok; }
const std::string& HttpHandle::error() const { return transfer_ ? transfer_->error : emptyText(); }
int HttpHandle::status() const { return transfer_ ? transfer_->status : 0; }
const std::string& HttpHandle::text() const { return transfer_ ? transfer_->text : emptyText(); }
bool HttpHandle::repaired() const { return transfer_ && transfer_->repaired; }
void HttpHandle::cancel() {
  if (transfer_ && !transfer_->done) {
    // The handle has no way to the curl side, so it marks the transfer and the next sweep() closes
    // it. A transfer that has ended keeps its result.
    transfer_->cancelRequested = true;
    transfer_->fail("cancelled");
  }
}

struct HttpClient::Impl {
  struct Active {
    CURL* easy = nullptr;
    // Weak, so that dropping the last handle expires it, which sweep() treats like a cancel.
    std::weak_ptr<detail::HttpTransfer> transfer;
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  // Held by pointer because curl keeps the address of each Active and of its errorBuffer; neither
  // may move when the vector grows or shrinks.
  std::vector<std::unique_ptr<Active>> active;
  std::vector<std::string> caFiles;

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body stays within the limit: with 65000 bytes held and a
    // limit of 65536, 536 more fit and 537 abort. `tooLarge` tells finish() the reason, which curl
    // reports just as a write error.
    if (a->body.size() + n > a->limit) {
      a->tooLarge = true;
      return 0;  // aborts the transfer
    }
    a->body.append(data, n);
    return n;
  }

  static CURLcode addCas(CURL*, void* sslContext, void* user) {
    auto* self = static_cast<Impl*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    for (const std::string& file : self->caFiles)
      if (X509_STORE_load_file(store, file.c_str()) != 1) logWarning("http: cannot read the CA file " + file);
    // An unreadable file is logged and skipped; the connection goes on with the other certificates
    // in the store.
    return CURLE_OK;
  }

  void remove(std::size_t i) {
    // The easy handle leaves the multi handle before it is cleaned up, and the Active goes last
    // because curl holds pointers into it.
    curl_multi_remove_handle(multi, active[i]->easy);
    curl_easy_cleanup(active[i]->easy);
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Cancelled and forgotten transfers leave.
  void sweep() {
    // Backwards, because remove(i) shifts the later entries down.
    for (std::size_t i = active.size(); i-- > 0;) {
      auto t = active[i]->transfer.lock();
      if (!t || t->cancelRequested) remove(i);
    }
  }

  void finish(Active& a, CURLcode result) {
    auto t = a.transfer.lock();
    if (!t || t->done) return;
    long status = 0;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &status);
    t->status = static_cast<int>(status);
    // Tested before the general failure, since an abort from write() is also a result other than
    // CURLE_OK and would get curl's own text.
    if (a.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      t->fail("reply larger than " + std::to_string(a.limit) + " bytes");
    } else if (result != CURLE_OK) {
      t->fail(oneLine(a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(result)));
    } else if (status < 200 || status > 299) {
      t->fail("HTTP " + std::to_string(status));
    } else {
      t->text = cleanText(a.body, t->repaired);
      t->done = true;
      t->ok = true;
    }
  }

  void step() {
    sweep();
    if (active.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (std::size_t i = 0; i < active.size(); ++i) {
        if (active[i]->easy != msg->easy_handle) continue;
        // The result is passed on before remove(), because taking the easy handle out of the multi
        // handle invalidates `msg`.
        finish(*active[i], msg->data.result);
        remove(i);
        break;
      }
    }
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Handles can outlive the client, so unfinished ones are ended here and do not wait forever. The
  // multi handle is cleaned up after its easy handles.
  for (auto& a : impl_->active) {
    if (auto t = a->transfer.lock(); t && !t->done) t->fail("cancelled");
    curl_multi_remove_handle(impl_->multi, a->easy);
    curl_easy_cleanup(a->easy);
  }
  impl_->active.clear();
  curl_multi_cleanup(impl_->multi);
}

HttpHandle HttpClient::get(const std::string& url, HttpLimits limits) {
  auto t = std::make_shared<detail::HttpTransfer>();
  if (!schemeAllowed(url)) {
    t->fail("only http:// and https:// addresses are fetched");
    return HttpHandle(t);
  }
  // Frees the places of cancelled and dropped transfers now, so they do not count against the
  // limit below.
  impl_->sweep();
  if (static_cast<int>(impl_->active.size()) >= kMaxTransfers) {
    t->fail("too many transfers at once (" + std::to_string(kMaxTransfers) + ")");
    return HttpHandle(t);
  }
  auto a = std::make_unique<Impl::Active>();
  a->easy = curl_easy_init();
  a->transfer = t;
  a->limit = limits.maxReplyBytes;
  CURL* e = a->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000));
  // Stops a reply whose declared size is too large; write() catches one that declares none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Decided per request: one made while the list is empty gets no callback, so addCaFile() must
  // come before get().
  if (!impl_->caFiles.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::addCas);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, impl_.get());
  }
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorBuffer);
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    t->fail("the transfer could not start");
    return HttpHandle(t);
  }
  impl_->active.push_back(std::move(a));
  return HttpHandle(t);
}

void HttpClient::addCaFile(const std::string& path) { impl_->caFiles.push_back(path); }

int HttpClient::activeTransfers() const { return static_cast<int>(impl_->active.size()); }

void HttpClient::pollInput() { impl_->step(); }

bool HttpClient::settle(double wallLimit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallLimit);
  for (;;) {
    // Steps before looking at the clock, so even a limit of 0 advances the transfers once. The
    // poll sleeps at most 20 ms, which bounds how far the wait overruns.
    impl_->step();
    if (impl_->active.empty()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    curl_multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
  }
}

HttpClient* httpClient() {
  if (!Engine::exists()) return nullptr;
  HttpClient* client = Engine::current().service<HttpClient>();
  // One flag for the whole process, so a later engine without a client is not logged again.
  static bool reported = false;
  if (!client && !reported) {
    reported = true;
    logWarning("http: no HTTP client is installed; requests fail");
  }
  return client;
}

}  // namespace eng
