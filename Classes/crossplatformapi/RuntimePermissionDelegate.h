#pragma once

// Receives the host's answer to a runtime permission request, always on the engine thread.
class RuntimePermissionDelegate {
public:
    virtual ~RuntimePermissionDelegate() = default;
    virtual void onPermissionGrantedResult(int requestCode, bool granted) = 0;
};
