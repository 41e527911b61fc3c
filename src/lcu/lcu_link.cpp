/*
 * Builds the link's HTTP client for the loopback address and wraps it, together with the root
 * file, in a new shared LcuLink.
 */
#include "lcu/lcu_link.hpp"

namespace tarnwick {

Result<std::shared_ptr<LcuLink>> LcuLink::create(boost::asio::any_io_executor executor, std::string root_cert_file) {
  net::HttpClientOptions options;
  options.user_agent = "";
  options.default_timeout = std::chrono::seconds(10);
  options.ca_file = root_cert_file;
  options.verify_host = false;
  options.use_env_proxy = false;
  auto http = net::HttpClient::create(std::move(executor), std::move(options));
  // A client that cannot be built gives no link, only its error text.
  if (!http) return fail(http.error());
  return std::make_shared<LcuLink>(std::move(*http), std::move(root_cert_file));
}

}  // namespace tarnwick
