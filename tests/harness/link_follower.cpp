/*
 * Follows a link as a browser would, with blocking Beast calls on a fresh io_context for each GET.
 * visit_link walks at most six URLs, fetching each loopback http URL with a port once; the
 * Location header of a 3xx answer gives the next URL. LinkFollower runs each visit on its own
 * thread and gathers the results under one mutex, notifying waiters as each visit ends.
 */
#include "harness/link_follower.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/url/parse.hpp>

namespace tarnwick::harness {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr auto kPageTimeout = std::chrono::seconds(10);

bool loopback_http(const boost::urls::url_view& url) {
  return url.scheme() == "http" && url.host() == "127.0.0.1" && url.has_port();
}

// One GET; status 0 when nothing came back.
Visit get_once(const boost::urls::url_view& url) {
  Visit page;
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.expires_after(kPageTimeout);
  asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), url.port_number());
  stream.connect(endpoint, ec);
  if (ec) return page;
  // An empty target becomes '/'.
  std::string target = url.encoded_target().empty() ? "/" : std::string(url.encoded_target());
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, std::string(url.encoded_host_and_port()));
  request.set(http::field::user_agent, "Mozilla/5.0 (tarnwick test browser)");
  http::write(stream, request, ec);
  if (ec) return page;
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response, ec);
  // end_of_stream is accepted, so a server that closes the connection right after its answer still
  // counts as reached.
  if (ec && ec != http::error::end_of_stream) return page;
  page.status = response.result_int();
  page.body = response.body();
  // The Location is handed back in urls for visit_link to follow.
  if (auto location = response.find(http::field::location); location != response.end())
    page.urls.emplace_back(location->value());
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  return page;
}

}  // namespace

Visit visit_link(const std::string& link) {
  Visit visit;
  std::string next = link;
  // Six hops allow the link plus at most five redirects. If the loop runs out, the last page's
  // status and body are kept.
  for (int hop = 0; hop < 6; ++hop) {
    visit.urls.push_back(next);
    auto url = boost::urls::parse_uri(next);
    if (!url || !loopback_http(*url)) return visit;
    Visit page = get_once(*url);
    visit.status = page.status;
    visit.body = std::move(page.body);
    // Anything but a 3xx ends the walk, and so does a 3xx with no Location. A failed GET gives
    // status 0, which also ends it.
    if (page.status < 300 || page.status >= 400 || page.urls.empty()) return visit;
    next = page.urls.front();
  }
  return visit;
}

LinkFollower::~LinkFollower() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // The threads are swapped out under the lock and joined outside it, because each thread takes
    // the same mutex to record its visit.
    threads.swap(threads_);
  }
  for (auto& thread : threads) thread.join();
}

void LinkFollower::follow(std::string link) {
  std::lock_guard lock(mutex_);
  threads_.emplace_back([this, link = std::move(link)] {
    Visit visit = visit_link(link);
    std::lock_guard inner(mutex_);
    visits_.push_back(std::move(visit));
    changed_.notify_all();
  });
}

std::vector<Visit> LinkFollower::visits() const {
  std::lock_guard lock(mutex_);
  return visits_;
}

bool LinkFollower::wait_for_visits(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked before waiting and after each wake, so a count already reached
  // returns true at once.
  return changed_.wait_for(lock, limit, [&] { return visits_.size() >= count; });
}

}  // namespace tarnwick::harness
