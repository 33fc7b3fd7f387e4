#pragma once

#include "core/AppWindow.h"

// Keeps the main window out of sight while a dialog is up, and brings it back however the dialog
// ends, also when it throws. With `hide` false it leaves the window alone.
class HiddenWindow {
public:
    explicit HiddenWindow(AppWindow& window, bool hide = true) : window_(hide ? &window : nullptr) {
        if (window_)
            window_->SetVisible(false);
    }
    ~HiddenWindow() {
        if (window_)
            window_->SetVisible(true);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

private:
    AppWindow* window_;
};
