#pragma once

#include "Snapshots.h"

class QSettings;

// The snapshot before a whole-session send and the verification after it: both on unless the
// user turns them off, how many snapshots are kept, and whether only the elements that differ
// from the snapshot are sent. These settings are not part of "Config.xml"; they live in the
// librarian's Qt settings, group "Restore".
struct TRestoreSettings {
    bool Snapshot = true;
    bool Verify = true;
    // Send and store only what differs from the ZYRN's session. It needs the snapshot, which
    // reads that session: without the snapshot the whole session is sent.
    bool ChangedOnly = true;
    TSnapshotLimits Limits;
    // Whether a whole-session send sends only what differs.
    bool SendsChangedOnly() const { return Snapshot && ChangedOnly; }
};

inline bool operator==(const TRestoreSettings &a, const TRestoreSettings &b) {
    return a.Snapshot == b.Snapshot && a.Verify == b.Verify && a.ChangedOnly == b.ChangedOnly &&
           a.Limits.KeepCount == b.Limits.KeepCount && a.Limits.KeepBytes == b.Limits.KeepBytes;
}
inline bool operator!=(const TRestoreSettings &a, const TRestoreSettings &b) {
    return !(a == b);
}

// Keys within the Qt settings.
inline constexpr char RESTORE_SNAPSHOT_KEY[] = "Restore/Snapshot";
inline constexpr char RESTORE_VERIFY_KEY[] = "Restore/Verify";
inline constexpr char RESTORE_CHANGED_ONLY_KEY[] = "Restore/ChangedOnly";
inline constexpr char RESTORE_KEEP_COUNT_KEY[] = "Restore/SnapshotKeepCount";
inline constexpr char RESTORE_KEEP_MB_KEY[] = "Restore/SnapshotKeepMB";

// Missing or unusable values (not a number, negative) read as the defaults above.
TRestoreSettings ReadRestoreSettings(const QSettings &settings);
void WriteRestoreSettings(QSettings &settings, const TRestoreSettings &values);

// The Qt settings the librarian keeps beside "Config.xml" (organisation "ZYRN", application
// "ZYRN Library"), whichever program opens them.
inline constexpr char SETTINGS_ORGANISATION[] = "ZYRN";
inline constexpr char SETTINGS_APPLICATION[] = "ZYRN Library";
