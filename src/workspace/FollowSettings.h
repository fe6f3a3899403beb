#pragma once

class TSettings;
class TZyrnLink;

// Keeps Link's settings in step with Settings: copies them now and again after every change.
// This is the only place that tells the link about settings. An empty port means that no port
// has been chosen.
void KeepLinkSettings(TSettings &Settings, TZyrnLink &Link);
