#pragma once
// The states of a monitoring-plugins check, as exit statuses.

enum class MonitorState : int { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

inline const char* MonitorStateName(MonitorState state) {
    switch (state) {
    case MonitorState::Ok: return "OK";
    case MonitorState::Warning: return "WARNING";
    case MonitorState::Critical: return "CRITICAL";
    case MonitorState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

// The state that says more: CRITICAL over WARNING over UNKNOWN over OK. A part that could not
// be looked at (UNKNOWN) does not hide a problem found in another.
inline MonitorState WorseState(MonitorState a, MonitorState b) {
    const auto rank = [](MonitorState s) {
        switch (s) {
        case MonitorState::Ok: return 0;
        case MonitorState::Unknown: return 1;
        case MonitorState::Warning: return 2;
        case MonitorState::Critical: return 3;
        }
        return 1;
    };
    return rank(a) >= rank(b) ? a : b;
}
