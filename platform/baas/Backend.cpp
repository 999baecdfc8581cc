#include "platform/baas/Backend.h"

namespace pf {

namespace {
struct State {
    QString appId;
    QString clientKey;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Backend::setApplicationId(const QString& appId, const QString& clientKey) { state() = {appId, clientKey}; }
bool Backend::isConfigured() { return !state().appId.isEmpty() && !state().clientKey.isEmpty(); }
QString Backend::applicationId() { return state().appId; }
void Backend::reset() { state() = State(); }

}  // namespace pf
