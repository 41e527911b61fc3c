// Export, open and share: moving settings documents between the League
// client, files and the service.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fs/files.hpp"
#include "game_settings/file_choice.hpp"
#include "game_settings/game_settings.hpp"
#include "core/json/json.hpp"
#include "runtime/runtime.hpp"
#include "server/service_request.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

namespace {

constexpr std::string_view kDialogFilterName = "Tarnwick settings (*.tarnwick-settings)";
constexpr std::string_view kDialogFilterPattern = "*.tarnwick-settings";
constexpr std::string_view kExtension = "tarnwick-settings";

// A JSON-string answer escapes the document's quotes and may spell any
// character as \uXXXX; six bytes per byte bounds every such form.
constexpr std::size_t kMaxShareAnswerBytes = 6 * kMaxDocumentBytes + 64;

// Characters dropped from a game name before it becomes a file name: those Windows forbids in file
// names, ASCII control characters and C1 control characters.
bool removed_from_name(char32_t c) {
  return c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' ||
         c == '|' || c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// A regular file of at most kMaxDocumentBytes, read whole; anything else is
// not a settings file. Opened without blocking so a FIFO cannot stall us.
Result<std::string> read_document_file(const std::string& path) {
  const auto refused = [] { return fail(std::string(kNotASettingsFile)); };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return refused();
  // Closes the descriptor on every return path below, including the early refusals.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info{};
  // Only a regular file within the limit passes this check. The read below checks the size again,
  // because the file can change after fstat.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kMaxDocumentBytes))
    return refused();
  // The buffer is one byte longer than the limit, so a file that grew past the limit shows up as
  // over-long without reading all of it.
  std::string bytes(kMaxDocumentBytes + 1, '\0');
  std::size_t used = 0;
  while (used < bytes.size()) {
    const auto got = ::read(fd, bytes.data() + used, bytes.size() - used);
    // A read interrupted by a signal is retried. Any other error refuses the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refused();
    // Zero bytes means end of file, and the loop also ends once the buffer is full.
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > kMaxDocumentBytes) return refused();  // grew after the size was taken
  bytes.resize(used);
  return bytes;
}

// The part after the last '/', made valid UTF-8 so the preview can show it as the file name.
std::string last_component(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return text::lossy_utf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

// For example, "Ab:c?" becomes "Abc settings.tarnwick-settings". A name that is empty, or that
// loses every character, gives "My settings.tarnwick-settings".
std::string default_export_name(std::string_view game_name) {
  std::string kept;
  std::size_t pos = 0;
  while (pos < game_name.size()) {
    const std::size_t start = pos;
    auto c = text::next_code_point(game_name, pos);
    // An invalid byte is skipped on its own, so the valid characters after it are still kept.
    if (!c) pos = start + 1;
    else if (!removed_from_name(*c)) kept.append(game_name.substr(start, pos - start));
  }
  // Trimming happens after removal, so spaces left at the ends by removed characters are dropped
  // too.
  const std::string_view name = text::trim(kept);
  return (name.empty() ? std::string("My") : std::string(name)) + " settings." + std::string(kExtension);
}

// Copies the pointer under the lock. A caller's copy keeps that document alive even if a later
// open replaces opened_.
std::shared_ptr<const OpenedSettings> GameSettings::opened() const {
  std::lock_guard lock(opened_mutex_);
  return opened_;
}

std::string GameSettings::share_link_message() const {
  return "That doesn't look like a Tarnwick share link (" + ports_.share_web_host + "/s/\u2026).";
}

namespace {

struct CurrentDocument {
  bj::value document;
  std::string from;
};

// Fails only when reading the client settings fails. The game name and the port's clock fill from
// and exportedAt.
Task<Result<CurrentDocument>> current_document(GameSettingsPorts ports) {
  auto settings = co_await read_client_settings(ports.lcu, *ports.runtime, ports.install_dir);
  if (!settings) co_return fail(settings.error());
  std::string from = co_await lcu_current_game_name(ports.lcu);
  auto document = build_settings_document(*settings, from, ports.app_text, format_export_time(ports.now()));
  co_return CurrentDocument{std::move(document), std::move(from)};
}

// Reads and checks a document on the blocking pool: it may be a megabyte.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<Result<OpenedSettings>> parse_on_pool(Runtime& runtime, std::string bytes) {
  // The bytes are moved into the job, so they live as long as the job on the pool.
  auto job = [bytes = std::move(bytes)] { return parse_settings_document(bytes); };
  co_return co_await runtime.run_blocking(std::move(job));
}

}  // namespace

// Answers the saved path, or no value when the dialog returns no path. The document is built
// before the dialog, so a failed settings read shows no dialog.
Task<Result<std::optional<std::string>>> GameSettings::export_to_file(std::shared_ptr<platform::FileDialogs> dialogs) {
  auto current = co_await current_document(ports_);
  if (!current) co_return fail(current.error());
  platform::FileDialogRequest request{platform::FileDialogMode::Save,
                                     "Import Settings from LoL Client",
                                     std::string(kDialogFilterName),
                                     std::string(kDialogFilterPattern),
                                     default_export_name(current->from),
                                     std::string(kExtension)};
  auto path = co_await choose_file(std::move(dialogs), std::move(request));
  // No path answers an empty optional, not an error.
  if (!path) co_return std::optional<std::string>();

  // Through a temporary: the default name repeats, so the chosen file is
  // often the last good export, and a cut write must not empty it.
  auto write = [path = *path, text = json::write_pretty(current->document)]() -> Result<void> {
    if (auto written = fs::write_file_via_temp(path, text); !written)
      return fail("Couldn't save the file: " + written.error());
    return {};
  };
  if (auto written = co_await ports_.runtime->run_blocking(std::move(write)); !written)
    co_return fail(written.error());
  // The path is made valid UTF-8 for display.
  co_return std::optional<std::string>(text::lossy_utf8(*path));
}

Task<Result<std::optional<SettingsPreview>>> GameSettings::open_file(std::shared_ptr<platform::FileDialogs> dialogs) {
  // The gate runs before the dialog, so a failing gate shows no dialog at all.
  if (auto gate = co_await settings_ready_gate(ports_.lcu); !gate) co_return fail(gate.error());
  platform::FileDialogRequest request{platform::FileDialogMode::Open,
                                     "Export Settings to LoL Client",
                                     std::string(kDialogFilterName),
                                     std::string(kDialogFilterPattern),
                                     "",
                                     ""};
  auto path = co_await choose_file(std::move(dialogs), std::move(request));
  if (!path) co_return std::optional<SettingsPreview>();

  // Reading and parsing both run on the blocking pool. Any problem reading the file reports as not
  // a settings file.
  auto read = [path = *path]() -> Result<OpenedSettings> {
    auto bytes = read_document_file(path);
    if (!bytes) return fail(bytes.error());
    return parse_settings_document(*bytes);
  };
  auto document = co_await ports_.runtime->run_blocking(std::move(read));
  if (!document) co_return fail(document.error());
  // Shared and const, so opened_ and any earlier caller of opened() can hold the same document.
  auto shared = std::make_shared<const OpenedSettings>(std::move(*document));
  auto preview = co_await open_document(last_component(*path), std::move(shared));
  if (!preview) co_return fail(preview.error());
  co_return std::optional<SettingsPreview>(std::move(*preview));
}

Task<Result<SettingsPreview>> GameSettings::open_link(std::string link) {
  if (auto gate = co_await settings_ready_gate(ports_.lcu); !gate) co_return fail(gate.error());
  auto code = parse_share_code(link);
  if (!code) co_return fail(share_link_message());
  // The body size is bounded by kMaxShareAnswerBytes, which allows for the escaped string form.
  auto reply = co_await server_json_request(*ports_.http, *ports_.server, "GET", "/settings-share/" + *code,
                                            std::nullopt, false, kMaxShareAnswerBytes);
  // An over-long answer is reported as not a settings file instead of as a network error.
  if (!reply && reply.error() == net::kBodyTooLargeError) co_return fail(std::string(kNotASettingsFile));
  if (!reply) co_return fail(reply.error());
  // The service's answer may be the document as a JSON string or the object itself. Both become
  // text and pass the same size limit and parser as a file.
  std::string text = reply->is_string() ? std::string(reply->get_string()) : json::write(*reply);
  if (text.size() > kMaxDocumentBytes) co_return fail(std::string(kNotASettingsFile));

  auto document = co_await parse_on_pool(*ports_.runtime, std::move(text));
  if (!document) co_return fail(document.error());
  auto shared = std::make_shared<const OpenedSettings>(std::move(*document));
  // The share link takes the place of the file name in the preview.
  co_return co_await open_document(ports_.share_web_host + "/s/" + *code, std::move(shared));
}

// Compares the document with freshly read client settings over all_categories(). opened_ is
// replaced only after that read succeeds, so a failed read keeps the previously opened document.
Task<Result<SettingsPreview>> GameSettings::open_document(std::string file_name,
                                                          std::shared_ptr<const OpenedSettings> document) {
  auto current = co_await read_client_settings(ports_.lcu, *ports_.runtime, ports_.install_dir);
  if (!current) co_return fail(current.error());
  auto changes = merge_settings_categories(document->categories, all_categories(), *current);
  auto preview = settings_preview(std::move(file_name), *document, changes);
  {
    std::lock_guard lock(opened_mutex_);
    // The swap takes opened_mutex_, the same lock that opened() takes.
    opened_ = std::move(document);
  }
  co_return preview;
}

Task<Result<bj::value>> GameSettings::share_create() {
  auto current = co_await current_document(ports_);
  if (!current) co_return fail(current.error());
  // Sends the compact text of the same document that export_to_file would save.
  co_return co_await server_json_request(*ports_.http, *ports_.server, "POST", "/settings-share",
                                         json::write(current->document), true);
}

Task<Result<bj::value>> GameSettings::share_list() {
  co_return co_await server_json_request(*ports_.http, *ports_.server, "GET", "/settings-share", std::nullopt, true);
}

Task<Result<void>> GameSettings::share_delete(std::string id) {
  // The id must parse as a share code before any request, so an id that does not parse never
  // reaches the service.
  auto code = parse_share_code(id);
  if (!code) co_return fail("Unknown link.");
  auto deleted = co_await server_json_request(*ports_.http, *ports_.server, "DELETE", "/settings-share/" + *code,
                                              std::nullopt, true);
  if (!deleted) co_return fail(deleted.error());
  co_return Result<void>{};
}

}  // namespace tarnwick::game_settings
