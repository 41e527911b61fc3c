/*
 * Builds the sign-in ground. The app is made without set-up so the in-memory credential store can
 * be put on the shell first, and only then is set-up run. Helpers read recorded events, pull the
 * port out of an opened link, store a session record and probe a loopback port.
 */
#include "support/sign_in_fixture.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <stdexcept>

#include "app/setup.hpp"
#include "auth/session_store.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::testing {

namespace {
Config service_config(test::FakeService& service) {
  Config config = hermetic_config();
  config.serverUrl = service.base_url();
  return config;
}
}  // namespace

// `credentials` is declared before `app`, so a shared store is in place before set-up reads it.
// Any set-up error is thrown.
SignInFixture::SignInFixture(bool follow_links, std::shared_ptr<FakeCredentialStore> shared)
    : credentials(shared ? std::move(shared) : std::make_shared<FakeCredentialStore>()),
      app(service_config(service), false) {
  app.app().shell().set_credentials(credentials);
  if (auto state = setup_app(app.app(), app.data_folders()); !state)
    throw std::runtime_error("set-up failed: " + state.error());
  if (follow_links) app.browser().on_open([this](const std::string& link) { browser.follow(link); });
}

std::vector<std::string> SignInFixture::events(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& event : app.events().events())
    if (event.name == name) out.push_back(event.payload);
  return out;
}

unsigned short SignInFixture::announced_port(std::size_t n) {
  const std::string link = app.browser().opened().at(n);
  // For "…?port=51234&x=1" the position lands on '5', and the text up to '&' gives 51234; with no
  // '&' the rest of the link is taken.
  const auto at = link.find("port=") + 5;
  return static_cast<unsigned short>(std::stoi(link.substr(at, link.find('&', at) - at)));
}

void SignInFixture::store(const std::string& kind, const std::string& token, const test::FakeAccount& account) {
  // `kind` and `token` are pasted into the JSON as they are, so they must need no escaping.
  auto record = read_stored(R"({"kind":")" + kind + R"(","token":")" + token + R"(","account":)" +
                            test::account_json(account) + "}");
  if (!record || !store_session(*credentials, *record)) throw std::runtime_error("cannot store the record");
}

bool port_open(unsigned short port) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  boost::system::error_code ec;
  // The error_code overload reports a refused connection without throwing.
  socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port}, ec);
  return !ec;
}

}  // namespace tarnwick::testing
