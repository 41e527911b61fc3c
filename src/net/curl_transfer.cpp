#include "net/curl_transfer.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace tarnwick::net::detail {

namespace {

// Loopback always bypasses proxies: the League client, the sign-in callback
// and every test peer live there, and a proxy cannot reach them.
constexpr std::string_view kLoopbackHosts = "127.0.0.1,localhost,::1";

bool iequals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return lower(x) == lower(y);
  });
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

bool has_header(const Headers& headers, std::string_view name) {
  return std::ranges::any_of(headers, [&](const auto& h) { return iequals(h.first, name); });
}

// Setting CURLOPT_NOPROXY replaces what curl would read from no_proxy, so the
// environment's list is merged in, as curl reads it (lower case first).
std::string no_proxy_list() {
  const char* env = std::getenv("no_proxy");
  if (!env || !*env) env = std::getenv("NO_PROXY");
  std::string_view extra = env ? trim(env) : std::string_view{};
  if (extra == "*") return "*";
  std::string list(kLoopbackHosts);
  if (!extra.empty()) {
    list += ',';
    list += extra;
  }
  return list;
}

Result<void> check(CURLcode code, std::string_view what) {
  if (code == CURLE_OK) return {};
  return fail(std::string(what) + ": " + curl_easy_strerror(code));
}

}  // namespace

Transfer::Transfer(HttpRequest request, std::size_t max_body_default, Completion done)
    : request_(std::move(request)),
      easy_(curl_easy_init()),
      max_body_(request_.max_body     ? request_.max_body
                : max_body_default ? max_body_default
                                   : std::numeric_limits<std::size_t>::max()),
      done_(std::move(done)) {}

Result<void> Transfer::configure(const TransferDefaults& defaults) {
  CURL* e = easy_.get();
  if (!e) return fail("cannot create a curl handle");

  // curl copies the strings given to setopt (the body too, through
  // COPYPOSTFIELDS) but not the header list, which the transfer keeps.
  std::string_view method = request_.method;
  std::string proxy_hosts = no_proxy_list();
  auto timeout = request_.timeout.count() > 0 ? request_.timeout : defaults.timeout;

  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, option, value);
  };
  set(CURLOPT_URL, request_.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TCP_NODELAY, 1L);  // the default of this libcurl; requests are small and must not wait
  set(CURLOPT_ERRORBUFFER, error_);
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_ACCEPT_ENCODING, "");  // every coding this libcurl decodes (gzip, br, ...)
  if (timeout.count() > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  if (!defaults.user_agent.empty()) set(CURLOPT_USERAGENT, defaults.user_agent.c_str());

  if (defaults.use_env_proxy) {
    set(CURLOPT_NOPROXY, proxy_hosts.c_str());
  } else {
    set(CURLOPT_PROXY, "");  // also ignores the environment
  }

  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, defaults.verify_host ? 2L : 0L);
  if (!defaults.ca_pem.empty()) {
    curl_blob blob{const_cast<char*>(defaults.ca_pem.data()), defaults.ca_pem.size(), CURL_BLOB_COPY};
    set(CURLOPT_CAINFO_BLOB, &blob);
    // Debian's curl also trusts /etc/ssl/certs by default; the given root
    // must be the only one.
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }

  bool sends_body = false;
  if (method == "GET" && !request_.body) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (request_.body || method == "POST") {
    sends_body = true;
    const std::string empty;
    const std::string& body = request_.body ? *request_.body : empty;
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    if (method != "POST") set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
  } else {
    set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
  }
  if (auto ok = check(rc, "cannot set up the request"); !ok) return ok;

  bool ok = true;
  for (const auto& [name, value] : request_.headers) {
    std::string line = name;
    line += ": ";
    line += value;
    ok = ok && header_list_.append(line.c_str());
  }
  // curl would otherwise label every body as a form and hold bodies back for
  // a "100 Continue" that simple servers never send.
  if (sends_body && !has_header(request_.headers, "Content-Type")) ok = ok && header_list_.append("Content-Type:");
  if (!has_header(request_.headers, "Expect")) ok = ok && header_list_.append("Expect:");
  if (!ok) return fail("out of memory building request headers");
  return check(curl_easy_setopt(e, CURLOPT_HTTPHEADER, header_list_.get()), "cannot set request headers");
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  std::size_t length = size * count;
  std::string_view line(data, length);
  auto& headers = t.response_.headers;
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a new response (after "100 Continue"): keep the last one's only
    const auto space = line.find(' ');
    t.final_status_line_ = space == std::string_view::npos || line.substr(space + 1, 1) != "1";
    return length;
  }
  if (line.starts_with(' ') || line.starts_with('\t')) {  // obsolete line folding
    if (!headers.empty()) {
      headers.back().second += ' ';
      headers.back().second += trim(line);
    }
    return length;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) {  // the blank line ending the block
    if (trim(line).empty() && t.final_status_line_) t.head_complete_ = true;
    return length;
  }
  headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  return length;
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  std::size_t length = size * count;
  auto& body = t.response_.body;
  if (length > t.max_body_ - std::min(body.size(), t.max_body_)) {
    t.body_too_large_ = true;
    return CURL_WRITEFUNC_ERROR;  // aborts the transfer
  }
  body.append(data, length);
  return length;
}

void Transfer::finish(CURLcode code) {
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    response_.status = status;
    done_(std::move(response_));
    return;
  }
  const std::string_view reason = code == CURLE_OPERATION_TIMEDOUT ? kTimeoutError
                                  : error_[0]                      ? std::string_view(error_)
                                                                   : std::string_view(curl_easy_strerror(code));
  if (!head_complete_ && !body_too_large_) return abort(reason);
  // Callers tell "no answer" from "an answer that broke off" by this prefix.
  std::string body_error =
      body_too_large_ ? std::string(kBodyTooLargeError) : std::string(kCutOffError) + ": " + std::string(reason);
  if (!request_.keep_head_on_body_error) return abort(body_error);
  response_.status = status;
  response_.body.clear();
  response_.body_error = std::move(body_error);
  done_(std::move(response_));
}

void Transfer::abort(std::string_view error) { done_(fail(std::string(error))); }

}  // namespace tarnwick::net::detail
