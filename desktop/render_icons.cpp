// tarnwick-render-icons OUTDIR NAME
//
// Renders the program's own icon drawing into the files a desktop's icon
// theme looks for: OUTDIR/hicolor/NxN/apps/NAME.png at the theme's sizes and
// OUTDIR/hicolor/scalable/apps/NAME.svg. Run by the build, so the launcher
// shows exactly what the window and the tray draw.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/icon/app_icon_drawing.hpp"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr int kPngSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
// The scalable drawing's nominal size: large enough to carry the details of
// the large icons.
constexpr int kSvgSize = 256;

bool draw_onto(cairo_surface_t* surface, int size) {
  Context cr(cairo_create(surface), &cairo_destroy);
  tarnwick::host::draw_app_icon_into(cr.get(), size);
  return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

std::filesystem::path folder(const std::filesystem::path& out, const std::string& size_name) {
  auto dir = out / "hicolor" / size_name / "apps";
  std::filesystem::create_directories(dir);
  return dir;
}

bool write_png(const std::filesystem::path& out, const std::string& name, int size) {
  const auto file = folder(out, std::to_string(size) + "x" + std::to_string(size)) / (name + ".png");
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), &cairo_surface_destroy);
  return draw_onto(surface.get(), size) &&
         cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool write_svg(const std::filesystem::path& out, const std::string& name) {
  const auto file = folder(out, "scalable") / (name + ".svg");
  Surface surface(cairo_svg_surface_create(file.c_str(), kSvgSize, kSvgSize), &cairo_surface_destroy);
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  if (!draw_onto(surface.get(), kSvgSize)) return false;
  cairo_surface_finish(surface.get());  // writes the file
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  try {
    for (int size : kPngSizes) {
      if (!write_png(out, name, size)) {
        std::fprintf(stderr, "could not write the %dx%d icon\n", size, size);
        return 1;
      }
    }
    if (!write_svg(out, name)) {
      std::fprintf(stderr, "could not write the scalable icon\n");
      return 1;
    }
  } catch (const std::filesystem::filesystem_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
