#pragma once
// The simulated HID interfaces as Linux names them: each interface gets the lowest free
// node /dev/hidrawN when it is first listed, and its node goes to the next interface once it
// has been removed, as the kernel hands out hidraw minors. What tells the plug-ins apart is
// the interface path, here the simulator's own path of the interface. Removal notices name
// the node; they are held back until the test releases them, as a busy udev may deliver
// them late.

#include "platform/hid/SimulatedBackend.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class HidrawNodes : public platform::HidBackend {
public:
    explicit HidrawNodes(platform::SimulatedBackend& inner) : inner_(inner) {}

    std::optional<std::vector<platform::HidInterfaceInfo>> enumerate() override {
        auto infos = inner_.enumerate();
        if (!infos) return infos;
        std::lock_guard lock(mutex_);
        for (auto& info : *infos) {
            info.interfacePath = info.path;
            info.path = nodeFor(info.path);
        }
        return infos;
    }

    platform::OpenResult open(const std::string& path, platform::HidAccess access) override {
        std::string interfacePath;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [inner, node] : nodes_)
                if (node == path) interfacePath = inner;
        }
        return inner_.open(interfacePath, access);
    }

    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override {
        {
            std::lock_guard lock(mutex_);
            onRemoved_ = std::move(onRemoved);
        }
        return inner_.watchRemovals([this](const std::string& innerPath) {
            std::lock_guard lock(mutex_);
            const auto node = nodes_.find(innerPath);
            if (node == nodes_.end()) return;
            held_.push_back(node->second);
            nodes_.erase(node);
        });
    }

    // Delivers the notices held so far, on the calling thread.
    void release() {
        std::vector<std::string> notices;
        std::function<void(const std::string&)> onRemoved;
        {
            std::lock_guard lock(mutex_);
            notices.swap(held_);
            onRemoved = onRemoved_;
        }
        for (const auto& node : notices)
            if (onRemoved) onRemoved(node);
    }

private:
    std::string nodeFor(const std::string& innerPath) {
        if (const auto found = nodes_.find(innerPath); found != nodes_.end()) return found->second;
        std::set<std::string> taken;
        for (const auto& entry : nodes_) taken.insert(entry.second);
        for (int minor = 0;; ++minor) {
            const std::string node = "/dev/hidraw" + std::to_string(minor);
            if (!taken.count(node)) return nodes_[innerPath] = node;
        }
    }

    platform::SimulatedBackend& inner_;
    std::mutex mutex_;
    std::map<std::string, std::string> nodes_;  // inner path -> node
    std::vector<std::string> held_;
    std::function<void(const std::string&)> onRemoved_;
};
