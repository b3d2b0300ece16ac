#pragma once
// A routine of the call rounds written as one function: every co_await of NextRound ends a
// step, and the function goes on after the rounds' next wait. Tasks await tasks, so a long
// calculation keeps its plain order while several of them share the rounds' waits.

#include "PlanRoutines.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace plan {

class TRoundTask;
TRoundRoutine RoundRoutine(TRoundTask ATask);

class TRoundTask {
public:
    struct promise_type {
        std::exception_ptr Error;
        // The task that awaits this one, resumed when it ends.
        std::coroutine_handle<> Continuation;
        // The routine's slot for the task to resume at its next step: the innermost task that
        // waits for a round.
        std::coroutine_handle<>* Resume = nullptr;

        TRoundTask get_return_object()
        {
            return TRoundTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct TFinal {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<>
                await_suspend(std::coroutine_handle<promise_type> AHandle) noexcept
                {
                    const std::coroutine_handle<> Next = AHandle.promise().Continuation;
                    return Next ? Next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return TFinal{};
        }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using THandle = std::coroutine_handle<promise_type>;

    TRoundTask(TRoundTask&& A) noexcept : FHandle(std::exchange(A.FHandle, {})) {}
    TRoundTask& operator=(TRoundTask&&) = delete;
    TRoundTask(const TRoundTask&) = delete;
    ~TRoundTask()
    {
        if (FHandle)
            FHandle.destroy();
    }

    // Awaited by another task: runs in the awaiting task's steps; its error raises there.
    class TAwait {
    public:
        explicit TAwait(THandle AChild) : FChild(AChild) {}
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> AParent) noexcept
        {
            FChild.promise().Continuation = AParent;
            FChild.promise().Resume = AParent.promise().Resume;
            return FChild;
        }
        void await_resume() const
        {
            if (FChild.promise().Error)
                std::rethrow_exception(FChild.promise().Error);
        }

    private:
        THandle FChild;
    };
    TAwait operator co_await() && noexcept { return TAwait(FHandle); }

    // The task as a routine of the rounds (not added yet): its first step runs when the routine
    // takes its first; an error raises out of the step it happens in.
    friend TRoundRoutine RoundRoutine(TRoundTask ATask);

private:
    explicit TRoundTask(THandle AHandle) : FHandle(AHandle) {}
    THandle FHandle;
};

inline TRoundRoutine RoundRoutine(TRoundTask ATask)
{
    struct TState {
        TRoundTask Task;
        std::coroutine_handle<> Resume;
    };
    auto State = std::make_shared<TState>(TState{std::move(ATask), {}});
    State->Resume = State->Task.FHandle;
    State->Task.FHandle.promise().Resume = &State->Resume;
    return [State] {
        const TRoundTask::THandle Root = State->Task.FHandle;
        State->Resume.resume();
        if (!Root.done())
            return true;
        if (Root.promise().Error)
            std::rethrow_exception(Root.promise().Error);
        return false;
    };
}

// co_await NextRound(): the calls sent so far are answered when the task goes on.
struct TNextRound {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TRoundTask::promise_type> AHandle) const noexcept
    {
        *AHandle.promise().Resume = AHandle;
    }
    void await_resume() const noexcept {}
};
inline TNextRound NextRound()
{
    return {};
}

// A routine of the rounds run to its end inside a task.
inline TRoundTask AwaitRoutine(TRoundRoutine ARoutine)
{
    while (ARoutine && ARoutine())
        co_await NextRound();
}

} // namespace plan
