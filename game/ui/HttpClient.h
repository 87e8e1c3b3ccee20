// The banner's way to the network: GET requests that are moved on by polling, so a routine can wait
// for one a frame at a time and the frame never waits. CurlHttpClient is the real one; tests and the
// fuzzer put in their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class HttpClient {
  public:
    // What one request may cost. Every field has a safe default; tests shorten the timeouts.
    struct Limits {
        size_t maxBytes = 64 * 1024;  // a longer body fails the request instead of being cut short
        double connectTimeoutSeconds = 10.0;
        double totalTimeoutSeconds = 30.0;
        std::string caFile;  // empty: the system's certificate authorities
    };
    struct Response {
        bool ok = false;  // a whole 200 response within the limits
        long status = 0;
        std::string body;  // empty unless ok
        std::string error;
    };
    class Request {
      public:
        virtual ~Request() = default;
        // Moves the transfer on without waiting; true once it has ended, well or not.
        virtual bool Poll() = 0;
        virtual const Response& response() const = 0;
    };

    virtual ~HttpClient() = default;
    // Starts a GET. Only https: addresses with a verified certificate are fetched; anything else
    // ends as a failed request, never as an exception.
    virtual std::unique_ptr<Request> Get(const std::string& url, const Limits& limits) = 0;
};
