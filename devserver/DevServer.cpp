#include "devserver/DevServer.h"
