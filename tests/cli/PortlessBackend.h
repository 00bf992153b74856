#pragma once
// The devices of another backend without their USB ports: a system whose sysfs cannot say
// them.

#include "platform/hid/HidBackend.h"

class PortlessBackend : public platform::HidBackend {
public:
    explicit PortlessBackend(platform::HidBackend& inner) : inner_(inner) {}
    std::optional<std::vector<platform::HidInterfaceInfo>> enumerate() override {
        auto devices = inner_.enumerate();
        if (devices)
            for (auto& device : *devices) device.usbPort.clear();
        return devices;
    }
    platform::OpenResult open(const std::string& path, platform::HidAccess access) override {
        return inner_.open(path, access);
    }
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override {
        return inner_.watchRemovals(std::move(onRemoved));
    }

private:
    platform::HidBackend& inner_;
};
