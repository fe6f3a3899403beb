#pragma once

#include <QString>
#include <utility>
#include <variant>

// How a function below the window says that it failed: it returns its value or a failure,
// never shows or prints anything. The failure carries a kind, an enum of the function's own
// domain that callers may act on, and the text the window or the command line presents.

template <class Kind> struct TFailure {
    Kind Why;
    QString Text;
};

// The value of a function that has nothing to return but may fail.
struct TDone {};

template <class Value, class Kind> class [[nodiscard]] TResult {
public:
    TResult(Value v) : State(std::in_place_index<0>, std::move(v)) {}
    TResult(TFailure<Kind> f) : State(std::in_place_index<1>, std::move(f)) {}

    bool Ok() const { return State.index() == 0; }
    // Only when Ok.
    const Value &operator*() const { return std::get<0>(State); }
    const Value *operator->() const { return &std::get<0>(State); }
    // Only when not Ok.
    const TFailure<Kind> &Failure() const { return std::get<1>(State); }
    Kind Why() const { return Failure().Why; }
    // The failure's text; empty when Ok.
    QString ErrorText() const { return Ok() ? QString() : Failure().Text; }

    // Ok with the value v.
    bool operator==(const Value &v) const { return Ok() && **this == v; }
    bool operator!=(const Value &v) const { return !(*this == v); }

private:
    std::variant<Value, TFailure<Kind>> State;
};
