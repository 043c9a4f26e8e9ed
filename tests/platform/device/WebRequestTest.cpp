/*
 * Checks the web requesters by what a caller can observe: CurlWebRequest runs over real sockets
 * against a small server in the test process, while the fake and offline ones need no network. Get
 * hands back a shared WebOperation at once; later Poll calls fill in its response and run the
 * optional callback. The tests therefore start a request, poll until isDone, then compare outcome,
 * status, body and error. Requests made inside a callback must wait for a later Poll, which both
 * the fake and the offline tests check.
 */
#include <chrono>
#include <memory>
#include <thread>

#include "DeviceFixture.h"
#include "LocalHttpServer.h"
#include "platform/core/Object.h"
#include "platform/device/CurlWebRequest.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/OfflineWebRequest.h"

namespace engine::test {
namespace {

using Outcome = WebResponse::Outcome;

class CurlWebRequestTest : public DeviceTest {
 protected:
  // Polls (as the frame would) until the operation is answered; false after a generous guard.
  bool PollUntilDone(const std::shared_ptr<WebOperation>& op) {
    // At least 5 ms pass per round, so 2000 rounds give up after roughly 10 seconds instead of
    // hanging the test run.
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
      // The flag is up just while Poll runs, so a callback that reads it can tell whether Poll
      // itself called it.
      insidePoll = true;
      web.Poll();
      insidePoll = false;
      if (!op->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return op->isDone();
  }

  CurlWebRequest web;
  bool insidePoll = false;
};

TEST_F(CurlWebRequestTest, AnAnswerArrivesOnTheMainThreadDuringPoll) {
  LocalHttpServer server(LocalHttpServer::Response(200, "OK", "hello"));
  const auto mainThread = std::this_thread::get_id();
  int calls = 0;
  bool onMainThreadInPoll = false;
  auto op = web.Get(server.Url("/generate_204"), 5.0f, [&](const WebResponse& r) {
    ++calls;
    // Both halves matter: the right thread alone would not show that the callback waited for Poll.
    onMainThreadInPoll = std::this_thread::get_id() == mainThread && insidePoll;
    EXPECT_TRUE(r.ok());
  });
  ASSERT_TRUE(PollUntilDone(op));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMainThreadInPoll);
  EXPECT_TRUE(op->response().ok());
  EXPECT_EQ(op->response().statusCode, 200);
  EXPECT_EQ(op->response().body, "hello");
  EXPECT_NE(server.firstRequest().find("GET /generate_204 HTTP/1.1"), std::string::npos);
  // One more Poll after the answer must not run the callback again.
  web.Poll();
  EXPECT_EQ(calls, 1);  // answered once
}

TEST_F(CurlWebRequestTest, FailuresAreReportedAsErrorsNeverAsSuccess) {
  LocalHttpServer notFound(LocalHttpServer::Response(404, "Not Found", "nothing here"));
  LocalHttpServer silent("");
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/";
  struct Case {
    const char* what;
    std::string url;
    float timeout;
    Outcome outcome;
    // Stays 0 when no HTTP answer arrived at all; the 404 case has a status because the server did
    // reply.
    long status;
  };
  const Case cases[] = {
      {"an HTTP error", notFound.Url(), 5.0f, Outcome::ProtocolError, 404},
      {"nothing listening", refused, 5.0f, Outcome::ConnectionError, 0},
      {"no answer in time", silent.Url(), 0.3f, Outcome::TimedOut, 0},
      {"not a web address", "file:///etc/hostname", 5.0f, Outcome::ConnectionError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No callback is given here, so the result is read from the operation alone.
    auto op = web.Get(c.url, c.timeout);
    ASSERT_TRUE(PollUntilDone(op));
    const WebResponse& r = op->response();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.outcome, c.outcome) << OutcomeName(r.outcome) << ": " << r.error;
    EXPECT_EQ(r.statusCode, c.status);
    EXPECT_FALSE(r.error.empty());
    // Holds for the 404 too: its server sends "nothing here", yet an error response carries no
    // body.
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(CurlWebRequestTest, GetReturnsAtOnceWhileTheServerKeepsSilent) {
  LocalHttpServer silent("");
  auto op = web.Get(silent.Url(), 0.5f);
  EXPECT_FALSE(op->isDone());
  web.Poll();
  EXPECT_FALSE(op->isDone());  // the frame goes on; the answer comes later
  ASSERT_TRUE(PollUntilDone(op));
  EXPECT_EQ(op->response().outcome, Outcome::TimedOut);
  // The timed-out request reached the server once, so it was not retried behind the caller's back.
  EXPECT_EQ(silent.requests(), 1);
}

TEST_F(CurlWebRequestTest, AnOversizedAnswerIsAnError) {
  // One byte over the limit, the smallest body that must be refused.
  LocalHttpServer big(LocalHttpServer::Response(200, "OK", std::string(CurlWebRequest::MAX_BODY_BYTES + 1, 'x')));
  auto op = web.Get(big.Url(), 10.0f);
  ASSERT_TRUE(PollUntilDone(op));
  EXPECT_EQ(op->response().outcome, Outcome::ConnectionError);
  // The outcome is the same as for a refused connection, so the text is what shows that the size
  // was the cause.
  EXPECT_NE(op->response().error.find("longer"), std::string::npos) << op->response().error;
  EXPECT_TRUE(op->response().body.empty());
}

TEST_F(CurlWebRequestTest, RequestsBeyondTheLimitWaitForTheirTurn) {
  LocalHttpServer silent("");
  std::vector<std::shared_ptr<WebOperation>> ops;
  // Nothing is polled in this loop, so Get itself must start requests up to the limit and queue
  // the two extra ones.
  for (std::size_t i = 0; i < CurlWebRequest::MAX_IN_FLIGHT + 2; ++i) ops.push_back(web.Get(silent.Url(), 0.2f));
  EXPECT_EQ(web.running(), CurlWebRequest::MAX_IN_FLIGHT);
  EXPECT_EQ(web.waiting(), 2u);
  // All operations share one requester, so polling for the first also moves the others on and lets
  // the queued ones start.
  for (const auto& op : ops) {
    ASSERT_TRUE(PollUntilDone(op));
    EXPECT_EQ(op->response().outcome, Outcome::TimedOut);
  }
  EXPECT_EQ(web.running(), 0u);
  EXPECT_EQ(web.waiting(), 0u);
}

TEST_F(CurlWebRequestTest, TheCallbackOfAGoneOwnerIsSkipped) {
  LocalHttpServer server(LocalHttpServer::Response(200, "OK", "hi"));
  auto owner = std::make_unique<Object>();
  bool called = false;
  auto op = web.Get(server.Url(), 5.0f, [&](const WebResponse&) { called = true; }, owner.get());
  // The owner dies before the first Poll, so the callback cannot have run yet; the operation must
  // still receive its answer.
  owner.reset();
  ASSERT_TRUE(PollUntilDone(op));
  EXPECT_FALSE(called);
  EXPECT_TRUE(op->response().ok());
}

TEST_F(CurlWebRequestTest, ShuttingDownAbortsARequestStillRunning) {
  LocalHttpServer silent("");
  bool called = false;
  std::shared_ptr<WebOperation> op;
  {
    // The inner scope destroys the requester while op, held by shared_ptr, lives on to be
    // inspected.
    CurlWebRequest shortLived;
    op = shortLived.Get(silent.Url(), 60.0f, [&](const WebResponse&) { called = true; });
    // Waits up to about a second for the server to see the request, so that the destructor meets a
    // transfer under way and not one still to start.
    for (int i = 0; i < 200 && silent.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }  // returns long before the 60 s time-out
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(called);
}

TEST_F(DeviceTest, FakeWebRequestAnswersAsToldAtTheNextPoll) {
  FakeWebRequest web;
  // Sets the answer for this one address; the other address keeps the fake's default, a success.
  web.SetAnswerFor("https://down.example/", FakeWebRequest::Error(Outcome::TimedOut, "too slow"));
  std::vector<std::string> seen;
  auto up = web.Get("https://up.example/", 2.0f);
  auto down = web.Get("https://down.example/", 2.0f, [&](const WebResponse& r) {
    seen.push_back(OutcomeName(r.outcome));
    web.Get("https://down.example/", 2.0f);  // asking again from the callback
  });
  EXPECT_FALSE(up->isDone());
  web.Poll();
  EXPECT_TRUE(up->response().ok());
  EXPECT_EQ(down->response().outcome, Outcome::TimedOut);
  EXPECT_EQ(seen, std::vector<std::string>{"timed out"});
  EXPECT_EQ(web.waiting(), 1u);  // the new request waits for the next Poll
  // The log keeps answered and waiting requests alike: two from the test and one from the
  // callback.
  ASSERT_EQ(web.requests.size(), 3u);
  EXPECT_FLOAT_EQ(web.requests[0].timeoutSeconds, 2.0f);

  // While hold is set, Poll answers nothing and the request stays queued until AnswerNext is
  // called; with the queue empty, AnswerNext returns false.
  web.hold = true;
  web.Poll();
  EXPECT_EQ(web.waiting(), 1u);
  EXPECT_TRUE(web.AnswerNext(FakeWebRequest::Ok("late")));
  EXPECT_FALSE(web.AnswerNext());
}

TEST_F(DeviceTest, OfflineEveryRequestFailsAtTheNextPollNeverAsSuccess) {
  OfflineWebRequest web;
  int calls = 0;
  std::shared_ptr<WebOperation> again;
  auto first = web.Get("https://www.example.com/generate_204", 2.0f, [&](const WebResponse& r) {
    ++calls;
    EXPECT_FALSE(r.ok());
    // Keeps the nested operation so the test can see it unanswered after this Poll and answered
    // after the next.
    again = web.Get("https://www.example.com/generate_204", 2.0f);  // asking again from the callback
  });
  EXPECT_FALSE(first->isDone());
  web.Poll();
  ASSERT_TRUE(first->isDone());
  EXPECT_EQ(first->response().outcome, Outcome::ConnectionError);
  EXPECT_EQ(first->response().error, OfflineWebRequest::ERROR_TEXT);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->isDone()) << "answered at the next Poll, not inside this one";
  web.Poll();
  EXPECT_TRUE(again->isDone());
}

}  // namespace
}  // namespace engine::test
