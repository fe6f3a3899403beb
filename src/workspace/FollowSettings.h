#pragma once

class TSettings;
class TWorkspace;
class TZyrnLink;

// Keeps link's settings in step with settings and with the working session's file name (which
// the error log of a store run quotes): copies them now and again after every change. This is
// the only place that tells the link about settings. An empty port means that no port has been
// chosen.
void KeepLinkSettings(TSettings &settings, TWorkspace &workspace, TZyrnLink &link);
