#pragma once
// A HidBackend around another one that holds a converter's conversation lock
// (platform/ConversationLock) for as long as a handle of it is open: opening a converter
// that another program talks to fails with OpenError::InUse, the holder named in the
// message. Reading attributes (HidAccess::AttributesOnly) takes no lock.

#include "platform/ConversationLock.h"
#include "platform/hid/HidBackend.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {

class LockingBackend : public HidBackend {
public:
    // `inner` must outlive this backend and its handles. The locks are taken in `directory`
    // (ConversationLockDirectory()) in the name of `program`.
    LockingBackend(HidBackend& inner, std::string directory, std::string program);

    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    OpenResult open(const std::string& path, HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

    // The message of an open refused because `holder` talks to the converter.
    static std::string InUseMessage(const LockHolder& holder);

private:
    // The key of the interface at `path`, from the last enumeration (enumerating when it
    // did not show the path).
    std::string keyOf(const std::string& path);

    HidBackend& inner_;
    const std::string directory_;
    const std::string program_;
    std::mutex mutex_;
    std::map<std::string, std::string> keys_;  // path -> lock key, as last enumerated
};

}  // namespace platform
