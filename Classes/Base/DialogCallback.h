#pragma once

// Receives the answer of a Dialog. Not owned by the dialog.
class DialogCallback {
public:
    virtual ~DialogCallback() = default;
    virtual void onNegativeClick(void* userData) = 0;
    virtual void onPositiveClick(void* userData) = 0;
};
