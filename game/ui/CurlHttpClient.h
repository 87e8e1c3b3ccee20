// HTTPS GET through libcurl's multi interface: each Poll does what the sockets allow and returns.
#pragma once

#include "game/ui/HttpClient.h"

class CurlHttpClient : public HttpClient {
  public:
    // Certificates are checked against the host name, only https is spoken (redirects included, at
    // most three), and a body past Limits::maxBytes or a transfer past its timeouts fails.
    std::unique_ptr<Request> Get(const std::string& url, const Limits& limits) override;
};
