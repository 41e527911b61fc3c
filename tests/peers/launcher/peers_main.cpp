// tarnwick-peers --league-dir DIR --root-pem FILE [--max-seconds N]
//
// The fake peers of the browser tests in one process: the League client
// (HTTPS and its event WebSocket, with the client-import state), the running
// game's Live Client Data API, op.gg's MCP service and Data Dragon, all on
// 127.0.0.1 with a test root made at start. Writes the client's lockfile
// into DIR and the root's PEM to FILE, prints one JSON line with the
// addresses, and is then scripted through the control port. It stops when
// its standard input closes (its parent went), on SIGINT or SIGTERM, or
// after N seconds (default 900), whichever comes first.
#include <pthread.h>

#include <csignal>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "peers/fake_ddragon.hpp"
#include "peers/fake_league_client.hpp"
#include "peers/fake_league_client_imports.hpp"
#include "peers/fake_opgg.hpp"
#include "peers/launcher/peer_control.hpp"
#include "peers/test_certs.hpp"

using namespace tarnwick::test;

namespace {

constexpr const char* kDataVersion = "14.23.1";

struct Options {
  std::filesystem::path league_dir;
  std::filesystem::path root_pem;
  int max_seconds = 900;
};

[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "tarnwick-peers: " << why
            << "\nusage: tarnwick-peers --league-dir DIR --root-pem FILE [--max-seconds N]\n";
  std::exit(2);
}

Options read_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) usage_error(arg + " needs a value");
    std::string value = argv[++i];
    if (arg == "--league-dir") options.league_dir = value;
    else if (arg == "--root-pem") options.root_pem = value;
    else if (arg == "--max-seconds") {
      try {
        options.max_seconds = std::stoi(value);
      } catch (...) {
        usage_error("--max-seconds takes a number");
      }
    } else usage_error("unknown option " + arg);
  }
  if (options.league_dir.empty() || options.root_pem.empty()) usage_error("--league-dir and --root-pem are needed");
  if (options.max_seconds <= 0) usage_error("--max-seconds must be above 0");
  return options;
}

// The browser tests' static data: fuller than the unit-test fixtures, so a
// whole rune page and item set pass the client-import checks.
std::string views_fixture(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_FIXTURES) + "/ddragon_views/" + name, std::ios::binary);
  if (!in) usage_error("missing fixture ddragon_views/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

class StopSignal {
 public:
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  void wait(std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, bound, [this] { return stopped_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options = read_options(argc, argv);

  // The signals are taken by a thread of ours, so the peers shut down in order.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Outlives the peers: the reader threads may still touch it at exit.
  static StopSignal stop;

  try {
    std::filesystem::create_directories(options.league_dir);
    TestCertificates certs("Tarnwick Browser Test Root");
    {
      std::ofstream pem(options.root_pem, std::ios::binary | std::ios::trunc);
      pem << certs.root_pem();
      if (!pem) usage_error("cannot write " + options.root_pem.string());
    }

    FakeLeagueClient client(certs);
    FakeClientImports imports(client);
    FakeLiveGame live(certs);
    live.answer(Reply::json(R"({"errorCode":"RESOURCE_NOT_FOUND"})", 404));
    FakeOpggMcp opgg;
    FakeDataDragon ddragon;
    ddragon.versions(std::string("[\"") + kDataVersion + "\"]");
    for (const char* file : {"champion.json", "item.json", "summoner.json", "runesReforged.json"})
      ddragon.data_file(kDataVersion, file, Reply::json(views_fixture(file)));

    PeerControl control({client, imports, live, opgg});
    client.write_lockfile(options.league_dir);

    std::cout << "{\"control\":" << control.port() << ",\"lcu\":" << client.port() << ",\"liveClientBase\":\""
              << live.base_url() << "\",\"opggMcpUrl\":\"" << opgg.url() << "\",\"dataDragonBase\":\""
              << ddragon.base_url() << "\"}" << std::endl;

    std::thread([] {
      std::string ignored;
      while (std::getline(std::cin, ignored)) {
      }
      stop.stop();
    }).detach();
    std::thread([signals] {
      int taken = 0;
      sigwait(&signals, &taken);
      stop.stop();
    }).detach();
    stop.wait(std::chrono::seconds(options.max_seconds));

    std::error_code ignored;
    std::filesystem::remove(options.league_dir / "lockfile", ignored);
  } catch (const std::exception& e) {
    std::cerr << "tarnwick-peers: " << e.what() << "\n";
    return 1;
  }
  // The reader threads may still block on stdin or a signal: leave without
  // waiting for them.
  std::cout.flush();
  std::_Exit(0);
}
