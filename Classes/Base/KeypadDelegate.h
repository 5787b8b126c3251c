#pragma once

// A screen that takes the back key from KeypadDispatchCenter. Inside classes that derive from
// engine::Layer (which is an engine::KeypadDelegate) name it ::KeypadDelegate.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void onBackKey() {}
};
