#pragma once

class IDialogs;
class TSettings;
class TWorkspace;
class TZyrnLink;

// What every editor and tool works with: the shared workspace, the settings, the device link
// (single-element sends) and the dialogs. The main window hands it out; editors never see the
// window.
struct TEditorContext {
    TWorkspace &Workspace;
    TSettings &Settings;
    TZyrnLink &Link;
    IDialogs &Dialogs;
};
