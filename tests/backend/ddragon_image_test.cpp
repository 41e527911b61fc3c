// The ddimg image scheme against fake Data Dragon and CommunityDragon
// servers: routes, the path rule, the disk cache and the answer headers.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "app/commands/static_commands.hpp"
#include "ddragon/png_codec.hpp"
#include "fs/files.hpp"
#include "peers/fake_ddragon.hpp"
#include "runtime/runtime.hpp"
#include "support/png_images.hpp"
#include "support/test_app.hpp"

namespace tarnwick::ddragon_image_test {
namespace {

namespace stdfs = std::filesystem;
using test::FakeCommunityDragon;
using test::FakeDataDragon;

constexpr const char* kNoServer = "http://127.0.0.1:1";  // nothing listens there
// The Cache-Control value every successful answer carries, whether fetched or read from disk.
constexpr const char* kImmutable = "public, max-age=31536000, immutable";
// The start of a baseline JPEG: the start-of-image marker, a JFIF segment
// and a frame header of 2 x 1 pixels in three components; nothing later is read.
const std::string kJpegStart = std::string("\xff\xd8", 2) +
                               std::string("\xff\xe0\x00\x10" "JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
const std::string kJpegFrame = std::string("\xff\xc0\x00\x11\x08\x00\x01\x00\x02\x03" "\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
// Bytes after the frame header leave the start intact. The routes test appends each path, so every
// JPEG body is distinct.
const std::string kJpeg = kJpegStart + kJpegFrame + "-jpeg-bytes";

// Returns the value of the first header whose name matches exactly, case included, or nothing when
// no header matches.
std::optional<std::string> header(const ImageAnswer& answer, std::string_view name) {
  for (const auto& [key, value] : answer.headers)
    if (key == name) return value;
  return std::nullopt;
}

// This is the one shape of every refusal in these tests: status 404, Cache-Control no-store, no
// Content-Type and an empty body. The `what` argument labels the failure.
void expect_not_found(const ImageAnswer& answer, const std::string& what) {
  EXPECT_EQ(answer.status, 404u) << what;
  EXPECT_EQ(header(answer, "Cache-Control"), "no-store") << what;
  EXPECT_FALSE(header(answer, "Content-Type").has_value()) << what;
  EXPECT_TRUE(answer.body.empty()) << what;
}

// A 6 x 4 RGBA PNG; different seeds give different bytes, so each route's body can be told apart.
std::string png_bytes(unsigned seed) {
  return testing::write_png_as(testing::colour_content(6, 4, seed), testing::PngKind::Rgba8);
}

// The handler answers through a callback. Holding the promise in a shared_ptr keeps the callback
// copyable and lets the promise outlive this call if the answer comes after the ten-second wait.
// In that case a failure is recorded and an empty answer returned.
ImageAnswer request_image(testing::TestApp& app, std::string path) {
  auto answer = std::make_shared<std::promise<ImageAnswer>>();
  auto future = answer->get_future();
  ddimg_protocol_handler(app.app(), std::move(path), [answer](ImageAnswer a) { answer->set_value(std::move(a)); });
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "no answer";
    return {};
  }
  return future.get();
}

Config dragon_config(const std::string& data_dragon, const std::string& community_dragon) {
  Config config = testing::hermetic_config();
  config.dataDragonBase = data_dragon;
  config.communityDragonBase = community_dragon;
  return config;
}

// Serves a version list and the 14.23.1 data files so the app can load static data, which the
// versionless champion-art routes need.
class ImageSchemeTest : public ::testing::Test {
 protected:
  ImageSchemeTest() {
    ddragon_.versions(R"(["14.23.1"])");
    ddragon_.data_files("14.23.1");
  }
  ImageAnswer get(std::string path) { return request_image(app_, std::move(path)); }
  stdfs::path cache_file(const std::string& relative) const { return app_.data_dir() / "cache/ddragon" / relative; }
  // Counts only image fetches: every Data Dragon request except those under /api/ and the 14.23.1
  // data folder, plus every CommunityDragon request.
  std::size_t image_requests() {
    return ddragon_.server().requests().size() - ddragon_.count("/api/") - ddragon_.count("/cdn/14.23.1/data/") +
           cdragon_.server().requests().size();
  }
  void forget_requests() {
    ddragon_.server().clear_requests();
    cdragon_.server().clear_requests();
  }

  // The fakes are declared before app_, so their URLs exist when app_ is built and app_ is
  // destroyed before them.
  FakeDataDragon ddragon_;
  FakeCommunityDragon cdragon_;
  testing::TestApp app_{dragon_config(ddragon_.base_url(), cdragon_.base_url())};
};

TEST_F(ImageSchemeTest, EveryRouteIsDownloadedOnceThenServedFromDisk) {
  struct Case {
    std::string path, content_type, cache_file;
    bool community = false;
  };
  // Champion splash and tile paths carry no version, yet they are cached under the static-data
  // version 14.23.1 in an art folder.
  const Case cases[] = {
      {"/cdn/14.23.1/img/item/1001.png", "image/png", "img/cdn/14.23.1/img/item/1001.png"},
      {"/cdn/14.23.1/img/profileicon/29.png", "image/png", "img/cdn/14.23.1/img/profileicon/29.png"},
      {"/cdn/img/perk-images/Styles/7200_Domination.png", "image/png",
       "img/cdn/img/perk-images/Styles/7200_Domination.png"},
      {"/cdn/img/champion/splash/Aatrox_0.jpg", "image/jpeg", "img/cdn/14.23.1/art/splash/Aatrox_0.jpg"},
      {"/cdn/img/champion/tiles/Ahri_0.jpg", "image/jpeg", "img/cdn/14.23.1/art/tiles/Ahri_0.jpg"},
      {"/cdragon/assets/ux/cherry/augments/icons/quest_large.png", "image/png",
       "img/cdragon/assets/ux/cherry/augments/icons/quest_large.png", true},
  };
  unsigned seed = 0;
  std::vector<std::string> bodies;
  for (const auto& c : cases) {
    std::string bytes = c.content_type == "image/jpeg" ? kJpeg + c.path : png_bytes(++seed);
    // The CommunityDragon fake is keyed by the path without its /cdragon/ prefix.
    if (c.community)
      cdragon_.game_data(c.path.substr(std::string("/cdragon/").size()),
                         test::Reply{200, {{"Content-Type", "image/png"}}, bytes});
    else
      ddragon_.image(c.path, bytes);
    bodies.push_back(bytes);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    auto answer = get(c.path);
    EXPECT_EQ(answer.status, 200u) << c.path;
    EXPECT_EQ(header(answer, "Content-Type"), c.content_type) << c.path;
    EXPECT_EQ(header(answer, "Cache-Control"), kImmutable) << c.path;
    EXPECT_EQ(answer.body, bodies[i]) << c.path;
    EXPECT_EQ(fs::read_file(cache_file(c.cache_file)).value_or("<missing>"), bodies[i]) << c.path;
  }
  // The first pass makes exactly one image request per route.
  EXPECT_EQ(image_requests(), std::size(cases));

  // Cache hits: the same answers, and not one request leaves the program.
  forget_requests();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto answer = get(cases[i].path);
    EXPECT_EQ(answer.status, 200u) << cases[i].path;
    EXPECT_EQ(header(answer, "Content-Type"), cases[i].content_type) << cases[i].path;
    EXPECT_EQ(header(answer, "Cache-Control"), kImmutable) << cases[i].path;
    EXPECT_EQ(answer.body, bodies[i]) << cases[i].path;
  }
  // The second pass sends no request of any kind, static data included.
  EXPECT_TRUE(ddragon_.server().requests().empty());
  EXPECT_TRUE(cdragon_.server().requests().empty());
}

TEST_F(ImageSchemeTest, EmblemsAreTrimmedScaledAndCachedOncePerTier) {
  // With content of 300 x 199, the trim and scale give 160 x 106, as in the emblem scaling tests.
  auto picture = testing::with_margins(testing::colour_content(300, 199), 20, 11, 3, 40);
  cdragon_.emblem("gold", testing::write_png_as(picture, testing::PngKind::Rgba8));

  auto upper = get("/emblem/GOLD.png");
  ASSERT_EQ(upper.status, 200u);
  EXPECT_EQ(header(upper, "Content-Type"), "image/png");
  EXPECT_EQ(header(upper, "Cache-Control"), kImmutable);
  auto image = decode_png_rgba(upper.body);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 160u);
  EXPECT_EQ(image->height, 106u);
  // The emblem is cached under the lower-case tier name, whatever case was asked.
  EXPECT_EQ(fs::read_file(cache_file("img/emblems/gold.png")).value_or(""), upper.body);

  auto lower = get("/emblem/gold.png");
  EXPECT_EQ(lower.status, 200u);
  EXPECT_EQ(lower.body, upper.body);
  // There is one fetch for both casings, because the second request is served from the cached
  // gold.png.
  EXPECT_EQ(cdragon_.count(std::string(FakeCommunityDragon::emblem_folder)), 1u);

  // No visible pixel: nothing to show, nothing cached, asked again next time.
  RgbaImage faint = RgbaImage::blank(50, 50);
  // Alpha 8 on every pixel leaves no visible pixel after the trim.
  for (std::size_t p = 3; p < faint.pixels.size(); p += 4) faint.pixels[p] = 8;
  cdragon_.emblem("silver", testing::write_png_as(faint, testing::PngKind::Rgba8));
  expect_not_found(get("/emblem/silver.png"), "faint emblem");
  expect_not_found(get("/emblem/Silver.png"), "faint emblem again");
  EXPECT_FALSE(stdfs::exists(cache_file("img/emblems/silver.png")));
  // Two fetches for two requests show that a refused emblem is not cached, whatever the casing.
  EXPECT_EQ(cdragon_.count(std::string(FakeCommunityDragon::emblem_folder) + "/emblem-silver"), 2u);

  // Bytes that are no PNG at all.
  cdragon_.emblem("iron", kJpeg);
  expect_not_found(get("/emblem/iron.png"), "jpeg emblem");
}

TEST_F(ImageSchemeTest, PathsOutsideTheRuleOrTheRoutesAre404WithoutARequest) {
  const std::string item_folder = "/cdn/14.23.1/img/item/";
  // The item folder is 22 bytes, so 173 'a's plus ".png" make 199, the longest path accepted. The
  // first refused path below is one byte longer.
  const std::string longest = item_folder + std::string(199 - item_folder.size() - 4, 'a') + ".png";
  ASSERT_EQ(longest.size(), 199u);
  ddragon_.image(longest, png_bytes(1));
  EXPECT_EQ(get(longest).status, 200u);
  forget_requests();

  // Each path here must be refused before any request or cache write. The list covers dots,
  // percent encoding, spaces, non-ASCII bytes, backslashes and queries. It also covers unknown
  // prefixes, a suffix or folder the route does not take, and an unranked or empty tier.
  const std::string refused[] = {
      item_folder + std::string(200 - item_folder.size() - 4, 'a') + ".png",  // 200 bytes
      "/cdn/a..b.png",
      "/cdn/14.23.1/img/../../x.png",
      "/cdn/14.23.1/img/item/10 01.png",
      "/cdn/14.23.1/img/item/%31001.png",
      "/cdn/~/x.png",
      "/cdn/\xc3\xa9.png",
      "/cdn\\x.png",
      "/cdn/x.png?x=1",
      "/",
      "",
      "cdn/14.23.1/img/item/1001.png",
      "/img/x.png",
      "/cdn/img/champion//etc/x.jpg",
      "/cdragon/assets/ux/cherry/augments/icons/quest_large.jpg",
      "/cdragon/assets/ux/cherry/augments/icon.png",
      "/cdragon/other.png",
      "/emblem/unranked.png",
      "/emblem/.png",
      "/emblem/gold.jpg",
      "/emblem/gold",
  };
  for (const auto& path : refused) expect_not_found(get(path), path);
  EXPECT_TRUE(ddragon_.server().requests().empty());
  EXPECT_TRUE(cdragon_.server().requests().empty());
  EXPECT_FALSE(stdfs::exists(cache_file("img/cdn/x.png")));
}

TEST_F(ImageSchemeTest, TheSuffixDecidesTheContentType) {
  // The bytes are a JPEG start, yet each answer is image/png. The type comes from the suffix, and
  // none of .JPG, .jpeg or .gif gets image/jpeg.
  for (const std::string path : {"/cdn/14.23.1/img/x.JPG", "/cdn/14.23.1/img/x.jpeg", "/cdn/14.23.1/img/x.gif"}) {
    ddragon_.image(path, kJpeg);
    auto answer = get(path);
    EXPECT_EQ(answer.status, 200u) << path;
    EXPECT_EQ(header(answer, "Content-Type"), "image/png") << path;
  }
}

TEST_F(ImageSchemeTest, FailedOrNonImageAnswersAreNeitherServedNorCached) {
  // Each reply here must end in 404. The list covers error statuses, an HTML page, an empty image,
  // JSON and a redirect that carries real PNG bytes. It also covers a reply with no content and a
  // dropped connection.
  const test::Reply replies[] = {
      test::Reply::text("not here", 404),
      test::Reply::text("broken", 500),
      test::Reply{200, {{"Content-Type", "text/html"}}, "<html><body>Sign in to the hotel wifi</body></html>"},
      test::Reply{200, {{"Content-Type", "image/png"}}, ""},
      test::Reply::json(R"({"error":"x"})"),
      test::Reply{302, {{"Location", "/elsewhere.png"}}, png_bytes(3)},
      test::Reply{204, {}, ""},
      test::Reply::dropped(),
  };
  for (std::size_t i = 0; i < std::size(replies); ++i) {
    // Paths 2000 to 2007, one per reply, so request counts for different replies do not mix.
    const std::string path = "/cdn/14.23.1/img/item/" + std::to_string(2000 + i) + ".png";
    ddragon_.server().on("GET", path, replies[i]);
    expect_not_found(get(path), path);
    // Asking twice shows a failure is neither cached nor remembered, since each request reaches
    // the server again.
    expect_not_found(get(path), path + " again");
    EXPECT_FALSE(stdfs::exists(cache_file("img" + path))) << path;
    // Once per request (curl may retry a dropped connection once more).
    if (replies[i].drop) EXPECT_GE(ddragon_.count(path), 2u) << path;
    else EXPECT_EQ(ddragon_.count(path), 2u) << path;
  }
}

TEST_F(ImageSchemeTest, AnImageOverItsSizeCapIsNeitherServedNorCached) {
  const std::string path = "/cdn/14.23.1/img/item/3000.png";
  // 5u << 20 appends 5,242,880 zero bytes after a real PNG; they compress to little but decode
  // past the size cap.
  test::Reply huge{200, {{"Content-Type", "image/png"}}, png_bytes(5) + std::string(5u << 20, '\0')};
  huge.gzip = true;  // small on the wire, over the cap once decoded
  ddragon_.server().on("GET", path, huge);
  expect_not_found(get(path), path);
  EXPECT_FALSE(stdfs::exists(cache_file("img" + path)));
}

TEST_F(ImageSchemeTest, BytesThatOnlyBeginLikeAnImageAreNeitherServedNorCached) {
  const std::string png = png_bytes(5);
  const std::string junk = "junk that no decoder takes for an image header";
  std::string bad_checksum = png;
  // In the PNG layout, byte 29 is the first byte of the IHDR checksum (8 + 4 + 4 + 13 bytes before
  // it). XOR with a non-zero value always changes it.
  bad_checksum[29] = static_cast<char>(bad_checksum[29] ^ 0x5a);
  std::string zero_width_frame = kJpegFrame;
  zero_width_frame[7] = zero_width_frame[8] = '\0';
  struct Case {
    const char* what;
    std::string path, bytes;
  };
  // Each body starts like an image but cannot be read as one, and both art routes and icon routes
  // are checked.
  const Case cases[] = {
      {"PNG signature and junk", "/cdn/14.23.1/img/item/3001.png", png.substr(0, 8) + junk},
      {"PNG cut inside its header", "/cdn/14.23.1/img/item/3002.png", png.substr(0, 20)},
      {"PNG header with a wrong checksum", "/cdn/14.23.1/img/item/3003.png", bad_checksum},
      {"PNG wider than the decoder takes", "/cdn/14.23.1/img/item/3004.png", testing::with_claimed_size(png, 100000, 1)},
      {"PNG of more pixels than the decoder takes", "/cdn/14.23.1/img/item/3005.png",
       testing::with_claimed_size(png, 8192, 8192)},
      {"PNG signature and junk as art", "/cdn/img/champion/splash/Ahri_0.jpg", png.substr(0, 8) + junk},
      {"JPEG marker and junk", "/cdn/img/champion/loading/Ahri_0.jpg", std::string("\xff\xd8\xff\xe0", 4) + junk},
      {"JPEG without a frame header", "/cdn/img/champion/tiles/Ahri_0.jpg",
       kJpegStart + std::string("\xff\xda\x00\x02", 4) + junk},
      {"JPEG frame of zero width", "/cdn/img/champion/splash/Ahri_1.jpg", kJpegStart + zero_width_frame},
      {"JPEG frame header cut off", "/cdn/img/champion/splash/Ahri_2.jpg", kJpegStart + kJpegFrame.substr(0, 12)},
      {"JPEG marker and junk as an icon", "/cdn/14.23.1/img/item/3006.png", std::string("\xff\xd8\xff\xe0", 4) + junk},
  };
  for (const auto& c : cases) {
    ddragon_.image(c.path, c.bytes);
    expect_not_found(get(c.path), c.what);
    // One request per case: a refused body is not fetched again within the same get.
    EXPECT_EQ(ddragon_.count(c.path), 1u) << c.what;
  }
  std::error_code ec;
  // With the error_code overload the loop is empty if the img folder was never made. Otherwise,
  // any regular file under it would be a cached body.
  for (const auto& entry : stdfs::recursive_directory_iterator(cache_file("img"), ec))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// Promises more image bytes than it sends, then hangs up.
class ShortAnswerServer {
 public:
  // The accept is queued before the thread starts, so io_.run has pending work and does not return
  // at once.
  ShortAnswerServer() {
    accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  // Stopping the context ends run, so the join returns even while an accept is still pending.
  ~ShortAnswerServer() {
    io_.stop();
    thread_.join();
  }
  // The acceptor was bound to port 0, so this reads back the port the system chose.
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }
  int answered() const { return answered_; }

 private:
  void accept() {
    // For each connection: read up to the blank line that ends the request head, then send a
    // Content-Length of 5000 with only 40 bytes of PNG, then close.
    acceptor_.async_accept([this](boost::system::error_code ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      // The socket and buffer live in shared_ptrs captured by the handlers, so they outlive this
      // lambda until the write completes.
      auto stream = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      auto head = std::make_shared<asio::streambuf>();
      asio::async_read_until(*stream, *head, "\r\n\r\n", [this, stream, head](boost::system::error_code ec, std::size_t) {
        if (ec) return;
        // Counted once per request head read; atomic because the test thread reads it while the
        // I/O thread writes it.
        ++answered_;
        auto reply = std::make_shared<std::string>(
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5000\r\n\r\n" + png_bytes(4).substr(0, 40));
        // The reply string is captured too, because asio::buffer only points at bytes it does not
        // own.
        asio::async_write(*stream, asio::buffer(*reply), [stream, reply](boost::system::error_code, std::size_t) {
          boost::system::error_code ignored;
          stream->close(ignored);
        });
      });
      // Re-armed so the test's second request, on a new connection, is accepted as well.
      accept();
    });
  }

  asio::io_context io_;
  // It is constructed from io_, so it must be declared after it; thread_ comes last and is started
  // only in the constructor body.
  asio::ip::tcp::acceptor acceptor_{io_, {asio::ip::address_v4::loopback(), 0}};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

TEST(ImageScheme, APartialAnswerIsNotCached) {
  ShortAnswerServer server;
  testing::TestApp app(dragon_config(server.base_url(), kNoServer));
  // Both requests reach the server and fail, so a short body is neither served nor kept.
  expect_not_found(request_image(app, "/cdn/14.23.1/img/item/1001.png"), "partial");
  expect_not_found(request_image(app, "/cdn/14.23.1/img/item/1001.png"), "partial again");
  EXPECT_EQ(server.answered(), 2);
  EXPECT_FALSE(stdfs::exists(app.data_dir() / "cache/ddragon/img/cdn/14.23.1/img/item/1001.png"));
}

TEST(ImageScheme, WithoutStaticDataCachedImagesStillServeButChampionArtCannot) {
  // Both servers are unreachable, so static data cannot load.
  testing::TestApp app(dragon_config(kNoServer, kNoServer));
  const auto img = app.data_dir() / "cache/ddragon/img";
  // Whatever the cache holds is served as it is, even empty or damaged.
  stdfs::create_directories(img / "cdn/14.23.1/img/item");
  std::ofstream(img / "cdn/14.23.1/img/item/1001.png") << "";
  std::ofstream(img / "cdn/14.23.1/img/item/1002.png") << "not really a png";
  // Cached files are served without checking: an empty file and a file that is not a PNG both come
  // back with 200.
  auto empty = request_image(app, "/cdn/14.23.1/img/item/1001.png");
  EXPECT_EQ(empty.status, 200u);
  EXPECT_EQ(empty.body, "");
  auto damaged = request_image(app, "/cdn/14.23.1/img/item/1002.png");
  EXPECT_EQ(damaged.status, 200u);
  EXPECT_EQ(damaged.body, "not really a png");
  // A folder where a file should be counts as a miss.
  stdfs::create_directories(img / "cdn/14.23.1/img/item/1003.png");
  expect_not_found(request_image(app, "/cdn/14.23.1/img/item/1003.png"), "folder");

  // Versionless champion art needs the static-data version to find its cache folder, and offline
  // there is none, so the request gets 404.
  expect_not_found(request_image(app, "/cdn/img/champion/splash/Ahri_0.jpg"), "art without a version");
}

TEST(ImageScheme, BeforeSetUpEveryRequestIs404) {
  // With run_setup false the app has no image state, so even a valid route is refused.
  testing::TestApp app(dragon_config(kNoServer, kNoServer), /*run_setup=*/false);
  expect_not_found(request_image(app, "/cdn/14.23.1/img/item/1001.png"), "no state");
}

}  // namespace
}  // namespace tarnwick::ddragon_image_test
