#include "RestoreSettings.h"

#include <QSettings>

namespace {

constexpr qint64 MB = 1024 * 1024;

qint64 NonNegative(const QSettings &settings, const char *key, qint64 fallback) {
    bool ok = false;
    const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

bool Flag(const QSettings &settings, const char *key, bool fallback) {
    const QVariant value = settings.value(QLatin1String(key));
    return value.isValid() ? value.toBool() : fallback;
}

} // namespace

TRestoreSettings ReadRestoreSettings(const QSettings &Settings) {
    TRestoreSettings values;
    values.Snapshot = Flag(Settings, RESTORE_SNAPSHOT_KEY, values.Snapshot);
    values.Verify = Flag(Settings, RESTORE_VERIFY_KEY, values.Verify);
    values.ChangedOnly = Flag(Settings, RESTORE_CHANGED_ONLY_KEY, values.ChangedOnly);
    values.Limits.KeepCount = static_cast<int>(qMin<qint64>(
        NonNegative(Settings, RESTORE_KEEP_COUNT_KEY, values.Limits.KeepCount), 1000000));
    values.Limits.KeepBytes =
        qMin<qint64>(NonNegative(Settings, RESTORE_KEEP_MB_KEY, values.Limits.KeepBytes / MB),
                     1024 * 1024) *
        MB;
    return values;
}

void WriteRestoreSettings(QSettings &Settings, const TRestoreSettings &Values) {
    Settings.setValue(QLatin1String(RESTORE_SNAPSHOT_KEY), Values.Snapshot);
    Settings.setValue(QLatin1String(RESTORE_VERIFY_KEY), Values.Verify);
    Settings.setValue(QLatin1String(RESTORE_CHANGED_ONLY_KEY), Values.ChangedOnly);
    Settings.setValue(QLatin1String(RESTORE_KEEP_COUNT_KEY), Values.Limits.KeepCount);
    Settings.setValue(QLatin1String(RESTORE_KEEP_MB_KEY), Values.Limits.KeepBytes / MB);
}
