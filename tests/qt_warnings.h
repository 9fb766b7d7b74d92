#pragma once
// Widget tests fail on any Qt warning they do not expect (a broken signal
// connection, a missing slot, a bad property): the test main turns each one
// into a test failure.
#include <string>

// While it lives, Qt warnings whose text contains `fragment` are expected:
// they pass, and at least one must come.
class ExpectQtWarning {
public:
    explicit ExpectQtWarning(std::string fragment);
    ExpectQtWarning(const ExpectQtWarning&) = delete;
    ExpectQtWarning& operator=(const ExpectQtWarning&) = delete;
    ~ExpectQtWarning();

private:
    std::string fragment_;
    int seen_ = 0;
    ExpectQtWarning* outer_;
    friend void FailOnUnexpectedQtWarning(int type, const char* text);
};
