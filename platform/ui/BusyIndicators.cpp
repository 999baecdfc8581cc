/*
 * Finds turning activity indicators by a depth-first walk from a root, cutting off any hidden or
 * fully transparent branch, and names an indicator for messages by the demangled C++ types of it
 * and its ancestors plus its sibling labels' texts. Both functions only read the view tree.
 */
#include "platform/ui/BusyIndicators.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QStringList>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace pf {

namespace {

// Fully transparent counts the same as hidden: an alpha of exactly zero hides the view and
// everything under it.
bool shown(const View& view) { return !view.isHidden() && view.alpha() > 0.0; }

void collect(const View& view, std::vector<View*>& out) {
    if (!shown(view)) return;
    // A spinner that is not animating is left out, but its subviews are still walked.
    if (auto* spinner = dynamic_cast<const ActivityIndicatorView*>(&view); spinner && spinner->isAnimating()) {
        out.push_back(const_cast<View*>(&view));
    }
    for (const auto& sub : view.subviews()) collect(*sub, out);
}

QString kindOf(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangled name is allocated by the runtime and freed through std::free by the
    // unique_ptr; when demangling fails (non-zero status or null), the raw mangled name is used
    // instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

}  // namespace

std::vector<View*> visibleBusyIndicators(const View& root) {
    std::vector<View*> out;
    // A root outside a window, or under any hidden or transparent ancestor, gives an empty list
    // before the walk starts.
    if (!root.window()) return out;
    for (const View* v = root.superview(); v; v = v->superview()) {
        if (!shown(*v)) return out;
    }
    collect(root, out);
    return out;
}

QString describeBusyIndicator(const View& indicator) {
    // typeid on a reference to a polymorphic View gives its dynamic type, so the path names
    // concrete subclasses.
    QStringList path{kindOf(typeid(indicator))};
    QStringList texts;
    if (const View* parent = indicator.superview()) {
        for (const auto& sibling : parent->subviews()) {
            if (auto* label = dynamic_cast<const Label*>(sibling.get()); label && shown(*label) && !label->text().isEmpty())
                texts << label->text();
        }
    }
    for (const View* v = indicator.superview(); v; v = v->superview()) {
        path << kindOf(typeid(*v));
        // The walk stops at the first ancestor that has a view controller, adding that
        // controller's kind prefixed by "of "; with no such ancestor it goes up to the top of the
        // tree.
        if (const ViewController* owner = v->viewController()) {
            path << QStringLiteral("of ") + kindOf(typeid(*owner));
            break;
        }
    }
    QString line = path.join(QStringLiteral(" in "));
    // Only visible sibling labels with non-empty text are quoted, joined with "\", \"".
    if (!texts.isEmpty()) line += QStringLiteral(" (\"%1\")").arg(texts.join(QStringLiteral("\", \"")));
    return line;
}

}  // namespace pf
