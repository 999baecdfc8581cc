/*
 * Installs, at start-up, the screens' title hook, the enlarged button hit test and the shared cell
 * layout.
 */
#include "src/widgets/ScreenAdditions.h"

#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/UIButton+EnlargeEdge.h"
#include "src/widgets/UIViewController+Addons.h"

void installScreenAdditions() {
    pf::ViewController::setTitleHook([](pf::ViewController& controller, const QString& title) {
        setTitle(controller, title);
    });
    installEnlargeEdgeHitTest();
    ImageTitleContentCell::registerLayout();
}
