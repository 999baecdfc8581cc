/*
 * Start-up registration of the nearby map, handed on to its controller.
 */
#include "src/nearby/NearbyScreens.h"

#include "src/nearby/SurroundingViewController.h"

void registerNearbyScreens() { SurroundingViewController::registerScreen(); }
