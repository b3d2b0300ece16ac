#pragma once

// Runs a closure when the scope is left, by return or by exception.

#include <utility>

template <class F> class TScopeExit {
public:
    explicit TScopeExit(F AOnExit) : FOnExit(std::move(AOnExit)) {}
    ~TScopeExit() { FOnExit(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FOnExit;
};
