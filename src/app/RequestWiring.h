#pragma once
// Hands the content-server post to the services that live below the network layer.

void installRequestPaths();
