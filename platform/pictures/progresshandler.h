#pragma once
// The framework's progress interface, which long picture operations report to.

namespace fw {

class IProgressHandler {
public:
    virtual ~IProgressHandler() = default;
    // Called between rows: the row just finished (from 0) and the picture's height; the last
    // call of an operation is (height, height).
    virtual void OnProgress(int row, int height) = 0;
};

} // namespace fw
