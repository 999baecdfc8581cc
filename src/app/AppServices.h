#pragma once
// What start-up installs before the first screen loads.

// Hands the content-server post to the services that live below the network layer.
void installRequestPaths();

// Everything the app installs at start-up: the request paths, the screens' additions (title
// rule, enlarged buttons, row layout), the screens that other screens open and the map kit's
// configuration.
void installAppServices();
