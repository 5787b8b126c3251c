/*
 * True means the gate opened, not that the page did.
 */
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"

bool CAndJava::cOpenUrl() {
    return DesktopServices::getInstance()->openPageBehindGate("privacy.html");
}
