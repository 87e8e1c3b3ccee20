// One easy handle in its own multi handle per request: a request is a few per scene, so sharing a
// multi handle would buy nothing and would tie the requests' lifetimes together. libcurl is loaded
// with the first request: the shipped game names no promotion host, and linking it would load it and
// the thirty-odd libraries it needs at every start, --version included.
#include "game/ui/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>
#include <type_traits>

namespace {

// The libcurl functions a request uses, from the system's libcurl (the soname it is built against,
// found the way the dynamic linker finds libraries). Null when it is missing, too old for the
// options a request must set, or lacks a function: the request then fails and nothing is fetched.
struct Curl {
    using GlobalInit = CURLcode (*)(long);
    using VersionInfo = curl_version_info_data* (*)(CURLversion);
    using EasyInit = CURL* (*)();
    using EasySetopt = CURLcode (*)(CURL*, CURLoption, ...);
    using EasyGetinfo = CURLcode (*)(CURL*, CURLINFO, ...);
    using EasyCleanup = void (*)(CURL*);
    using EasyStrerror = const char* (*)(CURLcode);
    using MultiInit = CURLM* (*)();
    using MultiHandle = CURLMcode (*)(CURLM*, CURL*);
    using MultiPerform = CURLMcode (*)(CURLM*, int*);
    using MultiInfoRead = CURLMsg* (*)(CURLM*, int*);
    using MultiCleanup = CURLMcode (*)(CURLM*);
    GlobalInit global_init = nullptr;
    VersionInfo version_info = nullptr;
    EasyInit easy_init = nullptr;
    EasySetopt easy_setopt = nullptr;
    EasyGetinfo easy_getinfo = nullptr;
    EasyCleanup easy_cleanup = nullptr;
    EasyStrerror easy_strerror = nullptr;
    MultiInit multi_init = nullptr;
    MultiHandle multi_add_handle = nullptr;
    MultiHandle multi_remove_handle = nullptr;
    MultiPerform multi_perform = nullptr;
    MultiInfoRead multi_info_read = nullptr;
    MultiCleanup multi_cleanup = nullptr;

    static const Curl* Get() {
        static const Curl* loaded = []() -> const Curl* {
            // Kept loaded for the rest of the run: requests may start in any scene.
            void* so = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
            if (!so) return nullptr;
            static Curl c;
            auto find = [so](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
                return fn != nullptr;
            };
            bool all = find(c.global_init, "curl_global_init") && find(c.version_info, "curl_version_info") &&
                       find(c.easy_init, "curl_easy_init") && find(c.easy_setopt, "curl_easy_setopt") &&
                       find(c.easy_getinfo, "curl_easy_getinfo") &&
                       find(c.easy_cleanup, "curl_easy_cleanup") &&
                       find(c.easy_strerror, "curl_easy_strerror") && find(c.multi_init, "curl_multi_init") &&
                       find(c.multi_add_handle, "curl_multi_add_handle") &&
                       find(c.multi_remove_handle, "curl_multi_remove_handle") &&
                       find(c.multi_perform, "curl_multi_perform") &&
                       find(c.multi_info_read, "curl_multi_info_read") &&
                       find(c.multi_cleanup, "curl_multi_cleanup");
            // The scheme limits a request sets by name came with 7.85.
            const curl_version_info_data* v = all ? c.version_info(CURLVERSION_NOW) : nullptr;
            if (!v || v->version_num < 0x075500) return nullptr;
            if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
            return &c;
        }();
        return loaded;
    }
};

// Turns seconds into the whole milliseconds curl expects: 10.0 gives 10000.
long Milliseconds(double seconds) {
    // Written as a negated comparison so that NaN, like zero and negative values, ends up here.
    if (!(seconds > 0.0)) return 1;  // curl reads 0 as "no limit"
    // Rounding up keeps a tiny limit from becoming 0: 0.0004 s is 0.4 ms and gives 1. The upper
    // bound is one day in milliseconds, which keeps the cast within a 32-bit long.
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
}

class CurlRequest : public HttpClient::Request {
  public:
    CurlRequest(const std::string& url, const HttpClient::Limits& limits) : maxBytes_(limits.maxBytes) {
        curl_ = Curl::Get();
        if (!curl_) {
            Fail("the network library (libcurl 7.85 or later) is missing");
            return;
        }
        easy_ = curl_->easy_init();
        multi_ = curl_->multi_init();
        if (!easy_ || !multi_) {
            Fail("the network library could not start");
            return;
        }
        errorText_[0] = '\0';
        bool set = curl_->easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                   // Only https, also after a redirect: no plain http, no file:, no other scheme.
                   curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_MAXREDIRS, 3L) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                                      Milliseconds(limits.connectTimeoutSeconds)) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeoutSeconds)) ==
                       CURLE_OK &&
                   // A declared length over the cap is refused before any of the body comes.
                   curl_->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_)) ==
                       CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_USERAGENT, "quibo-abc/" QUIBO_VERSION) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Write) == CURLE_OK &&
                   curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
        if (set && !limits.caFile.empty())
            set = curl_->easy_setopt(easy_, CURLOPT_CAINFO, limits.caFile.c_str()) == CURLE_OK;
        if (!set) {
            Fail("the request could not be set up");
            return;
        }
        if (curl_->multi_add_handle(multi_, easy_) != CURLM_OK) {
            Fail("the request could not be started");
            return;
        }
        added_ = true;
    }

    ~CurlRequest() override {
        if (added_) curl_->multi_remove_handle(multi_, easy_);
        if (easy_) curl_->easy_cleanup(easy_);
        if (multi_) curl_->multi_cleanup(multi_);
    }

    bool Poll() override {
        if (done_) return true;
        int running = 0;
        if (curl_->multi_perform(multi_, &running) != CURLM_OK) {
            Fail("the transfer broke down");
            return true;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_->multi_info_read(multi_, &queued))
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
        curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response_.status);
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            response_.error = "the answer is larger than " + std::to_string(maxBytes_) + " bytes";
        } else if (code != CURLE_OK) {
            response_.error = errorText_[0] ? errorText_ : curl_->easy_strerror(code);
        } else if (response_.status != 200) {
            response_.error = "the server answered " + std::to_string(response_.status);
        } else {
            response_.ok = true;
            response_.body = std::move(body_);
        }
        body_.clear();
    }

    // Ends a request that has no curl result to report; ok stays false and the status stays 0.
    void Fail(const char* why) {
        done_ = true;
        response_.error = why;
    }

    const Curl* curl_ = nullptr;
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
