#pragma once

// Opens the privacy policy through the platform.
class CAndJava {
public:
    // True when the platform accepted the request (on the phone: the host's method was found
    // and called; on the desktop: the parental gate was shown).
    static bool cOpenUrl();
};
