/*
 * Adds the configured app id, signature timestamp and signature to request parameters; sign works
 * on its own copy, so the caller's dictionary stays unchanged.
 */
#include "src/net/ActionSignature.h"

#include "src/config/SysConfig.h"

pf::Value ActionSignature::appId() { return SysConfig::getValue(QStringLiteral("App Id")); }

pf::Dictionary ActionSignature::sign(pf::Dictionary parameters) {
    parameters.set(QStringLiteral("appId"), appId());
    parameters.set(QStringLiteral("timestamp"), SysConfig::getValue(QStringLiteral("Signature Timestamp")));
    parameters.set(QStringLiteral("signature"), SysConfig::getValue(QStringLiteral("Signature")));
    return parameters;
}
