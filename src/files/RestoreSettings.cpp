/*
 * Reads and writes the restore options in the Qt settings. Each value read falls back to the
 * default in TRestoreSettings when its key is missing or unusable. The keep limits are capped on
 * reading, and the byte limit is stored in whole mebibytes and turned back into bytes when read.
 */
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

TRestoreSettings ReadRestoreSettings(const QSettings &settings) {
    TRestoreSettings values;
    values.Snapshot = Flag(settings, RESTORE_SNAPSHOT_KEY, values.Snapshot);
    values.Verify = Flag(settings, RESTORE_VERIFY_KEY, values.Verify);
    values.ChangedOnly = Flag(settings, RESTORE_CHANGED_ONLY_KEY, values.ChangedOnly);
    // Counts above 1000000 are cut to 1000000, which also keeps the cast to int in range.
    values.Limits.KeepCount = static_cast<int>(qMin<qint64>(
        NonNegative(settings, RESTORE_KEEP_COUNT_KEY, values.Limits.KeepCount), 1000000));
    // The stored MiB count is capped at 1048576 before it is multiplied, so the product, at most
    // 2^40 bytes, stays well inside qint64.
    values.Limits.KeepBytes =
        qMin<qint64>(NonNegative(settings, RESTORE_KEEP_MB_KEY, values.Limits.KeepBytes / MB),
                     1024 * 1024) *
        MB;
    return values;
}

void WriteRestoreSettings(QSettings &settings, const TRestoreSettings &values) {
    settings.setValue(QLatin1String(RESTORE_SNAPSHOT_KEY), values.Snapshot);
    settings.setValue(QLatin1String(RESTORE_VERIFY_KEY), values.Verify);
    settings.setValue(QLatin1String(RESTORE_CHANGED_ONLY_KEY), values.ChangedOnly);
    settings.setValue(QLatin1String(RESTORE_KEEP_COUNT_KEY), values.Limits.KeepCount);
    // Integer division drops any part of a mebibyte: a limit of 1.5 MiB is stored as 1.
    settings.setValue(QLatin1String(RESTORE_KEEP_MB_KEY), values.Limits.KeepBytes / MB);
}
