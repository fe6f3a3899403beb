/*
 * Ignores SIGXFSZ, so a write past the limit fails with EFBIG instead.
 */
#include "ProcessSetup.h"

#include <csignal>

void ReportFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}
