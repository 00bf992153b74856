#pragma once
// The interfaces of a replay as the program sees them: before each enumeration, each opening
// and each report written, the replay catches up with the devices that came and went in the
// capture after the reports it has answered by then.

#include "platform/hid/HidBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace sim {

class ReplayBackend : public platform::HidBackend {
public:
    // `inner` must outlive this backend and its handles; `catchUp` is called on the calling
    // thread, without a lock held, and may plug and unplug interfaces of `inner`.
    ReplayBackend(platform::HidBackend& inner, std::function<void()> catchUp);

    std::optional<std::vector<platform::HidInterfaceInfo>> enumerate() override;
    platform::OpenResult open(const std::string& path, platform::HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

private:
    platform::HidBackend& inner_;
    std::shared_ptr<std::function<void()>> catchUp_;  // shared with the handles
};

}  // namespace sim
