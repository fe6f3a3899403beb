#pragma once

#include "CarriedElements.h"
#include "LibraryDatabase.h"

#include <QStringList>
#include <vector>

// What a drag of library results into the working session's slots carries.
struct TLibraryCarry {
    // The picked elements of the first one's kind, in the order picked, read from their files.
    TCarriedElements Elements;
    // Picked elements of another kind, left out: a slot takes only its own kind.
    int OtherKinds = 0;
    // Elements left out because their file can not be read now or no longer holds what the
    // library found there: "Pattern 23 of \"A.ses\": the file changed since it was indexed".
    QStringList Problems;
};

// Reads the picked elements from their files (each file once) through the library's reader, so
// that they come as a resource file's would, and checks each against its content key.
TLibraryCarry CarryElements(const std::vector<TLibraryElement> &picked);
