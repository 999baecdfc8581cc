#pragma once
// The services that compute answers from a demo data folder (the map service, ...), mounted by
// DevServer::setDataDir with the tag `kDataServicesTag`. A folder without a service's data
// mounts nothing for it.

#include <string>

namespace devserver {

class DevServer;

inline const std::string kDataServicesTag = "data";

void mountDataServices(DevServer& server, const std::string& dir);

}  // namespace devserver
