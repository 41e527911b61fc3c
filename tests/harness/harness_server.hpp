#pragma once
// The browser-test harness's one loopback port, routed by the Host header:
//   tarnwick.localhost  the packed page (as the window serves it, policy included)
//   ipc.localhost       the command channel, under the page bridge's rules;
//                       GET /__events is the server-sent-event stream;
//                       POST /__dialogs queues file-dialog answers (a JSON
//                       array of paths, null for a cancel), GET lists the
//                       dialogs asked for
//   ddimg.localhost     the images
// Cross-origin requests are answered for the page origin only.
#include <boost/asio/any_io_executor.hpp>

#include <functional>
#include <memory>
#include <string>

#include "app/dispatcher.hpp"
#include "ddragon/ddimg_scheme.hpp"
#include "harness/event_stream.hpp"
#include "harness/scripted_file_dialogs.hpp"
#include "page/asset_table.hpp"

namespace tarnwick::harness {

struct HarnessOptions {
  AppHandle app;
  const page::AssetTable* page;
  std::string policy;
  std::string invoke_key;
  // The harness's main thread: commands and images are handed over there,
  // as the window hands them to its GTK thread.
  boost::asio::any_io_executor shell;
  std::shared_ptr<EventStream> events;
  std::function<void(CommandRequest)> commands;
  std::function<void(const AppHandle&, std::string path, ImageResponder)> images;
  std::shared_ptr<ScriptedFileDialogs> dialogs;  // none: /__dialogs answers 404
};

class HarnessServer {
 public:
  // Listens on 127.0.0.1 with a port the system chooses, on threads of its own.
  explicit HarnessServer(HarnessOptions options);
  ~HarnessServer();  // stops serving
  HarnessServer(const HarnessServer&) = delete;
  HarnessServer& operator=(const HarnessServer&) = delete;

  unsigned short port() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick::harness
