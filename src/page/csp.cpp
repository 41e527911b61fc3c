/*
 * Adds script and style sources to a Content-Security-Policy. The policy is split into directives,
 * the sources are appended to the named directive or to a copy of default-src, and the directives
 * are written back in their order with normalized spacing.
 */
#include "page/csp.hpp"

#include <algorithm>

#include "core/text/unicode.hpp"

namespace tarnwick::page {

namespace {

struct Directive {
  std::string name;  // lower case
  std::string sources;
};

std::string_view trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Splits at each ';' and skips empty parts. The first space- or tab-separated word becomes the
// lower-cased name, and duplicate directives are all kept.
std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> directives;
  while (!policy.empty()) {
    auto end = policy.find(';');
    std::string_view part = trim(policy.substr(0, end));
    policy = end == std::string_view::npos ? std::string_view{} : policy.substr(end + 1);
    if (part.empty()) continue;
    auto gap = part.find_first_of(" \t");
    Directive d;
    d.name = text::ascii_lower(part.substr(0, gap));
    if (gap != std::string_view::npos) d.sources = std::string(trim(part.substr(gap)));
    directives.push_back(std::move(d));
  }
  return directives;
}

Directive* find(std::vector<Directive>& directives, std::string_view name) {
  // Only the first directive of that name is returned, so a later duplicate is never extended.
  auto it = std::ranges::find(directives, name, &Directive::name);
  return it == directives.end() ? nullptr : &*it;
}

void append(std::string& sources, const std::vector<std::string>& more) {
  for (const auto& source : more) {
    if (!sources.empty()) sources.push_back(' ');
    sources += source;
  }
}

void add(std::vector<Directive>& directives, std::string_view name, const std::vector<std::string>& more) {
  if (more.empty()) return;
  if (Directive* d = find(directives, name)) {
    append(d->sources, more);
    return;
  }
  // A new directive starts from default-src's sources because it replaces default-src for that
  // kind. Without default-src nothing restricts the kind, so nothing is added.
  const Directive* fallback = find(directives, "default-src");
  if (!fallback) return;
  Directive d{std::string(name), fallback->sources};
  append(d.sources, more);
  directives.push_back(std::move(d));
}

}  // namespace

std::string policy_with(std::string_view policy, const PolicyAdditions& additions) {
  auto directives = parse(policy);
  add(directives, "script-src", additions.script_sources);
  add(directives, "style-src", additions.style_sources);
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    // A directive without sources is written as its bare name.
    if (!d.sources.empty()) out += " " + d.sources;
  }
  return out;
}

}  // namespace tarnwick::page
