// Starts the loopback HTTPS server of tests/support/promote_server.py for one test: its own test
// certificate authority (made once per test program), a scenario and a certificate to present.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qe::test {

class AppPromoteServer {
  public:
    // `scenario` chooses what the list address answers; `cert` is "good", "othername" or "expired".
    explicit AppPromoteServer(const std::string& scenario, const std::string& cert = "good");
    ~AppPromoteServer();
    AppPromoteServer(const AppPromoteServer&) = delete;
    AppPromoteServer& operator=(const AppPromoteServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "127.0.0.1:port", as the configuration names a server.
    std::string host() const;
    std::string origin() const { return "https://" + host(); }
    // The file that makes the server's certificates trusted.
    static std::string CaFile();
    // The paths asked for so far, in order.
    std::vector<std::string> Requests() const;

  private:
    pid_t pid_ = 0;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace qe::test
