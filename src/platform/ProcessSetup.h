#pragma once

// What every program of the project sets up for its process before it writes any file.

// Beyond a file-size limit a write then fails (EFBIG), which the writers report (and the file
// being replaced stays as it was), instead of the process being killed without a word by the
// signal that POSIX systems send (ProcessSetupPosix.cpp). Windows has no such limit.
void ReportFileSizeLimitAsWriteError();
