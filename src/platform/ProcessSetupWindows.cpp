/*
 * Does nothing, since Windows sends no signal for a file-size limit.
 */
#include "ProcessSetup.h"

void ReportFileSizeLimitAsWriteError() {}
