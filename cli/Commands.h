#pragma once
// The commands of korventa, each on the converters its session selects.

#include "cli/Session.h"

void RunList(Session& session);
void RunStatus(Session& session);
void RunGet(Session& session);
void RunKeys(Session& session);
void RunSet(Session& session);
void RunName(Session& session);
void RunCustom(Session& session);
void RunDefaults(Session& session);
void RunSave(Session& session);
void RunLoad(Session& session);
void RunCheck(Session& session);
void RunVersions(Session& session);
void RunUpgrade(Session& session);
void RunInspect(Session& session);
// Commands with output and exit statuses of their own (a monitoring system's conventions).
int RunMonitor(Session& session);
int RunMetrics(Session& session);
// Runs until SIGINT or SIGTERM, then 0. BlockWatchSignals() must run before any thread starts.
int RunWatch(Session& session);
void BlockWatchSignals();

// Runs the command of the options; returns the exit status.
int RunCommand(ConverterAccess& access, const Options& options);
