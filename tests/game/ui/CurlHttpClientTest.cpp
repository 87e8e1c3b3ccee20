// The HTTPS client against a loopback server that plays honest and hostile: only a whole 200 answer
// over a verified https connection within the size cap and the timeouts comes back as ok.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AppPromoteServer.h"
#include "game/ui/AppPromote.h"
#include "game/ui/CurlHttpClient.h"

namespace qe::test {
namespace {

// Most cases start a loopback server that plays a named scenario, send a GET through Fetch and
// check the response's ok, body and error together, so a failure must be both complete and for the
// expected reason. Fetch turns a polled request into a blocking call: it polls until the request
// ends, or records a test failure and returns a default response after 20 seconds. TestLimits
// supplies the caps and the certificate authority, and a case changes its own copy before
// fetching. The server has to outlive the Fetch that talks to it.
HttpClient::Response Fetch(const std::string& url, HttpClient::Limits limits) {
    CurlHttpClient client;
    std::unique_ptr<HttpClient::Request> request = client.Get(url, limits);
    // A bound far past every timeout below, so a client that hangs fails the test instead of the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->Poll()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the request to " << url << " never ended";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request->response();
}

HttpClient::Limits TestLimits() {
    HttpClient::Limits limits;
    limits.maxBytes = AppPromote::kListMaxBytes;
    limits.connectTimeoutSeconds = 2.0;
    // The trickle scenario runs into this limit: at one byte a second, the answer cannot finish
    // within 1.5 seconds.
    limits.totalTimeoutSeconds = 1.5;
    limits.caFile = AppPromoteServer::CaFile();
    return limits;
}

TEST(CurlHttpClientTest, AVerifiedAnswerComesWholeAlsoThroughAnHttpsRedirect) {
    for (const char* scenario : {"good", "redirect-https"}) {
        SCOPED_TRACE(scenario);
        AppPromoteServer server(scenario);
        ASSERT_TRUE(server.running());
        HttpClient::Response r = Fetch(server.origin() + AppPromote::LIST_PATH, TestLimits());
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.body.find("\"ListApp\""), std::string::npos) << r.body;
    }
}

TEST(CurlHttpClientTest, HostileAnswersFailWithNothingInTheBody) {
    struct Case {
        const char* scenario;
        const char* cert;
        const char* why;
        const char* errorHas;  // so each fails for its own reason, not for some other
        // The default lets a row leave this out; the one row that sets false gets no authority
        // file.
        bool trustTestAuthority = true;
    };
    const Case cases[] = {
        {"good", "othername", "a certificate for another name", "subject name"},
        {"good", "expired", "an expired certificate", "expired"},
        {"good", "good", "a certificate authority the system does not trust", "issuer certificate", false},
        {"redirect-http", "good", "a redirect to http:", "\"http\" not supported"},
        {"redirect-file", "good", "a redirect to file:", "\"file\" not supported"},
        {"huge-declared", "good", "100 MB announced", "larger than 65536 bytes"},
        {"huge", "good", "100 MB sent without a length", "larger than 65536 bytes"},
        {"trickle", "good", "one byte a second", "timed out"},
        {"notfound", "good", "a list sent with 404", "answered 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AppPromoteServer server(c.scenario, c.cert);
        ASSERT_TRUE(server.running());
        HttpClient::Limits limits = TestLimits();
        // The certificate itself stays the good one here, so the failure comes from the unknown
        // issuer and not from the name or the date.
        if (!c.trustTestAuthority) limits.caFile.clear();
        HttpClient::Response r = Fetch(server.origin() + AppPromote::LIST_PATH, limits);
        EXPECT_FALSE(r.ok);
        // Bytes that arrived before the failure must be dropped too, as when the huge answer
        // passes the cap midway.
        EXPECT_TRUE(r.body.empty()) << r.body.size() << " bytes kept";
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
}

TEST(CurlHttpClientTest, OnlyHttpsIsSpokenAndABodyPastTheCapFailsInsteadOfBeingCut) {
    AppPromoteServer server("good");
    ASSERT_TRUE(server.running());
    // The http address uses the running server's port, so a missing listener cannot be the reason
    // it fails.
    for (std::string url : {"http://127.0.0.1:" + std::to_string(server.port()) + AppPromote::LIST_PATH,
                            std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(url);
        HttpClient::Response r = Fetch(url, TestLimits());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.empty());
    }
    HttpClient::Limits tight = TestLimits();
    // A client that cut the body would return 20 bytes with ok set; this one must fail and keep
    // none.
    tight.maxBytes = 20;  // the good list is longer
    HttpClient::Response r = Fetch(server.origin() + AppPromote::LIST_PATH, tight);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("larger than 20 bytes"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace qe::test
