#pragma once
// The addresses and keys of the outside services and pages that the travel tools use. Each is a
// value of the bundle configuration, never written in code; the keys are never logged (the train
// and flight pages log the address of the page they load, which holds no key):
//   "Weather Service", "Weather Key", "Push Server", "Older Weather Site", "Weather City Code",
//   "Bus Service", "Bus Key", "Bus Site", "Authority Site", "Train Site", "Flight Site",
//   "Weibo Page", "Travel Data Service", "Train Key", "Flight Key".

#include <QString>

namespace tooladdress {

// The configured text of `key` ("" when missing).
QString value(const char* key);
// The configured base address of `key` joined with `path` (which starts with "/"), with exactly
// one "/" between them.
QString join(const char* key, const QString& path);

}  // namespace tooladdress
