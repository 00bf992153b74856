#include "upgrade/core/ConverterUpgrade.h"

namespace flashlane {

ConverterUpgrade::ConverterUpgrade(platform::HidBackend& backend, UpgradeUi& window, UpgradeTiming timing)
    : context_{backend, link_, window, state_, timing, {}} {
    // Until its owner says more: a device that refused the link is marked lost.
    context_.onLinkLost = [this](uint64_t generation) { link_.markLost(generation); };
}

ConverterUpgrade::ConverterUpgrade(platform::HidBackend& backend, UpgradeTiming timing)
    : ConverterUpgrade(backend, noWindow_, timing) {}

}  // namespace flashlane
