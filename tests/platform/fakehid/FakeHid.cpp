/*
 * Serves the hid_* functions from devices held in memory, so that callers of hidapi run without
 * hardware. Plug puts a device into g_devices, hid_enumerate lists it and hid_open_path makes a
 * handle that shares ownership of it. A write runs the device's scripts and queues their answer on
 * every open handle, where hid_read_timeout picks it up once it is due. g_registryMutex guards the
 * device list, and each device's own mutex guards its state and input queues; where both are held,
 * the registry's is taken first.
 */
#include "tests/platform/fakehid/FakeHid.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <mutex>
#include <thread>

namespace fakehid {

struct Device::Impl {
    // Filled in by Plug before the device is shared and not changed afterwards, which is why it is
    // read without the mutex.
    DeviceSetup setup;
    mutable std::mutex mutex;
    // Wakes both stalled writes and waiting reads, so it is signalled with notify_all.
    std::condition_variable changed;
    bool unplugged = false;
    // Counts write attempts, failed ones included: if write 0 fails, the next is number 1 although
    // `received` is still empty.
    int nextReport = 0;
    std::vector<std::vector<uint8_t>> received;
    std::vector<hid_device*> open;  // each open handle has its own input queue, as each hidraw file has
};

namespace {

std::mutex g_registryMutex;
std::vector<std::shared_ptr<Device>> g_devices;
std::atomic<int> g_overlaps{0};
std::atomic<int> g_initBalance{0};
// Heap string owned here and replaced through RegisterError; null reads as "Success".
wchar_t* g_globalError = nullptr;
const char* g_enumerationError = nullptr;  // guarded by g_registryMutex
std::atomic<bool> g_initFails{false};

// The library frees the old string and stores the new one with no lock held. The pause
// between the two widens that window, so that two calls which overlap on one device meet
// inside it instead of slipping past each other.
constexpr auto kErrorWindow = std::chrono::microseconds(500);

wchar_t* Widen(const char* text) {
    const size_t n = std::strlen(text);
    // Allocated with calloc because RegisterError releases it with free; the zeroed extra element
    // is the terminator.
    auto* wide = static_cast<wchar_t*>(std::calloc(n + 1, sizeof(wchar_t)));
    // Going through unsigned char keeps bytes above 0x7F from turning into negative values.
    for (size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

void RegisterError(wchar_t** slot, const char* message) {
    std::free(*slot);
    std::this_thread::sleep_for(kErrorWindow);
    *slot = message ? Widen(message) : nullptr;
}

}  // namespace

}  // namespace fakehid

struct hid_device_ {
    std::shared_ptr<fakehid::Device> device;
    wchar_t* last_error_str = nullptr;
    std::atomic<int> callsRunning{0};
    // Input reports with the time from which they can be read; guarded by the device's mutex.
    std::deque<std::pair<fakehid::Clock::time_point, std::vector<uint8_t>>> input;
};

namespace fakehid {

namespace {

// Notes a call on `dev` that begins while another is still running. Relaxed on purpose: the
// count must not order the calls for the sanitizers.
class CallOnDevice {
public:
    explicit CallOnDevice(hid_device* dev) : dev_(dev) {
        // fetch_add returns the count before the call: the first call sees 0, and a second one
        // that begins meanwhile sees 1 and is noted as an overlap.
        if (dev_->callsRunning.fetch_add(1, std::memory_order_relaxed) != 0)
            g_overlaps.fetch_add(1, std::memory_order_relaxed);
    }
    ~CallOnDevice() { dev_->callsRunning.fetch_sub(1, std::memory_order_relaxed); }

private:
    hid_device* dev_;
};

// The caller holds the device's mutex. With no handle open, the reports are dropped.
void Deliver(Device::Impl& impl, const std::vector<InputReport>& reports) {
    const auto now = Clock::now();
    for (hid_device* dev : impl.open)
        for (const auto& report : reports) {
            dev->input.emplace_back(now + report.delay, report.bytes);
            // Keeps the earliest due report in front, the only one a read looks at: delays of 100
            // and 20 ms are read as 20, then 100. Being stable, the sort leaves reports due at the
            // same time in the order they were sent.
            std::stable_sort(dev->input.begin(), dev->input.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    impl.changed.notify_all();
}

}  // namespace

void Device::sendInput(InputReport report) {
    std::lock_guard lock(impl->mutex);
    if (!impl->unplugged) Deliver(*impl, {std::move(report)});
}

void Device::unplug() {
    std::lock_guard lock(impl->mutex);
    impl->unplugged = true;
    impl->changed.notify_all();
}

const std::string& Device::path() const { return impl->setup.path; }

int Device::reportsReceived() const {
    std::lock_guard lock(impl->mutex);
    return static_cast<int>(impl->received.size());
}

std::vector<std::vector<uint8_t>> Device::received() const {
    std::lock_guard lock(impl->mutex);
    return impl->received;
}

int Device::openHandles() const {
    std::lock_guard lock(impl->mutex);
    return static_cast<int>(impl->open.size());
}

std::shared_ptr<Device> Plug(const DeviceSetup& setup) {
    auto device = std::make_shared<Device>();
    device->impl = std::make_shared<Device::Impl>();
    device->impl->setup = setup;
    std::lock_guard lock(g_registryMutex);
    g_devices.push_back(device);
    return device;
}

void Reset() {
    std::lock_guard lock(g_registryMutex);
    // Open handles hold their own shared_ptr to the device, so this does not destroy a device in
    // use.
    g_devices.clear();
    g_overlaps = 0;
}

int OverlappingCalls() { return g_overlaps.load(); }

int InitBalance() { return g_initBalance.load(); }

void FailInit(bool fail) { g_initFails = fail; }

void FailEnumeration(const char* error) {
    std::lock_guard lock(g_registryMutex);
    g_enumerationError = error;
}

}  // namespace fakehid

using namespace fakehid;

extern "C" {

int hid_init(void) {
    // A failed call leaves the balance alone, so it must not be paired with hid_exit.
    if (g_initFails) {
        std::lock_guard lock(g_registryMutex);
        RegisterError(&g_globalError, "cannot set the locale");
        return -1;
    }
    ++g_initBalance;
    return 0;
}

int hid_exit(void) {
    --g_initBalance;
    std::lock_guard lock(g_registryMutex);
    std::free(g_globalError);
    g_globalError = nullptr;
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    std::lock_guard lock(g_registryMutex);
    if (g_enumerationError) {
        RegisterError(&g_globalError, g_enumerationError);
        return nullptr;
    }
    hid_device_info* first = nullptr;
    // Points at the link to fill next, first the head and then each record's `next`, so records
    // keep the order of g_devices.
    hid_device_info** next = &first;
    for (const auto& device : g_devices) {
        const DeviceSetup& setup = device->impl->setup;
        {
            std::lock_guard deviceLock(device->impl->mutex);
            if (device->impl->unplugged) continue;
        }
        if ((vendor_id && vendor_id != setup.vendorId) || (product_id && product_id != setup.productId)) continue;
        // Records of one device share its path and differ in usage: two collections give usages 1
        // and 2.
        for (int collection = 0; collection < setup.collections; ++collection) {
            // Zeroed memory leaves the strings not set here null, which hid_free_enumeration may
            // pass to free.
            auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            info->path = strdup(setup.path.c_str());
            info->vendor_id = setup.vendorId;
            info->product_id = setup.productId;
            info->release_number = setup.releaseNumber;
            info->usage_page = 0xFF00;
            info->usage = static_cast<unsigned short>(collection + 1);
            info->bus_type = HID_API_BUS_USB;
            *next = info;
            next = &info->next;
        }
    }
    if (!first) RegisterError(&g_globalError, "No HID devices found in the system.");
    return first;
}

void hid_free_enumeration(hid_device_info* devs) {
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* hid_open_path(const char* path) {
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(g_registryMutex);
        // The search does not stop at a match, so of several devices with one path the last
        // plugged is opened.
        for (const auto& candidate : g_devices)
            if (candidate->impl->setup.path == path) device = candidate;
    }
    int error = device ? device->impl->setup.openErrno : ENOENT;
    if (device) {
        std::lock_guard lock(device->impl->mutex);
        // Being unplugged takes precedence over the errno set up for the device.
        if (device->impl->unplugged) error = ENOENT;
    }
    if (error) {
        {
            std::lock_guard lock(g_registryMutex);
            RegisterError(&g_globalError, std::strerror(error));
        }
        // Set last, since the calls before it may change errno.
        errno = error;
        return nullptr;
    }
    auto* dev = new hid_device;
    dev->device = device;
    std::lock_guard lock(device->impl->mutex);
    device->impl->open.push_back(dev);
    return dev;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    CallOnDevice call(dev);
    Device& device = *dev->device;
    Device::Impl& impl = *device.impl;
    std::unique_lock lock(impl.mutex);
    const int index = impl.nextReport++;
    // The scripts run with the device's mutex held, so they must not call the Device methods that
    // lock it, such as received() or sendInput().
    const auto stall = device.writeStall(index);
    const int failure = device.writeErrno(index);
    // Waiting releases the mutex, so reads go on during the stall; unplugging cuts it short.
    impl.changed.wait_until(lock, Clock::now() + stall, [&] { return impl.unplugged; });
    int result = static_cast<int>(length);
    int error = 0;
    // Tested before the scripted failure, so a write to an unplugged device reports ENODEV
    // whatever writeErrno returned.
    if (impl.unplugged) {
        error = ENODEV;
    } else if (failure) {
        error = failure;
    } else {
        std::vector<uint8_t> bytes(data, data + length);
        impl.received.push_back(bytes);
        if (device.answer) Deliver(impl, device.answer(index, bytes));
    }
    // The error text is rewritten without the mutex; holding it would serialise overlapping calls
    // and hide the race from the sanitizers.
    lock.unlock();
    if (error) result = -1;
    RegisterError(&dev->last_error_str, error ? std::strerror(error) : nullptr);
    errno = error;
    return result;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    CallOnDevice call(dev);
    RegisterError(&dev->last_error_str, nullptr);
    Device::Impl& impl = *dev->device->impl;
    std::unique_lock lock(impl.mutex);
    // A negative timeout waits without limit and ignores this deadline; zero looks at the queue
    // once and returns.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
        // Comes before the queue, so reports still queued at unplugging are not handed out.
        if (impl.unplugged) {
            lock.unlock();
            RegisterError(&dev->last_error_str, "hid_read_timeout: unexpected poll error (device disconnected)");
            return -1;
        }
        const auto now = Clock::now();
        if (!dev->input.empty() && dev->input.front().first <= now) {
            const auto bytes = std::move(dev->input.front().second);
            dev->input.pop_front();
            // A report longer than the buffer is cut, and its rest is lost.
            const size_t n = std::min(length, bytes.size());
            std::copy_n(bytes.begin(), n, data);
            return static_cast<int>(n);
        }
        // Checked after the queue, so a report due exactly at the deadline is still returned.
        if (milliseconds >= 0 && now >= deadline) return 0;
        auto wake = milliseconds >= 0 ? deadline : Clock::time_point::max();
        // Sleeps until the front report is due or time runs out: with a 10 ms timeout, a report
        // due in 4 ms wakes the read at 4, while one due in 30 stays queued and the read returns
        // 0. A new report signals `changed`, and the loop works out the time afresh.
        if (!dev->input.empty()) wake = std::min(wake, dev->input.front().first);
        if (wake == Clock::time_point::max())
            impl.changed.wait(lock);
        else
            impl.changed.wait_until(lock, wake);
    }
}

int hid_read(hid_device* dev, unsigned char* data, size_t length) { return hid_read_timeout(dev, data, length, -1); }

void hid_close(hid_device* dev) {
    if (!dev) return;
    {
        // The inner scope ends this object before the delete, because its destructor still touches
        // the handle.
        CallOnDevice call(dev);
        Device::Impl& impl = *dev->device->impl;
        {
            std::lock_guard lock(impl.mutex);
            // Once off the list, the handle gets no more input from Deliver, which would otherwise
            // write to freed memory.
            impl.open.erase(std::remove(impl.open.begin(), impl.open.end(), dev), impl.open.end());
        }
        // Frees the last error text, which the handle's destructor would not do.
        RegisterError(&dev->last_error_str, nullptr);
    }
    delete dev;
}

// The text belongs to the library and lasts only until a later call replaces it.
const wchar_t* hid_error(hid_device* dev) {
    if (dev) return dev->last_error_str ? dev->last_error_str : L"Success";
    return g_globalError ? g_globalError : L"Success";
}

}  // extern "C"
