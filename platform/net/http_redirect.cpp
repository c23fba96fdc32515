/*
 * Resolves a redirect's Location against the URL the request went to, using libcurl's URL parser.
 * It accepts a result only if it is plain HTTP. A relative reference is resolved by setting the
 * Location over a URL built from the original server and target. The scheme, host, port, path and
 * query are then read back into a new HttpLocation.
 */
#include "net/http_redirect.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

#include "net/http_fields.h"

namespace winplat::net {
namespace {

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Copies a URL part into a std::string and frees libcurl's buffer; nothing when libcurl has no
// such part or refuses it.
std::optional<std::string> part(const Url& url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url.get(), which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string value = text;
  curl_free(text);
  return value;
}

}  // namespace

bool is_followed_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HttpLocation> redirect_location(const HttpLocation& from, const std::string& location) {
  Url url(curl_url(), &curl_url_cleanup);
  if (!url) return std::nullopt;
  // The base uses url_host, so an IPv6 literal goes in bracketed and without its zone.
  const std::string base = "http://" + from.server.url_host() + ':' + std::to_string(from.server.port) + from.target;
  // Set over a URL, a relative reference is resolved against it.
  if (curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  const auto scheme = part(url, CURLUPART_SCHEME);
  const auto host = part(url, CURLUPART_HOST);
  const auto port_text = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  const auto path = part(url, CURLUPART_PATH);
  if (!scheme || !equal_ignoring_ascii_case(*scheme, "http") || !host || !port_text || !path) return std::nullopt;
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(port_text->data(), port_text->data() + port_text->size(), port);
  // The whole port text must parse; "70000" overflows std::uint16_t and yields nothing.
  if (error != std::errc() || end != port_text->data() + port_text->size()) return std::nullopt;

  HttpLocation next;
  next.server.port = port;
  // A redirect to the same host keeps the original host, zone included, which url_host dropped.
  if (equal_ignoring_ascii_case(*host, from.server.url_host()))
    next.server.host = from.server.host;
  else if (host->starts_with('['))
    next.server.host = host->substr(1, host->size() - 2);
  else
    next.server.host = *host;
  next.target = *path;
  if (const auto query = part(url, CURLUPART_QUERY)) next.target += '?' + *query;
  return next;
}

}  // namespace winplat::net
