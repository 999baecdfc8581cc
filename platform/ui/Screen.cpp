/*
 * One screen object, made on first call and shared by every caller.
 */
#include "platform/ui/Screen.h"

namespace pf {

Screen& Screen::main() {
    static Screen s;
    return s;
}

}  // namespace pf
