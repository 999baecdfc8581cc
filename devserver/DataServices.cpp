/*
 * Mounts the map service over a demo data folder, tagged with the data services tag.
 */
#include "devserver/DataServices.h"

#include "devserver/MapService.h"

namespace devserver {

void mountDataServices(DevServer& server, const std::string& dir) {
    map::MapService::mount(server, dir, kDataServicesTag);
}

}  // namespace devserver
