// Data Dragon item descriptions are HTML-ish markup; the page wants plain
// lines. No entity is decoded: text between tags is copied as written.
#include <string>
#include <string_view>

#include "core/static_data/static_data.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

constexpr std::size_t description_limit = 500;

bool breaks_line(std::string_view tag_lower) {
  return tag_lower.starts_with("br") || tag_lower.starts_with("li") || tag_lower.starts_with("/stats");
}

// Tags dropped; br, li and /stats tags (any case) become line breaks.
std::string strip_tags(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  std::string tag;
  bool inside = false;
  // Byte-wise is enough: "<" and ">" never occur inside a multi-byte sequence.
  for (char c : html) {
    if (c == '<') {
      inside = true;
      tag.clear();
    } else if (c == '>' && inside) {
      if (breaks_line(text::ascii_lower(tag))) out.push_back('\n');
      inside = false;
    } else if (inside) {
      tag.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string clean_item_description(std::string_view html) {
  std::string stripped = strip_tags(html);
  std::string out;
  out.reserve(stripped.size());
  std::string_view rest = stripped;
  while (true) {
    auto nl = rest.find('\n');
    std::string_view line = text::trim(rest.substr(0, nl));
    if (!line.empty()) {
      if (!out.empty()) out.push_back('\n');
      out.append(line);
    }
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  if (text::count_code_points(out) > description_limit) {
    // Cut after 497 code points so the three dots make exactly 500.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < description_limit - 3 && pos < out.size(); ++i) {
      std::size_t before = pos;
      if (!text::next_code_point(out, pos)) pos = before + 1;
    }
    out.resize(pos);
    out += "...";
  }
  return out;
}

}  // namespace tarnwick
