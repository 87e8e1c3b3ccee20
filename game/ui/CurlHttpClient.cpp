// One easy handle in its own multi handle per request: a request is a few per scene, so sharing a
// multi handle would buy nothing and would tie the requests' lifetimes together.
#include "game/ui/CurlHttpClient.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace {

// Turns seconds into the whole milliseconds curl expects: 10.0 gives 10000.
long Milliseconds(double seconds) {
    // Written as a negated comparison so that NaN, like zero and negative values, ends up here.
    if (!(seconds > 0.0)) return 1;  // curl reads 0 as "no limit"
    // Rounding up keeps a tiny limit from becoming 0: 0.0004 s is 0.4 ms and gives 1. The upper
    // bound is one day in milliseconds, which keeps the cast within a 32-bit long.
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
}

// One transfer, from set-up to its result. The constructor prepares it, Poll drives it, and Finish
// or Fail sets done_, after which the response stays as it is. curl holds pointers to this object
// and to errorText_, so it must stay at one address for its whole life.
class CurlRequest : public HttpClient::Request {
  public:
    CurlRequest(const std::string& url, const HttpClient::Limits& limits) : maxBytes_(limits.maxBytes) {
        static std::once_flag once;
        // curl's global set-up has to come before the first handle; call_once keeps it to one run
        // even if requests start on several threads.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        easy_ = curl_easy_init();
        multi_ = curl_multi_init();
        if (!easy_ || !multi_) {
            Fail("the network library could not start");
            return;
        }
        // Finish reads an empty text as "curl left no message".
        errorText_[0] = '\0';
        // The chain stops at the first option curl refuses, so a libcurl that lacks one of them
        // gives a failed request instead of one that runs without that limit.
        bool set = curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                   // Only https, also after a redirect: no plain http, no file:, no other scheme.
                   curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 3L) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                                    Milliseconds(limits.connectTimeoutSeconds)) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeoutSeconds)) ==
                       CURLE_OK &&
                   // A declared length over the cap is refused before any of the body comes.
                   curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_)) ==
                       CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_USERAGENT, "quibo-abc/" QUIBO_VERSION) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Write) == CURLE_OK &&
                   curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
        // Without a file of its own the request keeps curl's default certificate authorities.
        if (set && !limits.caFile.empty())
            set = curl_easy_setopt(easy_, CURLOPT_CAINFO, limits.caFile.c_str()) == CURLE_OK;
        if (!set) {
            Fail("the request could not be set up");
            return;
        }
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            Fail("the request could not be started");
            return;
        }
        // The destructor may detach the handle only if it was really added.
        added_ = true;
    }

    // Dropping an unfinished request aborts its transfer. The easy handle leaves the multi handle
    // before either is cleaned up, and the checks cover a constructor that gave up halfway.
    ~CurlRequest() override {
        if (added_) curl_multi_remove_handle(multi_, easy_);
        if (easy_) curl_easy_cleanup(easy_);
        if (multi_) curl_multi_cleanup(multi_);
    }

    bool Poll() override {
        // Also covers a request that failed in the constructor, whose handles may be null.
        if (done_) return true;
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            Fail("the transfer broke down");
            return true;
        }
        int queued = 0;
        // curl_multi_perform reports only trouble with the multi handle itself; how the transfer
        // ended, well or badly, comes as a message in this queue.
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
            if (msg->msg == CURLMSG_DONE) Finish(msg->data.result);
        return done_;
    }

    const HttpClient::Response& response() const override { return response_; }

  private:
    // curl calls this from inside curl_multi_perform, once for each piece of the body. It holds
    // the cap for answers that declare no length.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<CurlRequest*>(self);
        size_t n = size * count;
        // Compares with the room left, which cannot wrap below zero. With a cap of 100 and 90
        // bytes stored, a piece of 10 is taken and one of 11 ends the transfer.
        if (n > r->maxBytes_ - std::min(r->maxBytes_, r->body_.size())) {
            r->tooLarge_ = true;
            return 0;  // anything but n ends the transfer
        }
        r->body_.append(data, n);
        return n;
    }

    void Finish(CURLcode code) {
        done_ = true;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response_.status);
        // Asked first, because a piece refused by Write reaches curl as a plain write error, whose
        // text would hide the real reason.
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            response_.error = "the answer is larger than " + std::to_string(maxBytes_) + " bytes";
        } else if (code != CURLE_OK) {
            response_.error = errorText_[0] ? errorText_ : curl_easy_strerror(code);
        } else if (response_.status != 200) {
            response_.error = "the server answered " + std::to_string(response_.status);
        } else {
            response_.ok = true;
            // The body is handed over only here, so a failed request never shows a partial one.
            response_.body = std::move(body_);
        }
        body_.clear();
    }

    // Ends a request that has no curl result to report; ok stays false and the status stays 0.
    void Fail(const char* why) {
        done_ = true;
        response_.error = why;
    }

    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    bool added_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    size_t maxBytes_;
    std::string body_;
    HttpClient::Response response_;
    // curl writes here during the transfer, so the buffer must outlive the easy handle; the
    // destructor cleans that up before the members go.
    char errorText_[CURL_ERROR_SIZE];
};

}  // namespace

// Set-up trouble does not show here: the caller still gets a request, whose first Poll returns
// true with the error in its response.
std::unique_ptr<HttpClient::Request> CurlHttpClient::Get(const std::string& url, const Limits& limits) {
    return std::make_unique<CurlRequest>(url, limits);
}
