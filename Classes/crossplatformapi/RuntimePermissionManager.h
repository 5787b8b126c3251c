#pragma once

#include <cstdint>

#include "Classes/crossplatformapi/RuntimePermissionDelegate.h"

// The game's side of runtime permissions. Engine thread only, except deliverResult.
class RuntimePermissionManager {
public:
    static RuntimePermissionManager* getInstance();

    // The delegate is not owned. It stays set until replaced or withdrawn with removeDelegate,
    // which an object must call before it dies.
    void setDelegate(RuntimePermissionDelegate* delegate) { m_delegate = delegate; }
    RuntimePermissionDelegate* getDelegate() const { return m_delegate; }
    // Withdraws the delegate if it is the current one; answers still on their way are dropped.
    void removeDelegate(RuntimePermissionDelegate* delegate);

    // Asks the host; the answer comes back through deliverResult.
    void requestRuntimePermissions(int requestCode, int64_t permissions);

    // Thread-safe: may be called on any host thread. The current delegate (looked up on the
    // engine thread, on a later frame) receives the answer; with no delegate it is dropped.
    void deliverResult(int requestCode, bool granted);

private:
    RuntimePermissionManager() = default;

    RuntimePermissionDelegate* m_delegate = nullptr;
};
