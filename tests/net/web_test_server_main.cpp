// The test web server on its own: `web_test_server --port N` (0 picks a free
// port) serves share.cgi and kuji.cgi on 127.0.0.1 and prints
// "listening on PORT" until it is stopped by a signal; then it prints every
// query it received, one "query: " line each.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "net/web_test_server.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: web_test_server [--port N]\n");
      return 2;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  nettest::WebTestServer server(false, port);
  if (!server.running()) {
    std::fprintf(stderr, "web_test_server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on %d\n", server.port());
  std::fflush(stdout);
  while (!stopRequested) ::usleep(100 * 1000);
  server.stop();
  for (const std::string& q : server.queries()) std::printf("query: %s\n", q.c_str());
  return 0;
}
